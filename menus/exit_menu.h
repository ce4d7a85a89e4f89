// The YES/NO dialog of six situations, told apart by GameState: quit (9),
// clear the table (11), leave the game (14), send the result (22), waiting
// for the server (24) and the server not reached (25).
#pragma once
#include <cstdint>

class TExitMenu {
 public:
  enum : uint8_t { kYes = 1, kNo = 2 };

  void Init();
  void Show();
  void Hide();
  // Switches between YES and NO; plays the change sound.
  void Toggle();
  // The question and the answers of the current state, every frame.
  void Draw();
  // The answer chosen with Return or a click; Esc answers NO.
  void Answer(uint8_t answer);
  void Yes();
  void No();

  uint8_t Selection = kYes;
  int32_t FrameSprite = 0;

 private:
  void StartSubmission();
};

extern TExitMenu* ExitMenu;
