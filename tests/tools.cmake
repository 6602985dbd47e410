# SPDX-License-Identifier: GPL-2.0-or-later
# The level designer's tools: the library cases in tools_*.cpp, and the
# programs run as a designer runs them. Run with -P it is the driver of one
# program case (TOOLS_CASE).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  file(GLOB TOOLS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tools_*.cpp)
  delvirk_headless_executable(tools_tests ${TOOLS_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/support/headless_fixture.cpp
    $<TARGET_OBJECTS:delvirk_test_support>)
  target_link_libraries(tools_tests delvirk_tools GTest::gtest GTest::gtest_main)
  target_include_directories(tools_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  gtest_discover_tests(tools_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS tools)

  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(tool_args -DSOLVE=$<TARGET_FILE:delvirk-solve> -DCHECK=$<TARGET_FILE:delvirk-check>
    -DREPLAY=$<TARGET_FILE:delvirk-replay> -DREPORT=$<TARGET_FILE:delvirk-report>
    -DPYTHON=${Python3_EXECUTABLE} -DPLOT=${CMAKE_SOURCE_DIR}/tools/report/plot.py)
  add_test(NAME tools.programs
    COMMAND ${CMAKE_COMMAND} -DTOOLS_CASE=programs ${tool_args} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/tools-programs
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(tools.programs PROPERTIES LABELS tools)
  add_test(NAME tools.reorder
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tools_reorder_cases.py
            ${CMAKE_SOURCE_DIR}/tools/report/reorder.py $<TARGET_FILE:delvirk-report>)
  set_tests_properties(tools.reorder PROPERTIES LABELS tools)

  # The shipped sets: the checker finds nothing, and the planless players get
  # through no screen whose idea they would have to understand: no
  # deterministic player completes a standard screen from 4 on, the random
  # player completes at most 2 of its 40 runs of one, and at most half its runs
  # of a training screen from 9 on. The lists hold the screens still known to
  # fall, one a line; a screen leaves its list once it holds, and the check
  # fails for a listed screen that holds as for an unlisted one that falls.
  set(PLANLESS_FALLS_screens
  )
  set(PLANLESS_FALLS_easy
  )
  add_test(NAME content.check
    COMMAND delvirk-check ${CMAKE_SOURCE_DIR}/assets/content/screens ${CMAKE_SOURCE_DIR}/assets/content/easy)
  set_tests_properties(content.check PROPERTIES LABELS content)
  # Every screen's note names interactions its kept solution really uses.
  foreach(set screens easy)
    add_test(NAME content.notes.${set}
      COMMAND delvirk-report --notes ${CMAKE_SOURCE_DIR}/assets/content/${set}
              --solutions ${CMAKE_SOURCE_DIR}/assets/solutions/${set})
    set_tests_properties(content.notes.${set} PROPERTIES LABELS content)
  endforeach()
  # One entry per band of ten screens, so that ctest runs the bands side by side.
  # The last band of a set runs on to its last screen ("end"), so that a screen
  # a designer adds beyond the bands is checked too.
  foreach(band "screens;4;10" "screens;11;20" "screens;21;30" "screens;31;40" "screens;41;50" "screens;51;end"
          "easy;9;end")
    list(GET band 0 set)
    list(GET band 1 first)
    list(GET band 2 last)
    string(REPLACE ";" "," falls "${PLANLESS_FALLS_${set}}")
    add_test(NAME content.planless.${set}.${first}-${last}
      COMMAND ${CMAKE_COMMAND} -DTOOLS_CASE=planless ${tool_args} -DLEVEL_DIR=${CMAKE_SOURCE_DIR}/assets/content/${set}
              -DSET=${set} -DFIRST=${first} -DLAST=${last} -DFALLS=${falls} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(content.planless.${set}.${first}-${last} PROPERTIES LABELS content)
  endforeach()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)

if(TOOLS_CASE STREQUAL "planless")
  # Standard screens fall to any deterministic completion or to more than 2
  # random wins of 40; training screens only to more than half the random runs.
  string(REPLACE "," ";" falls "${FALLS}")
  set(PROBLEMS "")
  band_screens(${FIRST} ${LAST} numbers)
  foreach(n ${numbers})
    set(screen ${LEVEL_DIR}/screen.${n})
    # (A short verdict search: the kept solutions show the shipped screens solvable.)
    execute_process(COMMAND ${SOLVE} --bots --seconds 0.2 ${screen} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 AND NOT rc EQUAL 1)
      message(FATAL_ERROR "delvirk-solve --bots ${screen}: exit ${rc}\n${out}${err}")
    endif()
    string(REGEX MATCHALL "player [a-z-]+: completed in [0-9]+ keys" completed "${out}")
    if(NOT out MATCHES "player random: completes ([0-9]+) of 40 runs")
      message(FATAL_ERROR "delvirk-solve --bots ${screen}: no random player line\n${out}")
    endif()
    set(wins ${CMAKE_MATCH_1})
    set(why "")
    if(SET STREQUAL "easy")
      if(wins GREATER 20)
        set(why "the random player completes ${wins} of 40 runs")
      endif()
    else()
      if(completed)
        string(REPLACE ";" ", " why "${completed}")
      endif()
      if(wins GREATER 2)
        list(APPEND why "the random player completes ${wins} of 40 runs")
        string(REPLACE ";" ", " why "${why}")
      endif()
    endif()
    list_verdict(${n} "${why}" falls "${SET}/screen.${n} falls to the planless players"
      "${SET}/screen.${n} holds now: take it off the list of screens known to fall")
  endforeach()
  if(PROBLEMS)
    message(FATAL_ERROR "${PROBLEMS}")
  endif()

elseif(TOOLS_CASE STREQUAL "programs")
  # A designer's file of any name: checked, solved for par, the solution kept
  # and played back by the replay tool.
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  string(REPEAT "#" 35 rock)
  set(text "#@:#X${rock}\n#::#:${rock}\n#:*::${rock}\n")
  foreach(i RANGE 4 16)
    string(APPEND text "${rock}#####\n")
  endforeach()
  file(WRITE ${WORK}/mylevel.txt "${text}Round the Wall\n20\n")
  run_command(0 ${CHECK} mylevel.txt)
  expect_match("${OUT}" "^1 files, 0 problems\n$")
  run_command(0 ${SOLVE} --seconds 10 --out kept.txt mylevel.txt)
  # Down the dust to the diamond and up round the wall: 7 keys.
  expect_match("${OUT}" "^screen: Round the Wall\nlimit: 20\nsolution: [hjkl]+\nlength: 7 keys, 7 moves\nproven: shortest\n")
  file(READ ${WORK}/kept.txt kept)
  expect_match("${kept}" "^[hjkl][hjkl][hjkl][hjkl][hjkl][hjkl][hjkl]\\)$")
  run_command(0 ${REPLAY} --playback kept.txt mylevel.txt)
  expect_match("${OUT}" "^outcome: completed\n")
  # Without pushes and teleports it is the same walk; an unknown event name is a
  # usage error.
  run_command(0 ${SOLVE} --forbid push-boulder,teleport mylevel.txt)
  expect_match("${OUT}" "^screen: Round the Wall\nlimit: 20\nforbidden: push-boulder teleport\nsolution: [hjkl]+\nlength: 7 keys")
  run_command(2 ${SOLVE} --forbid push-boulder,pushing mylevel.txt)
  # An open screen: every planless player walks it, and each completion is
  # confirmed by the turn loop; it needs no plan, which is not what a designer
  # wants.
  run_command(1 ${SOLVE} --bots --runs 3 mylevel.txt)
  expect_match("${OUT}" "\nplayer walk: completed in 7 keys: [hjkl]+\nplayer push: completed in 7 keys: [hjkl]+\n")
  expect_match("${OUT}" "\nplayer careful-push: completed in 7 keys: [hjkl]+\nplayer random: completes 3 of 3 runs, seeds 1 2 3; seed 1 in [0-9]+ keys: [hjkl_]+\nverdict: a planless player completes it: it needs no plan\n$")
  # A screen that cannot be done at all (the diamond and the exit behind a wall
  # that no bomb can break): the players fail, and the verdict says why.
  string(REPEAT "#" 34 rock34)
  set(rows "")
  foreach(i RANGE 2 16)
    string(APPEND rows "${rock}#####\n")
  endforeach()
  file(WRITE ${WORK}/sealed.txt "#@ =*X${rock34}\n${rows}Sealed\n")
  run_command(1 ${SOLVE} --bots --runs 3 sealed.txt)
  expect_match("${OUT}" "\nverdict: no solution at all: the screen cannot be completed\n$")

  # The event trace and the set report, with the idea notes beside the kept
  # solutions.
  run_command(0 ${REPORT} --events mylevel.txt kept.txt)
  expect_match("${OUT}" "^end: completed\nevents: \n$")
  file(MAKE_DIRECTORY ${WORK}/set ${WORK}/kept)
  file(COPY ${WORK}/mylevel.txt DESTINATION ${WORK}/set)
  file(RENAME ${WORK}/set/mylevel.txt ${WORK}/set/screen.1)
  file(COPY ${WORK}/kept.txt DESTINATION ${WORK}/kept)
  file(RENAME ${WORK}/kept/kept.txt ${WORK}/kept/path.1)
  # The note names an interaction the kept solution never raises.
  file(WRITE ${WORK}/kept/ideas.txt "1\tgo round the wall\tneeds: push-boulder\n")
  # A second screen without a kept solution, whose par takes a detour the
  # layout does not show: the baby monster walks into its cage only when the
  # explorer has waited for it.
  string(REPEAT "#" 29 rock29)
  set(caged "#@:::::X###${rock29}\n###:#######${rock29}\n#S  +######${rock29}\n")
  foreach(i RANGE 4 16)
    string(APPEND caged "${rock}#####\n")
  endforeach()
  file(WRITE ${WORK}/set/screen.2 "${caged}The Cage\n")
  file(APPEND ${WORK}/kept/ideas.txt "2\twait for the baby\n")
  # The first screen again, kept with a dig and a step back before the walk:
  # the detour is counted on par, the shorter solution.
  file(COPY ${WORK}/mylevel.txt DESTINATION ${WORK}/set)
  file(RENAME ${WORK}/set/mylevel.txt ${WORK}/set/screen.3)
  file(WRITE ${WORK}/kept/path.3 "lh${kept}")
  run_command(0 ${REPORT} set --solutions kept --seconds 1)
  # The walk round the wall is the tour itself: no detour. With 20 moves for
  # a 7-move walk, the states that have wasted too many are dead ends, and
  # only those; the graph is small enough to count them all. The random player always gets through.
  expect_match("${OUT}" "\n[|] 1 [|] Round the Wall [|] go round the wall [|] push-boulder [(]not raised[)] [|] [*]1 X1 [|]  [|]  [|] 7 [|] 7 [|] 20 [(]13 spare[)] [|] [0-9.]+ [(]proof [0-9]+, detour 0 of 7, dead [1-9][0-9]?% of [0-9]+ states, random 40/40[)] [|]\n")
  # The cage's tour is 12 moves (5 down to it, 7 up to the exit); par, 26
  # keys, waits 14 beyond it.
  expect_match("${OUT}" "\n[|] 2 [|] The Cage [|] wait for the baby [|]  [|] X1 S1 [+]1 [|]  [|]  [|] - [|] 26 [|] - [|] [0-9.]+ [(]proof [0-9]+, detour 14 of 26, dead [0-9]+% of [0-9]+ states, random [0-9]+/40[)] [|]\n")
  expect_match("${OUT}" "\n[|] 3 [|] Round the Wall [|]  [|]  [|] [*]1 X1 [|]  [|]  [|] 9 [|] 7 [|] 20 [(]11 spare[)] [|] [0-9.]+ [(]proof [0-9]+, detour 0 of 7, dead [1-9][0-9]?% of [0-9]+ states, random 40/40[)] [|]\n")
  expect_match("${OUT}" "\n[|] push-boulder [|] 1 [|] 1 [|]  [|]\n[|] push-balloon [|]  [|] 0 [|]  [|]\n")
  expect_match("${OUT}" "\nOpen cells [(]not rock, of 640[)]: median 10, fewest 10 [(]screen [13][)], most 12 [(]screen 2[)]\n")
  expect_match("${OUT}" "\nShared blocks [^\n]*:\nnone\n$")
  # The curve is drawn from the report as it is printed.
  file(WRITE ${WORK}/report.md "${OUT}")
  run_command(0 ${PYTHON} ${PLOT} report.md curve.png)
  file(READ ${WORK}/curve.png signature LIMIT 8 HEX)
  expect_equal("${signature}" "89504e470d0a1a0a")
  run_command(1 ${PYTHON} ${PLOT} mylevel.txt curve.png)
  file(REMOVE ${WORK}/set/screen.2 ${WORK}/set/screen.3)
  # The planless check on a set of one open screen: it falls, so the check
  # passes only while the screen is listed, and a listed screen that holds
  # fails it too.
  set(planless ${CMAKE_COMMAND} -DTOOLS_CASE=planless -DSOLVE=${SOLVE} -DLEVEL_DIR=${WORK}/set -DSET=screens
      -DFIRST=1 -DLAST=1)
  run_command(0 ${planless} -DFALLS=1 -P ${CMAKE_CURRENT_LIST_FILE})
  run_command(1 ${planless} -DFALLS= -P ${CMAKE_CURRENT_LIST_FILE})
  expect_match("${ERR}" "screens/screen.1 falls to the planless players: player walk: completed")
  file(WRITE ${WORK}/holds/screen.1 "${text}Round the Wall\n3\n")
  run_command(1 ${planless} -DLEVEL_DIR=${WORK}/holds -DFALLS=1 -P ${CMAKE_CURRENT_LIST_FILE})
  expect_match("${ERR}" "screens/screen.1 holds now: take it off")
  # An open band ("end") reaches a screen numbered beyond the shipped ones.
  file(RENAME ${WORK}/set/screen.1 ${WORK}/set/screen.61)
  run_command(1 ${planless} -DFIRST=51 -DLAST=end -DFALLS= -P ${CMAKE_CURRENT_LIST_FILE})
  expect_match("${ERR}" "screens/screen.61 falls to the planless players")
  file(RENAME ${WORK}/set/screen.61 ${WORK}/set/screen.1)
  # The notes alone: a needed interaction the kept solution never raises, a
  # name that is no event, and a screen without a note.
  file(WRITE ${WORK}/kept/ideas.txt "1\tgo round the wall\tneeds: push-boulder, shove\n")
  run_command(1 ${REPORT} --notes set --solutions kept)
  expect_equal("${OUT}" "screen 1: needs \"push-boulder\", which its kept solution never raises\nscreen 1: needs \"shove\", which is no event\n1 screens, 2 problems\n")
  file(WRITE ${WORK}/kept/ideas.txt "1\tgo round the wall\n")
  run_command(0 ${REPORT} --notes set --solutions kept)
  file(REMOVE ${WORK}/kept/ideas.txt)
  run_command(1 ${REPORT} --notes set --solutions kept)
  expect_match("${OUT}" "^screen 1: no note in kept/ideas.txt\n")

  # The checker's report and exit status.
  file(WRITE ${WORK}/bad.txt "${text}Round the Wall\n-3\n")
  run_command(1 ${CHECK} bad.txt mylevel.txt)
  expect_match("${OUT}" "^bad.txt:18:1: the move limit '-3' is not a positive number\n2 files, 1 problems\n$")
  run_command(1 ${CHECK} no-such-file.txt)
  expect_match("${OUT}" "^no-such-file.txt: cannot read the file")
  run_command(2 ${CHECK})
  run_command(2 ${SOLVE})
  run_command(2 ${SOLVE} --seconds soon mylevel.txt)
  run_command(2 ${SOLVE} --seconds -1 mylevel.txt)
  expect_match("${ERR}" "^delvirk-solve: --seconds takes a number from 0 to 1000000: -1\nusage: delvirk-solve ")
  run_command(2 ${SOLVE} --bots --runs many mylevel.txt)
  run_command(2 ${SOLVE} no-such-file.txt)
  run_command(2 ${REPORT})
  run_command(2 ${REPORT} no-such-set)
  run_command(2 ${REPORT} --events mylevel.txt no-such-file.txt)
  # A screen file given as the solution is refused, not played as waits.
  run_command(2 ${REPORT} --events mylevel.txt mylevel.txt)
  expect_match("${ERR}" "^delvirk-report: cannot read mylevel.txt: Not a solution file: byte 1 is not a move.\n$")

else()
  message(FATAL_ERROR "unknown case ${TOOLS_CASE}")
endif()
