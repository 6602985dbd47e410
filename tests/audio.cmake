# SPDX-License-Identifier: GPL-2.0-or-later
# Sound and the menus in the real game (tests/e2e/audio_cases.py, menu_cases.py):
# the sound cases capture what the game plays through an ALSA device that writes
# to a file; the menu cases take screenshots in both display modes.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(case diamond-sound diamond-silent music-on music-off menu-music no-device)
    add_test(NAME e2e.audio.${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/audio_cases.py
              --build ${CMAKE_BINARY_DIR} --vga 1 ${case})
    set_tests_properties(e2e.audio.${case} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
  endforeach()
  # One case per track of the music list, side by side; music-levels compares
  # what they measured.
  file(STRINGS ${CMAKE_SOURCE_DIR}/assets/audio/music/index music_tracks REGEX "[^ \t]")
  list(LENGTH music_tracks track_count)
  if(track_count GREATER 20)
    set(track_count 20)
  endif()
  foreach(track RANGE 1 ${track_count})
    add_test(NAME e2e.audio.music-level-${track}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/audio_cases.py
              --build ${CMAKE_BINARY_DIR} --vga 1 music-level-${track})
    set_tests_properties(e2e.audio.music-level-${track} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180
      FIXTURES_SETUP music-levels)
  endforeach()
  add_test(NAME e2e.audio.music-levels
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/audio_cases.py
            --build ${CMAKE_BINARY_DIR} --vga 1 music-levels)
  set_tests_properties(e2e.audio.music-levels PROPERTIES LABELS e2e TIMEOUT 60 FIXTURES_REQUIRED music-levels)
  foreach(vga 1 2)
    foreach(case options sprites help help-missing about)
      add_test(NAME e2e.menu.${case}.vga${vga}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/menu_cases.py
                --build ${CMAKE_BINARY_DIR} --vga ${vga} ${case})
      set_tests_properties(e2e.menu.${case}.vga${vga} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
    endforeach()
  endforeach()
endif()

# The built sound effects: fourteen samples, short, unclipped and equally loud.
if(Python3_Interpreter_FOUND)
  add_test(NAME audio.samples
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/mkaudio/check_samples.py
            ${GAME_DIR}/dat/samples.dat ${CMAKE_BINARY_DIR}/audio-work/samples)
  set_tests_properties(audio.samples PROPERTIES LABELS audio)
endif()
