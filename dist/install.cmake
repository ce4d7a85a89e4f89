# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installing the game and packing it for Debian.
#
#   cmake --install <build> --prefix <P>
#
# lays out <P>/bin/morvworld, <P>/lib/morvworld/lib3impact.so,
# <P>/share/morvworld/{data,sound,play.url}, the desktop entry, icons,
# AppStream metadata, manual page and the package's documents. The program
# finds its engine and data from its own place (../lib/morvworld,
# ../share/morvworld), so the tree works under any prefix and can be moved.
# `cpack --config <build>/CPackConfig.cmake` (or the `package` target) makes
# the .deb.
set(MORV_HOMEPAGE "https://github.com/morvworld/morvworld" CACHE STRING "Project home page (AppStream)")
set(MORV_MAINTAINER "The Morv World developers <morvworld@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package")

set(morv_dist ${CMAKE_CURRENT_LIST_DIR})
set(morv_dist_out ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${morv_dist_out})

configure_file(${morv_dist}/morvworld.desktop.in ${morv_dist_out}/${MORV_APP_ID}.desktop @ONLY)
configure_file(${morv_dist}/metainfo.xml.in ${morv_dist_out}/${MORV_APP_ID}.metainfo.xml @ONLY)
configure_file(${morv_dist}/morvworld.6 ${morv_dist_out}/morvworld.6 @ONLY)
configure_file(${morv_dist}/morvworld-replay.6 ${morv_dist_out}/morvworld-replay.6 @ONLY)

# The manual page and the changelog go compressed, as Debian has them.
find_program(MORV_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${morv_dist_out}/morvworld.6.gz
  COMMAND ${MORV_GZIP} -9 -n -c ${morv_dist_out}/morvworld.6 > ${morv_dist_out}/morvworld.6.gz
  DEPENDS ${morv_dist_out}/morvworld.6
  COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${morv_dist_out}/morvworld-replay.6.gz
  COMMAND ${MORV_GZIP} -9 -n -c ${morv_dist_out}/morvworld-replay.6 > ${morv_dist_out}/morvworld-replay.6.gz
  DEPENDS ${morv_dist_out}/morvworld-replay.6
  COMMENT "Compressing the replayer's manual page")
add_custom_command(OUTPUT ${morv_dist_out}/changelog.gz
  COMMAND ${MORV_GZIP} -9 -n -c ${morv_dist}/changelog > ${morv_dist_out}/changelog.gz
  DEPENDS ${morv_dist}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(morv_dist_docs ALL DEPENDS ${morv_dist_out}/morvworld.6.gz
                  ${morv_dist_out}/morvworld-replay.6.gz ${morv_dist_out}/changelog.gz)

# The installed program, morvworld (made in shell/).
install(TARGETS morvworld RUNTIME DESTINATION bin)
# The headless replayer beside it (made in replayer/).
install(TARGETS morvworld-replay RUNTIME DESTINATION bin)

# A private library, bound by path at start: no SONAME links, no execute bit.
install(TARGETS 3impact LIBRARY DESTINATION lib/morvworld
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The engine's OpenGL probe, a program it starts from its own folder.
install(TARGETS morv-gl-probe RUNTIME DESTINATION lib/morvworld)

# The generated pictures, sounds and songs, and the shortcut opened at quit.
install(DIRECTORY ${MORV_GAME_DIR}/data ${MORV_GAME_DIR}/sound DESTINATION share/morvworld
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${MORV_GAME_DIR}/play.url DESTINATION share/morvworld)

install(FILES ${morv_dist_out}/${MORV_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${morv_dist_out}/${MORV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${morv_dist_out}/morvworld.6.gz ${morv_dist_out}/morvworld-replay.6.gz DESTINATION share/man/man6)
install(FILES ${morv_dist}/copyright ${morv_dist_out}/changelog.gz DESTINATION share/doc/morvworld)

# Pictures of the real game for the AppStream metadata (headless, no display):
# `cmake --build <build> --target screenshots` writes them to dist/screenshots/.
add_executable(morv_screenshots ${morv_dist}/screenshots.cpp)
target_link_libraries(morv_screenshots PRIVATE morv_game PkgConfig::SDL2)
add_custom_target(screenshots
  COMMAND morv_screenshots ${MORV_GAME_DIR} ${morv_dist}/screenshots
  DEPENDS morv_screenshots morv_assets 3impact
  COMMENT "Taking the AppStream screenshots into dist/screenshots/"
  VERBATIM)

# The Debian package: dependencies from dpkg-shlibdeps, stripped binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvworld)
set(CPACK_PACKAGE_VENDOR "The Morv World developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MORV_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade platform game with a jet-pack cosmonaut")
set(CPACK_PACKAGE_DESCRIPTION
  "Morv World is a 2D arcade platform game. A small cosmonaut with a jet pack
leads mutated hedgehogs, caterpillars, fish and snails across a scrolling field
of alien platforms to the machines that turn them back, dodging or stomping
the enemies that eat them. Coins, crystals and power-ups give points, lives,
stop the clock or freeze the enemies; the best scores enter a high-score
table. Keyboard, mouse and gamepad; window or full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORV_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's layout for games: usr/games, usr/lib/games, usr/share/games.
set(CPACK_PRE_BUILD_SCRIPTS ${morv_dist}/deb_layout.cmake)
include(CPack)
