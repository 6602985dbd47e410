# SPDX-License-Identifier: GPL-2.0-or-later
# Every screen needs the interactions its note names (the "needs:" field of
# ideas.txt beside the kept solutions): with any one of them refused, no
# solution fits within the screen's move limit, or on a screen without one
# within the kept solution's keys and a quarter more. Each interaction is
# searched for on its own by the exact search, with a budget of states (not of
# time, so that the answer is the same on any machine): a solution within the
# bound, or a search that neither finds one nor proves the bound, is a screen
# that does not hold its idea. The lists hold the screens still known not to,
# one a line; a screen leaves its list once it holds, and the check fails for
# a listed screen that holds as for an unlisted one that does not. A screen
# whose search cannot be made smaller may get a larger budget of its own in
# IDEA_STATES_<set> ("N=STATES"); every other screen gets 1,000,000 states.
#
# Run as a script (cmake -DSOLVE=... -DLEVEL_DIR=... -P ideas.cmake) it checks
# one band of screens.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(IDEA_SKIPPED_screens
  )
  set(IDEA_SKIPPED_easy
  )
  # Pop Goes the Cork: each refusal (the arrow, the popped corks, the stone)
  # is proven to leave no solution only after 7.5-9 million states; Bank
  # Shot: without the push the shortest way (98 keys, past the bound) is found
  # after 3 million; Capped: without the blast, no solution, proven after 1.5
  # million.
  set(IDEA_STATES_screens
    18=10000000
    43=4000000
    55=2000000
  )
  set(IDEA_STATES_easy
  )
  # One entry per band of five screens, so that ctest runs the bands side by side.
  # The last band of a set runs on to its last screen ("end").
  foreach(band "screens;1;5" "screens;6;10" "screens;11;15" "screens;16;20" "screens;21;25" "screens;26;30"
          "screens;31;35" "screens;36;40" "screens;41;45" "screens;46;50" "screens;51;55" "screens;56;end"
          "easy;1;5" "easy;6;10" "easy;11;end")
    list(GET band 0 set)
    list(GET band 1 first)
    list(GET band 2 last)
    string(REPLACE ";" "," skipped "${IDEA_SKIPPED_${set}}")
    string(REPLACE ";" "," budgets "${IDEA_STATES_${set}}")
    add_test(NAME content.ideas.${set}.${first}-${last}
      COMMAND ${CMAKE_COMMAND} -DSOLVE=$<TARGET_FILE:delvirk-solve> -DLEVEL_DIR=${CMAKE_SOURCE_DIR}/assets/content/${set}
              -DSOLUTIONS=${CMAKE_SOURCE_DIR}/assets/solutions/${set} -DFIRST=${first} -DLAST=${last}
              -DSKIPPED=${skipped} -DBUDGETS=${budgets} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(content.ideas.${set}.${first}-${last} PROPERTIES LABELS content)
  endforeach()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)

string(REPLACE "," ";" skipped "${SKIPPED}")
string(REPLACE "," ";" budgets "${BUDGETS}")
file(STRINGS ${SOLUTIONS}/ideas.txt notes)
set(PROBLEMS "")
band_screens(${FIRST} ${LAST} numbers)
foreach(n ${numbers})
  set(screen ${LEVEL_DIR}/screen.${n})
  set(needs "")
  foreach(note ${notes})
    if(note MATCHES "^${n}\t.*\tneeds: ([a-z, -]+)$")
      string(REPLACE ", " ";" needs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # The bound: the move limit (the search plays by it), else the kept
  # solution's keys and a quarter more.
  file(STRINGS ${screen} lines)
  list(LENGTH lines count)
  set(within "")
  if(count LESS 18)
    file(READ ${SOLUTIONS}/path.${n} kept)
    string(LENGTH "${kept}" keys)
    math(EXPR within "(${keys} - 1) * 5 / 4")
  endif()
  set(states 1000000)
  foreach(budget ${budgets})
    if(budget MATCHES "^${n}=([0-9]+)$")
      set(states ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(why "")
  foreach(need ${needs})
    execute_process(COMMAND ${SOLVE} --exact-only --seconds 1000 --max-states ${states} --forbid ${need} ${screen}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 AND NOT rc EQUAL 1)
      message(FATAL_ERROR "delvirk-solve --forbid ${need} ${screen}: exit ${rc}\n${out}${err}")
    endif()
    set(holds FALSE)
    if(out MATCHES "\nproven: no solution at all\n")
      set(holds TRUE)
    elseif(within AND out MATCHES "\nlength: ([0-9]+) keys")
      if(CMAKE_MATCH_1 GREATER within)
        set(holds TRUE)
      endif()
    elseif(within AND out MATCHES "\nproven: no solution shorter than ([0-9]+) keys")
      if(CMAKE_MATCH_1 GREATER within)
        set(holds TRUE)
      endif()
    endif()
    if(NOT holds)
      if(out MATCHES "\nlength: ([0-9]+) keys")
        list(APPEND why "without ${need}: a solution of ${CMAKE_MATCH_1} keys")
      else()
        string(REGEX MATCH "no solution shorter than [0-9]+ keys" bound "${out}")
        list(APPEND why "without ${need}: not decided in its states, ${bound}")
      endif()
    endif()
  endforeach()
  string(REPLACE ";" "; " why "${why}")
  list_verdict(${n} "${why}" skipped "screen ${n} does not hold its idea"
    "screen ${n} now needs its idea: take it off the list")
endforeach()
if(PROBLEMS)
  message(FATAL_ERROR "${PROBLEMS}")
endif()
