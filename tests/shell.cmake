# SPDX-License-Identifier: GPL-2.0-or-later
# The game binary's command line and start without a display. Included by
# tests/CMakeLists.txt, this file registers the cases; run with -P it is the
# check of one case: it starts the game in an empty directory with standard
# input closed and compares the status and both output streams.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(shell_cases version version_first usage_0 usage_1 usage_x usage_k unknown_first no_display
    no_display_first_run)
  foreach(case ${shell_cases})
    add_test(NAME shell.${case}
      COMMAND ${CMAKE_COMMAND} -DDELVIRK=$<TARGET_FILE:delvirk> -DCASE=${case}
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/shell-${case} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(shell.${case} PROPERTIES LABELS shell TIMEOUT 60)
  endforeach()

  # The same game under a private Xvfb (tests/shell_cases.py, with the player
  # harness of tests/e2e); 77 = cannot run here, the reason is printed.
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(vga 1 2)
      foreach(case fallback fallback_signal missing_level)
        add_test(NAME e2e.shell_${case}.vga${vga}
          COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/shell_cases.py
                  --build ${CMAKE_BINARY_DIR} --vga ${vga} ${case})
        set_tests_properties(e2e.shell_${case}.vga${vga} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
      endforeach()
    endforeach()
  endif()
  return()
endif()

set(banner "^\nDelvirk[^\n]*Version 4\\.00\\.\n\n[^\n]*Delvirk[^\n]*the Delvirk developers[^\n]*\n[^\n]*Delvirk[^\n]*the Delvirk developers[^\n]*\n$")
set(usage "Usage: ${DELVIRK} \\[ -v \\| -0 \\| -1 \\] \\[ file \\]\n$")
set(env)
set(settings "")
if(CASE STREQUAL "version")
  set(args -v)
  set(want_status 0)
  set(want_out "${banner}")
  set(want_err "^$")
elseif(CASE STREQUAL "version_first")
  set(args -v -x)
  set(want_status 0)
  set(want_out "${banner}")
  set(want_err "^$")
elseif(CASE MATCHES "^usage_(.)$")
  set(args -${CMAKE_MATCH_1})
  set(want_status 1)
  set(want_out "^$")
  if(CASE STREQUAL "usage_x")
    set(want_err "invalid option.*\n${usage}")     # the parser's own line comes first
  elseif(CASE STREQUAL "usage_k")
    set(want_err "requires an argument.*\n${usage}")
  else()
    set(want_err "^${usage}")
  endif()
elseif(CASE STREQUAL "unknown_first")
  set(args -x -v)
  set(want_status 1)
  set(want_out "^$")
  set(want_err "${usage}")
elseif(CASE STREQUAL "no_display")
  # With a settings file there is no question; the game must say why it stops.
  set(settings "vga=2\n")
  set(env --unset=DISPLAY)
  set(args)
  set(want_status 1)
  set(want_out "")
  set(want_err "needs an X display")
elseif(CASE STREQUAL "no_display_first_run")
  # Without a settings file either: the display is checked before the first-run
  # question, which would be asked and its answer thrown away.
  set(env --unset=DISPLAY)
  set(args)
  set(want_status 1)
  set(want_out "^$")
  set(want_err "needs an X display")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(settings)
  file(WRITE "${WORK}/delvallg.ini" "${settings}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${DELVIRK} ${args}
  WORKING_DIRECTORY "${WORK}" INPUT_FILE /dev/null TIMEOUT 30
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

set(failures)
if(NOT "${status}" STREQUAL "${want_status}")
  list(APPEND failures "status ${status}, expected ${want_status}")
endif()
if(NOT "${out}" MATCHES "${want_out}")
  list(APPEND failures "standard output does not match ${want_out}")
endif()
if(NOT "${err}" MATCHES "${want_err}")
  list(APPEND failures "standard error does not match ${want_err}")
endif()
# Options and a missing display end the game before the settings are read: no
# question, no file.
if(NOT settings AND (EXISTS "${WORK}/delvallg.ini" OR "${out}" MATCHES "SVGA"))
  list(APPEND failures "the settings were read or written")
endif()
if(failures)
  message(FATAL_ERROR "${CASE}: ${failures}\n--- stdout ---\n${out}\n--- stderr ---\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
