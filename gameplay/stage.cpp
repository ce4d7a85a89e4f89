// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/stage.h"

#include "platform/engine_api.h"

int32_t MainCamera = 0;
float CameraLocation[3] = {0, 0, -10};
int32_t MenuFont = 0;
int32_t LoadingSprite = 0;
int32_t GameOverSprite = 0;

void MakeMainCamera() {
  MainCamera = iCameraCreate(0, 0, 1, 1);
  // The shared location array is reset before it is applied, so a camera made after play has
  // scrolled it still starts at (0, 0, -10).
  CameraLocation[0] = 0;
  CameraLocation[1] = 0;
  CameraLocation[2] = -10;
  iCameraLocationSet(MainCamera, CameraLocation);
  iCameraFovSet(MainCamera, 45);
}
