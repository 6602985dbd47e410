# Sound samples, music and the MIDI patch set, generated at build time into ${GAME_DIR}:
#   dat/samples.dat   the 14 sound effects, synthesized with sox (assets/audio/effects.txt)
#   mids/*.mid        the screen tracks, from ABC notation with abc2midi
#   mids/index        the music list (assets/audio/music/index)
#   cover.mid         the cover track (assets/audio/music/cover.abc)
#   patches.dat       the instruments those tracks play, taken from Debian's freepats
#
# DELVIRK_SYSTEM_FREEPATS=ON ships no patches.dat: the game reads the system's
# freepats (package freepats) through freepats/gus.cfg, which lies beside the
# game's program in the build tree and in the installation.
option(DELVIRK_SYSTEM_FREEPATS "Play the music with the system's freepats instead of a bundled patches.dat" OFF)
find_program(SOX_EXECUTABLE sox REQUIRED)
find_program(ABC2MIDI_EXECUTABLE abc2midi REQUIRED)
find_program(PAT2DAT_EXECUTABLE pat2dat REQUIRED)
find_program(DAT_EXECUTABLE dat REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(AUDIO_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/audio)
set(AUDIO_TOOLS_DIR ${CMAKE_SOURCE_DIR}/tools/mkaudio)
set(AUDIO_WORK_DIR ${CMAKE_BINARY_DIR}/audio-work)

add_custom_command(OUTPUT ${GAME_DIR}/dat/samples.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/dat
  COMMAND ${Python3_EXECUTABLE} ${AUDIO_TOOLS_DIR}/make_samples.py
          ${AUDIO_SOURCE_DIR}/effects.txt ${AUDIO_WORK_DIR}/samples ${GAME_DIR}/dat/samples.dat
  DEPENDS ${AUDIO_SOURCE_DIR}/effects.txt ${AUDIO_TOOLS_DIR}/make_samples.py
  COMMENT "Synthesizing the sound effects into dat/samples.dat")

# Every .abc but the cover is a screen track in mids/; the list says which play.
file(GLOB AUDIO_TUNES CONFIGURE_DEPENDS ${AUDIO_SOURCE_DIR}/music/*.abc)
set(AUDIO_MIDI_FILES)
foreach(tune ${AUDIO_TUNES})
  get_filename_component(name ${tune} NAME_WE)
  if(name STREQUAL "cover")
    set(midi ${GAME_DIR}/cover.mid)
  else()
    set(midi ${GAME_DIR}/mids/${name}.mid)
  endif()
  add_custom_command(OUTPUT ${midi}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/mids ${AUDIO_WORK_DIR}
    COMMAND ${ABC2MIDI_EXECUTABLE} ${tune} -o ${midi} > ${AUDIO_WORK_DIR}/${name}.log
    DEPENDS ${tune}
    COMMENT "Writing ${name}.mid")
  list(APPEND AUDIO_MIDI_FILES ${midi})
endforeach()

add_custom_command(OUTPUT ${GAME_DIR}/mids/index
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/mids
  COMMAND ${CMAKE_COMMAND} -E copy ${AUDIO_SOURCE_DIR}/music/index ${GAME_DIR}/mids/index
  DEPENDS ${AUDIO_SOURCE_DIR}/music/index)

if(DELVIRK_SYSTEM_FREEPATS)
  set(DELVIRK_FREEPATS_DIR ${CMAKE_BINARY_DIR}/freepats)
  set(AUDIO_PATCHES ${DELVIRK_FREEPATS_DIR}/gus.cfg)
  add_custom_command(OUTPUT ${AUDIO_PATCHES}
    COMMAND ${AUDIO_TOOLS_DIR}/make_patches.sh --system-freepats ${DELVIRK_FREEPATS_DIR}
    DEPENDS ${AUDIO_TOOLS_DIR}/make_patches.sh
    COMMENT "Pointing the music at the system's freepats")
  set(AUDIO_BUNDLED_PATCHES)
else()
  set(AUDIO_PATCHES ${GAME_DIR}/patches.dat)
  add_custom_command(OUTPUT ${AUDIO_PATCHES}
    COMMAND ${AUDIO_TOOLS_DIR}/make_patches.sh ${GAME_DIR}/patches.dat ${AUDIO_WORK_DIR}/patches
            ${AUDIO_MIDI_FILES}
    DEPENDS ${AUDIO_TOOLS_DIR}/make_patches.sh ${AUDIO_MIDI_FILES}
    COMMENT "Taking the tracks' instruments from freepats into patches.dat")
  set(AUDIO_BUNDLED_PATCHES ${AUDIO_PATCHES})
endif()

add_custom_target(audio DEPENDS ${GAME_DIR}/dat/samples.dat ${AUDIO_MIDI_FILES}
  ${GAME_DIR}/mids/index ${AUDIO_PATCHES})
add_dependencies(gamedir audio)
if(DELVIRK_SYSTEM_FREEPATS)
  target_compile_definitions(delvirk_ui PRIVATE DELVIRK_SYSTEM_FREEPATS=1)
endif()
