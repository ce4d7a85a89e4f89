# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Debian's layout for a game, made from an installed tree (bin/, lib/morvworld/,
# share/morvworld/):
#   usr/games/morvworld                the program
#   usr/lib/games/morvworld/           the engine library
#   usr/libexec/morvworld/             the engine's OpenGL probe (a program),
#                                      linked from the engine's folder, where
#                                      the engine starts it
#   usr/share/games/morvworld/         the pictures, sounds and songs
# The program and the engine find each other and the data in this layout as
# in the installed one (platform/paths.cpp, platform/engine_binding.cpp). A
# private library outside usr/lib's own folders needs no ldconfig.
#
# Run by CPack on its staging tree before the package is made
# (CPACK_TEMPORARY_DIRECTORY), or with `cmake -DMORV_LAYOUT_ROOT=<tree> -P`
# on any installed tree whose usr/ folder it rearranges.
if(NOT MORV_LAYOUT_ROOT)
  set(MORV_LAYOUT_ROOT ${CPACK_TEMPORARY_DIRECTORY})
endif()
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${MORV_LAYOUT_ROOT}/*/usr/bin/morvworld")
if(NOT programs)
  file(GLOB_RECURSE programs LIST_DIRECTORIES false "${MORV_LAYOUT_ROOT}/usr/bin/morvworld")
endif()
if(NOT programs)
  message(FATAL_ERROR "no usr/bin/morvworld below ${MORV_LAYOUT_ROOT}")
endif()

# Moves <usr>/<from> to <usr>/<to>, making the folders on the way and
# removing <from>'s folder when it is left empty.
function(morv_move usr from to)
  if(NOT EXISTS ${usr}/${from})
    message(FATAL_ERROR "no ${usr}/${from} to move")
  endif()
  get_filename_component(to_dir ${usr}/${to} DIRECTORY)
  file(MAKE_DIRECTORY ${to_dir})
  file(RENAME ${usr}/${from} ${usr}/${to})
  get_filename_component(from_dir ${usr}/${from} DIRECTORY)
  file(GLOB rest "${from_dir}/*")
  if(NOT rest)
    file(REMOVE_RECURSE ${from_dir})
  endif()
endfunction()

foreach(program IN LISTS programs)
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(usr ${bin} DIRECTORY)
  morv_move(${usr} bin/morvworld games/morvworld)
  if(EXISTS ${usr}/bin/morvworld-replay)
    morv_move(${usr} bin/morvworld-replay games/morvworld-replay)
  endif()
  morv_move(${usr} lib/morvworld/morv-gl-probe libexec/morvworld/morv-gl-probe)
  morv_move(${usr} lib/morvworld lib/games/morvworld)
  morv_move(${usr} share/morvworld share/games/morvworld)
  file(CREATE_LINK ../../../libexec/morvworld/morv-gl-probe ${usr}/lib/games/morvworld/morv-gl-probe SYMBOLIC)
  message(STATUS "Debian layout: ${usr}/games/morvworld")
endforeach()
