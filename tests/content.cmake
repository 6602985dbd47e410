# SPDX-License-Identifier: GPL-2.0-or-later
# The shipped screens: every screen of both level sets is completed by its kept
# solution, every file has the canonical form, and the game directory starts with
# empty solu/ folders (the player's first completion stores its own solution).
#
# Run as a script (cmake -DLEVEL_DIR=... -P content.cmake) it checks the form of
# the screen files of one level set.
if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB screens ${LEVEL_DIR}/screen.*)
  list(LENGTH screens count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no screens in ${LEVEL_DIR}")
  endif()
  foreach(screen ${screens})
    file(STRINGS ${screen} lines)
    list(LENGTH lines n)
    if(n LESS 17 OR n GREATER 18)
      message(FATAL_ERROR "${screen}: ${n} lines; 16 rows, the name and an optional move limit expected")
    endif()
    foreach(row RANGE 0 15)
      list(GET lines ${row} text)
      string(LENGTH "${text}" width)
      if(NOT width EQUAL 40)
        message(FATAL_ERROR "${screen}: row ${row} has ${width} symbols, not 40")
      endif()
    endforeach()
    list(GET lines 16 name)
    if(name STREQUAL "" OR name MATCHES "^#")
      message(FATAL_ERROR "${screen}: the screen has no name")
    endif()
    if(n EQUAL 18)
      list(GET lines 17 limit)
      if(NOT limit MATCHES "^[1-9][0-9]*$")
        message(FATAL_ERROR "${screen}: move limit '${limit}' is not a positive number")
      endif()
    endif()
  endforeach()
  return()
endif()

foreach(set screens easy)
  add_test(NAME content.solutions.${set}
    COMMAND delvirk-replay --check ${GAME_DIR}/${set} --solutions ${CMAKE_SOURCE_DIR}/assets/solutions/${set})
  add_test(NAME content.form.${set}
    COMMAND ${CMAKE_COMMAND} -DLEVEL_DIR=${GAME_DIR}/${set} -P ${CMAKE_CURRENT_LIST_FILE})
  add_test(NAME content.solu-empty.${set}
    COMMAND sh -c "test -d '${GAME_DIR}/${set}/solu' && test -z \"$(ls -A '${GAME_DIR}/${set}/solu')\"")
  set_tests_properties(content.solutions.${set} content.form.${set} content.solu-empty.${set}
    PROPERTIES LABELS content)
endforeach()
