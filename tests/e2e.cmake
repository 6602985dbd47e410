# SPDX-License-Identifier: GPL-2.0-or-later
# End-to-end cases: the real game under a private Xvfb, driven with xdotool as a
# player would (tests/e2e/). Screenshots of the last run: <build>/e2e-shots/.
find_package(Python3 COMPONENTS Interpreter)
find_package(X11)

# Helpers of the harness, next to the game binary where the library looks for them.
if(X11_FOUND)
  add_executable(e2e-wm-close ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wm_close.c)
  target_include_directories(e2e-wm-close PRIVATE ${X11_INCLUDE_DIR})
  target_link_libraries(e2e-wm-close ${X11_LIBRARIES})
  set_target_properties(e2e-wm-close PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # Key-to-picture and start-up times from outside the game (measure_latency.py).
  find_library(XTST_LIBRARY Xtst)
  find_library(XDAMAGE_LIBRARY Xdamage)
  if(XTST_LIBRARY AND XDAMAGE_LIBRARY)
    add_executable(e2e-latency ${CMAKE_CURRENT_SOURCE_DIR}/e2e/latency.c)
    target_include_directories(e2e-latency PRIVATE ${X11_INCLUDE_DIR})
    target_link_libraries(e2e-latency ${XTST_LIBRARY} ${XDAMAGE_LIBRARY} ${X11_LIBRARIES})
    set_target_properties(e2e-latency PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endif()
add_executable(e2e-render-text ${CMAKE_CURRENT_SOURCE_DIR}/e2e/render_text.c)
target_include_directories(e2e-render-text PRIVATE ${ALLEGRO_INCLUDE_DIRS})
target_link_libraries(e2e-render-text ${ALLEGRO_LIBRARIES} m)
set_target_properties(e2e-render-text PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Cases that need a part of the game still being written: they run, and a failure
# is printed but counted as skipped. Keep this list empty once the parts are in.
set(DELVIRK_E2E_PENDING)
set(DELVIRK_E2E_PENDING_WHY "a part of the game it needs is not in place yet")

if(Python3_Interpreter_FOUND)
  foreach(vga 1 2)
    foreach(case start play complete replay saverestore close scaled signals lostdisplay settingsunwritable nocover)
      set(pending)
      if(case IN_LIST DELVIRK_E2E_PENDING)
        set(pending --pending ${DELVIRK_E2E_PENDING_WHY})
      endif()
      add_test(NAME e2e.${case}.vga${vga}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/player_cases.py
                --build ${CMAKE_BINARY_DIR} --vga ${vga} ${pending} ${case})
      # 77: the case cannot run here (no Xvfb, no playable game yet); the reason is printed.
      set_tests_properties(e2e.${case}.vga${vga} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
    endforeach()
    # The cases of the other case files, each in both display modes.
    foreach(group "desktop_cases.py;wmclass;workarea;fullscreen;question;menudisplay;managed"
                  "stuck_cases.py;chooser;par;shown;restartundo;written;helpwhole;arrival;playfile"
                  "reliability_cases.py;restorecomplete;loadcomplete;fifotrack;longreason"
                  "feedback_cases.py;undo;setend;kept;outofmoves;notices;earlybox")
      list(POP_FRONT group script)
      foreach(case ${group})
        add_test(NAME e2e.${case}.vga${vga}
          COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script}
                  --build ${CMAKE_BINARY_DIR} --vga ${vga} ${case})
        set_tests_properties(e2e.${case}.vga${vga} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
      endforeach()
    endforeach()
  endforeach()
endif()
