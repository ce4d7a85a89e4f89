// The front end's engine objects, made once at start and kept for the life of
// the process, and the start-up routine that makes them.
#pragma once
#include <cstdint>

class TGreenLabel;

// The one camera and its location (the game scrolls it; ClearLevel puts it
// back to (0, 0, -10), applied by the next iCameraLocationSet).
extern int32_t MainCamera;
extern float CameraLocation[3];

extern int32_t MenuFont;         // the font of every text on screen
extern int32_t CursorSprite;     // the game's own mouse cursor
extern int32_t MenuChangeSound;  // click played when a highlighted item changes
extern int32_t LoadingSprite;    // full-screen loading picture
extern int32_t GameOverSprite;   // "game over" picture
extern int32_t BackdropSprites[3];  // the title screen's backdrops
extern TGreenLabel* GreenLabel;     // the banner of the front-end screens

// OnInit of the engine host: makes the objects above, has the game and the
// menus make theirs and shows the screen that GameState names.
void ThreeImpactInit();

// The title screen behind the menus: the three backdrops and the green banner.
void ShowTitleBackdrops();
void HideTitleBackdrops();
