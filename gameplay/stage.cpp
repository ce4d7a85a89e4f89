#include "gameplay/stage.h"

int32_t MainCamera = 0;
float CameraLocation[3] = {0, 0, -10};
int32_t MenuFont = 0;
int32_t LoadingSprite = 0;
int32_t GameOverSprite = 0;
