# The snapshot of a game in progress, its record layouts and the 10-byte real
# layout they use.
target_sources(morv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/snapshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/real80_bytes.cpp)
