# dat/manifest: the size and checksum of every data file made above, which the
# game checks before it hands a file to the library's loaders.
add_executable(delvirk-manifest ${CMAKE_SOURCE_DIR}/tools/manifest/manifest.cpp
  $<TARGET_OBJECTS:delvirk_platform>)
target_include_directories(delvirk-manifest PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_property(GLOBAL APPEND PROPERTY DELVIRK_HEADLESS_BINARIES delvirk-manifest)  # no library either

set(MANIFEST_FILES ${ART_OUTPUTS} ${GAME_DIR}/dat/samples.dat ${AUDIO_BUNDLED_PATCHES}
  ${AUDIO_MIDI_FILES})
set(MANIFEST_NAMES)
foreach(f ${MANIFEST_FILES})
  file(RELATIVE_PATH name ${GAME_DIR} ${f})
  list(APPEND MANIFEST_NAMES ${name})
endforeach()
add_custom_command(OUTPUT ${GAME_DIR}/dat/manifest
  COMMAND delvirk-manifest ${GAME_DIR} ${MANIFEST_NAMES}
  DEPENDS delvirk-manifest ${MANIFEST_FILES}
  COMMENT "Recording the data files' sizes and checksums in dat/manifest")
add_custom_target(manifest DEPENDS ${GAME_DIR}/dat/manifest)
add_dependencies(manifest art audio)
add_dependencies(gamedir manifest)
