// The game's two songs: "1" for the menus, "2" for play.
#pragma once
#include "xm_writer.h"

XmModule MakeMenuSong();
XmModule MakePlaySong();
