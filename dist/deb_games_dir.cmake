# Run by CPack on its staging tree before the Debian package is made: Debian
# keeps games in /usr/games. The program finds its engine and data from its
# own folder (../lib/morvworld, ../share/morvworld), which holds from
# /usr/games as from /usr/bin.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/morvworld")
if(NOT programs)
  file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/morvworld")
endif()
foreach(program IN LISTS programs)
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(usr ${bin} DIRECTORY)
  file(MAKE_DIRECTORY ${usr}/games)
  file(RENAME ${program} ${usr}/games/morvworld)
  file(GLOB rest "${bin}/*")
  if(NOT rest)
    file(REMOVE_RECURSE ${bin})
  endif()
  message(STATUS "Debian layout: ${usr}/games/morvworld")
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no usr/bin/morvworld below ${CPACK_TEMPORARY_DIRECTORY}")
endif()
