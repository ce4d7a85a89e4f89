// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A private X server (Xvfb) for tests that need a real window: started on a
// free display number, with no window manager unless one is asked for, and
// stopped with the object.
#pragma once
#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // screen: "WIDTHxHEIGHTxDEPTH". False when Xvfb is missing or did not start.
  bool Start(const std::string& screen);
  // Starts openbox on the server and waits until it manages the screen.
  bool StartWindowManager();
  // ":N", the value for DISPLAY.
  const std::string& display() const { return display_; }
  // Writes the whole screen to a PNG file (ImageMagick's import).
  bool Screenshot(const std::string& png_path) const;

 private:
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
  std::string display_;
};
