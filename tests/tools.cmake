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

  set(tool_args -DSOLVE=$<TARGET_FILE:delvirk-solve> -DCHECK=$<TARGET_FILE:delvirk-check>
    -DREPLAY=$<TARGET_FILE:delvirk-replay> -DREPORT=$<TARGET_FILE:delvirk-report>)
  add_test(NAME tools.programs
    COMMAND ${CMAKE_COMMAND} -DTOOLS_CASE=programs ${tool_args} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/tools-programs
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(tools.programs PROPERTIES LABELS tools)

  # The shipped sets: the checker finds nothing, and no planless bot completes
  # a standard screen from 4 on.
  add_test(NAME content.check
    COMMAND delvirk-check ${CMAKE_SOURCE_DIR}/assets/content/screens ${CMAKE_SOURCE_DIR}/assets/content/easy)
  add_test(NAME content.bots
    COMMAND ${CMAKE_COMMAND} -DTOOLS_CASE=bots ${tool_args} -DLEVEL_DIR=${CMAKE_SOURCE_DIR}/assets/content/screens
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(content.check content.bots PROPERTIES LABELS content)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)

if(TOOLS_CASE STREQUAL "bots")
  file(GLOB screens ${LEVEL_DIR}/screen.*)
  set(completed "")
  foreach(screen ${screens})
    string(REGEX MATCH "[0-9]+$" n "${screen}")
    if(n GREATER_EQUAL 4)
      execute_process(COMMAND ${SOLVE} --bots --seconds 0.3 ${screen} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
      if(rc EQUAL 1)
        string(REGEX MATCHALL "bot [a-z]+: completed in [0-9]+ keys|no solution at all" bots "${out}")
        list(APPEND completed "screen.${n}: ${bots}")
      elseif(NOT rc EQUAL 0)
        message(FATAL_ERROR "delvirk-solve --bots ${screen}: exit ${rc}\n${out}")
      endif()
    endif()
  endforeach()
  if(completed)
    string(REPLACE ";" "\n" completed "${completed}")
    message(FATAL_ERROR "screens a planless bot completes, or that cannot be completed:\n${completed}")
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
  # An open screen: the bots walk it, which is not what a designer wants.
  run_command(1 ${SOLVE} --bots mylevel.txt)
  expect_match("${OUT}" "\nbot walk: completed in 7 keys: [hjkl]+\nbot shove: completed in 7 keys: [hjkl]+\nverdict: a bot completes it: it needs no plan\n$")
  # A screen that cannot be done at all (the diamond and the exit behind a wall
  # that no bomb can break): the bots fail, and the verdict says why.
  string(REPEAT "#" 34 rock34)
  set(rows "")
  foreach(i RANGE 2 16)
    string(APPEND rows "${rock}#####\n")
  endforeach()
  file(WRITE ${WORK}/sealed.txt "#@ =*X${rock34}\n${rows}Sealed\n")
  run_command(1 ${SOLVE} --bots sealed.txt)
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
  file(WRITE ${WORK}/kept/ideas.txt "1\tgo round the wall\n")
  run_command(0 ${REPORT} set --solutions kept --seconds 1)
  expect_match("${OUT}" "\n[|] 1 [|] Round the Wall [|] go round the wall [|] [*]1 X1 [|]  [|] 7 [|] 7 [|] 20 [(]13 spare[)] [|]\n")
  expect_match("${OUT}" "\nShared blocks [^\n]*:\nnone\n$")

  # The checker's report and exit status.
  file(WRITE ${WORK}/bad.txt "${text}Round the Wall\n-3\n")
  run_command(1 ${CHECK} bad.txt mylevel.txt)
  expect_match("${OUT}" "^bad.txt:18:1: the move limit '-3' is not a positive number\n2 files, 1 problems\n$")
  run_command(1 ${CHECK} no-such-file.txt)
  expect_match("${OUT}" "^no-such-file.txt: cannot read the file")
  run_command(2 ${CHECK})
  run_command(2 ${SOLVE})
  run_command(2 ${SOLVE} --seconds soon mylevel.txt)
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
