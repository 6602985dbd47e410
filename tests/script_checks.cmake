# SPDX-License-Identifier: GPL-2.0-or-later
# Checks shared by the cases that run as CMake scripts (replay.cmake, tools.cmake,
# ideas.cmake): a command run in ${WORK} with the exit status it must give, its
# output, and the screens of a band.

# Runs the command in ${WORK}; a status other than expected_rc fails the case.
# OUT and ERR hold its standard output and error afterwards.
function(run_command expected_rc)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
  set(ERR "${err}" PARENT_SCOPE)
endfunction()

# The verdict on one screen of a check that lists the screens known not to pass
# it yet: a screen that fails (why says how) must be on the list named by
# list_var, one that passes must not be. Adds a line to PROBLEMS in the
# caller's scope otherwise.
function(list_verdict n why list_var fails holds)
  list(FIND ${list_var} ${n} at)
  if(why AND at EQUAL -1)
    set(PROBLEMS "${PROBLEMS}${fails}: ${why}\n" PARENT_SCOPE)
  elseif(NOT why AND NOT at EQUAL -1)
    set(PROBLEMS "${PROBLEMS}${holds}\n" PARENT_SCOPE)
  endif()
endfunction()

# The screen numbers of a band that LEVEL_DIR has a screen.N for, from first
# to last; a last of "end" runs to the highest screen.N, so that a band run to
# the end reaches every screen a set has.
function(band_screens first last var)
  if(last STREQUAL "end")
    set(last ${first})
    file(GLOB names RELATIVE ${LEVEL_DIR} ${LEVEL_DIR}/screen.*)
    foreach(name ${names})
      if(name MATCHES "^screen\\.([0-9]+)$" AND CMAKE_MATCH_1 GREATER last)
        set(last ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
  set(numbers "")
  foreach(n RANGE ${first} ${last})
    if(EXISTS ${LEVEL_DIR}/screen.${n})
      list(APPEND numbers ${n})
    endif()
  endforeach()
  set(${var} ${numbers} PARENT_SCOPE)
endfunction()

function(expect_equal actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "got:\n${actual}\nexpected:\n${expected}")
  endif()
endfunction()

function(expect_match text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "no match for '${pattern}' in:\n${text}")
  endif()
endfunction()
