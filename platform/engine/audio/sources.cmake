# The engine's audio, included by the engine's CMakeLists.txt.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
if(NOT TARGET PkgConfig::XMP)
  pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
endif()

# The sources of the audio, also compiled into the audio tests.
set(MORV_AUDIO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wav_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_exports.cpp)

# Only the engine's own folder adds them to the engine; tests and benchmarks
# include this file for the list alone.
get_filename_component(morv_engine_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
if(TARGET 3impact AND CMAKE_CURRENT_SOURCE_DIR STREQUAL morv_engine_dir)
  target_sources(3impact PRIVATE ${MORV_AUDIO_SOURCES})
  target_include_directories(3impact PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(3impact PRIVATE MORV_HAVE_AUDIO)
  target_link_libraries(3impact PRIVATE PkgConfig::XMP PkgConfig::SDL2 morv_paths)
endif()
