# Sound and the menus in the real game (tests/e2e/audio_cases.py, menu_cases.py):
# the sound cases capture what the game plays through an ALSA device that writes
# to a file; the menu cases take screenshots in both display modes.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(case diamond-sound diamond-silent music-on music-off menu-music music-levels no-device)
    add_test(NAME e2e.audio.${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/audio_cases.py
              --build ${CMAKE_BINARY_DIR} --vga 1 ${case})
    set_tests_properties(e2e.audio.${case} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
  endforeach()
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
