# The replay tool run as level designers run it: report format, exit codes,
# --trace, --check and the refused keys. Included by tests/CMakeLists.txt, this
# file adds the cases; run with -P it is the driver of one case (REPLAY_CASE).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  foreach(case report ended trace limits playback refused usage check undo)
    add_test(NAME replay.${case}
      COMMAND ${CMAKE_COMMAND} -DREPLAY_CASE=${case} -DTOOL=$<TARGET_FILE:delvirk-replay>
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-${case} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(replay.${case} PROPERTIES LABELS replay)
  endforeach()
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# A screen file: the given rows from the top, padded with rock to 40 columns,
# rock below them, then the name and the move limit.
function(write_screen path limit)
  set(text "")
  set(rows ${ARGN})
  list(LENGTH rows given)
  foreach(r RANGE 15)
    if(r LESS given)
      list(GET rows ${r} row)
    else()
      set(row "")
    endif()
    string(LENGTH "${row}" n)
    math(EXPR pad "40 - ${n}")
    if(pad GREATER 0)
      string(REPEAT "#" ${pad} rock)
      string(APPEND row "${rock}")
    endif()
    string(APPEND text "${row}\n")
  endforeach()
  string(APPEND text "A test screen\n${limit}\n")
  file(WRITE ${path} "${text}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/script_checks.cmake)

# The replay tool with these arguments.
function(run expected_rc)
  run_command(${expected_rc} ${TOOL} ${ARGN})
  set(OUT "${OUT}" PARENT_SCOPE)
  set(ERR "${ERR}" PARENT_SCOPE)
endfunction()

string(REPEAT "#" 40 ROCK)
set(ROCK_ROWS "")
foreach(i RANGE 1 15)
  string(APPEND ROCK_ROWS "${ROCK}\n")
endforeach()

if(REPLAY_CASE STREQUAL "report")
  write_screen(${WORK}/screen.1 20 "@ :*X#M")
  run(0 --keys llll screen.1)
  expect_equal("${OUT}" "outcome: completed
score: 261
moves: 16
diamonds: 1/1
explorer: x 3 y 0 (line 1, column 4)
monster: x 6 y 0 (line 1, column 7)
keys: 4
grid:
   @X#M#################################
${ROCK_ROWS}")

elseif(REPLAY_CASE STREQUAL "ended")
  # Death, and keys that run out (the final ESC counts as a key).
  write_screen(${WORK}/screen.1 0 "@!")
  run(1 --keys l screen.1)
  expect_match("${OUT}" "^outcome: ended: an exploding landmine\nscore: 0\nmoves: -1\n")
  expect_match("${OUT}" "\nkeys: 1\ngrid:\n@!##")
  write_screen(${WORK}/screen.2 0 "@  ")
  run(1 --keys "l x" ${WORK}/screen.2)
  expect_match("${OUT}" "^outcome: ended: quitting the game\n.*explorer: x 1 y 0 \\(line 1, column 2\\)\n.*keys: 4\n")

elseif(REPLAY_CASE STREQUAL "trace")
  write_screen(${WORK}/screen.1 5 "@:T A")
  run(1 --trace --keys "lx" screen.1)
  expect_match("${OUT}" "^turn 1: key 108 explorer 1 0 score 1 moves 4 diamonds 0/0 monster -1 -1 killed 0
turn 2: key 120 explorer 1 0 score 1 moves 4 diamonds 0/0 monster -1 -1 killed 0
outcome: ended: quitting the game
")
  # The teleport notice is the game's console output: it goes to stderr.
  write_screen(${WORK}/screen.2 0 "@T")
  run(1 --keys l screen.2)
  expect_match("${ERR}" "Teleport out of order")
  expect_match("${OUT}" "^outcome: ")

elseif(REPLAY_CASE STREQUAL "limits")
  # --limit replaces the file's limit, --score the starting score, --letters
  # the movement letters.
  write_screen(${WORK}/screen.1 50 "@:  ")
  run(1 --limit 1 --score 7 --keys l screen.1)
  expect_match("${OUT}" "^outcome: ended: running out of moves\nscore: 8\nmoves: 0\n")
  run(1 --limit 0 --letters wsad --keys dd screen.1)
  expect_match("${OUT}" "score: 1\nmoves: -1\n.*explorer: x 2 y 0 \\(line 1, column 3\\)\n")

elseif(REPLAY_CASE STREQUAL "playback")
  # A recording plays first, then the typed keys follow; a recording in
  # canonical letters plays under other movement letters.
  write_screen(${WORK}/screen.1 0 "@    X")
  file(WRITE ${WORK}/moves "ll)")
  run(0 --playback moves --keys lll screen.1)
  expect_match("${OUT}" "^outcome: completed\n.*keys: 6\n")
  run(1 --playback moves --letters wsad screen.1)
  expect_match("${OUT}" "explorer: x 2 y 0 \\(line 1, column 3\\)\n.*keys: 4\n")
  run(2 --playback missing-file screen.1)
  # Only a regular file is read: a directory or a FIFO is refused, never waited on.
  file(MAKE_DIRECTORY ${WORK}/a-directory)
  run(2 --playback a-directory screen.1)
  execute_process(COMMAND mkfifo ${WORK}/a-fifo)
  run(2 --playback a-fifo screen.1)
  run(2 --keys-file a-fifo screen.1)
  expect_equal("${ERR}" "delvirk-replay: cannot read a-fifo: not a regular file\n")
  run(2 --keys-file /dev/urandom screen.1)
  # A keys file past the limit says so, and one at the limit is read.
  string(REPEAT " " 1024 kib)
  string(REPEAT "${kib}" 1024 mib)
  file(WRITE ${WORK}/big-keys "${mib}")
  run(1 --keys-file big-keys screen.1)
  file(APPEND ${WORK}/big-keys " ")
  run(2 --keys-file big-keys screen.1)
  expect_equal("${ERR}" "delvirk-replay: cannot read big-keys: longer than 1 MiB\n")

elseif(REPLAY_CASE STREQUAL "refused")
  write_screen(${WORK}/screen.1 0 "@ ")
  foreach(code 12 16 18 23 82 83)
    string(ASCII ${code} key)
    run(2 --keys "l${key}" screen.1)
    expect_match("${ERR}" "refused key ${code}")
    expect_equal("${OUT}" "")
    # A solution file holds only what the game records: refused when loaded.
    file(WRITE ${WORK}/moves "l${key}")
    run(2 --playback moves screen.1)
    expect_equal("${ERR}" "delvirk-replay: cannot read moves: Not a solution file: byte 2 is not a move.\n")
  endforeach()

elseif(REPLAY_CASE STREQUAL "usage")
  write_screen(${WORK}/screen.1 0 "@ ")
  run(0 --help)
  expect_match("${OUT}" "SYNOPSIS.*--check LEVEL_DIR.*EXIT STATUS")
  run(2)
  expect_match("${ERR}" "usage: delvirk-replay")
  run(2 --letters abc screen.1)
  foreach(letters hjhl SRSR "kj l")
    run(2 --letters "${letters}" screen.1)
    expect_match("${ERR}" "--letters: ")
  endforeach()
  run(2 --limit ten screen.1)
  # Numbers far from int's limits, so that the engine's additions cannot overflow.
  run(2 --score 2147483647 screen.1)
  expect_match("${ERR}" "--score takes a whole number from -1000000000 to 1000000000: 2147483647")
  run(2 --screen 2147483647 screen.1)
  expect_match("${ERR}" "--screen takes a whole number from 1 to 1000000: 2147483647")
  run(2 --screen 0 screen.1)
  run(1 --score 1000000000 --screen 1000000 screen.1)  # plays, then ESC ends it
  run(1 --limit 2147483647 screen.1)
  run(2 --bogus screen.1)
  # The compact keys: a count needs a key before it and lies within a key file's size.
  foreach(keys "3l" "l0" "l2000000" "l 5")
    run(2 "--keys=${keys}" screen.1)
    expect_match("${ERR}" "^delvirk-replay: --keys: ")
  endforeach()
  write_screen(${WORK}/screen.2 0 "@      X")
  run(0 --keys "l6 _2 l" screen.2)
  expect_match("${OUT}" "\nmoves: -1\n.*\nkeys: 9\n")
  run(2 screen.9)
  run(2 --check ${WORK} --keys l)
  run(2 --check ${WORK}/no-such-directory)
  file(MAKE_DIRECTORY ${WORK}/empty-set)
  run(2 --check ${WORK}/empty-set)
  expect_match("${ERR}" "holds no screen.N file")
  # A file of any other name is played as well; an empty one is no screen.
  write_screen(${WORK}/mylevel.txt 3 "@ X")
  run(0 --keys ll mylevel.txt)
  expect_match("${OUT}" "^outcome: completed\nscore: 250\nmoves: 1\n")
  file(MAKE_DIRECTORY ${WORK}/sub)
  file(WRITE ${WORK}/sub/level.txt "")
  run(2 sub/level.txt)
  expect_match("${ERR}" "cannot read sub/level.txt")
  run(2 missing.txt)
  expect_match("${ERR}" "cannot read missing.txt")

elseif(REPLAY_CASE STREQUAL "check")
  file(MAKE_DIRECTORY ${WORK}/level/solu ${WORK}/other)
  write_screen(${WORK}/level/screen.1 0 "@*X")
  write_screen(${WORK}/level/screen.2 0 "@ !" "#X")
  write_screen(${WORK}/level/screen.10 0 "@ X")
  write_screen(${WORK}/level/screen.3 0 "@X")
  file(WRITE ${WORK}/level/solu/path.1 "ll)")
  file(WRITE ${WORK}/level/solu/path.2 "ll)")
  file(WRITE ${WORK}/level/solu/path.10 "ll)")
  run(1 --check level)
  expect_equal("${OUT}" "screen 1: completed, score 260, 2 keys
screen 2: ended: an exploding landmine
screen 3: no solution
screen 10: completed, score 250, 2 keys
4 screens, 2 completed, 1 failed, 1 without solution
")
  foreach(n 1 2 3 10)
    file(WRITE ${WORK}/other/path.${n} "l)")
  endforeach()
  file(WRITE ${WORK}/other/path.1 "ll)")
  file(WRITE ${WORK}/other/path.2 "lj)")
  file(WRITE ${WORK}/other/path.10 "ll)")
  run(0 --check level --solutions other)
  expect_match("${OUT}" "\n4 screens, 4 completed, 0 failed, 0 without solution\n$")
  # A FIFO in place of a solution is refused, not waited on: that screen is
  # reported with the file's folder, the others are still checked, and the
  # status says a file could not be read.
  file(REMOVE ${WORK}/other/path.2)
  execute_process(COMMAND mkfifo ${WORK}/other/path.2)
  run(2 --check level --solutions other)
  expect_match("${ERR}" "cannot read .*other/path.2")
  expect_match("${OUT}" "screen 2: unreadable solution [^\n]*other/path.2\nscreen 3: completed")
  expect_match("${OUT}" "screen 10: completed, score 250, 2 keys\n4 screens, 3 completed, 0 failed, 0 without solution, 1 unreadable\n$")
  file(REMOVE ${WORK}/level/solu/path.1)
  execute_process(COMMAND mkfifo ${WORK}/level/solu/path.1)
  run(2 --check level)
  expect_match("${OUT}" "^screen 1: unreadable solution level/solu/path.1\nscreen 2: ended")
  # No solution file is written by a completion.
  file(GLOB written ${WORK}/level/solu/path.3)
  expect_equal("${written}" "")

elseif(REPLAY_CASE STREQUAL "undo")
  # Ctrl-Z takes the last move back: the report after "keys, then n times
  # Ctrl-Z" is the report of the keys without their last n, on screens where
  # the kept turns let boulders fall, bombs go off, monsters walk and the
  # explorer teleport. After a fatal key, Ctrl-Z answers the death.
  string(ASCII 26 Z)
  set(screens falls bombs monsters teleport)
  set(falls_rows "#:::O::O:::" "#@:::::::::" "#: ::: ::: " "#:::::::::#")
  set(bombs_rows "#:::O:::" "#@::::::" "#:::B:::" "#:::::::" "#:::::::")
  set(monsters_rows "#@:::::     " "#:::::#S   " "#:::::      " "#:::::    M " "#########")
  set(teleport_rows "#@ T     #" "#  :  O  #" "#  A  :  #" "#:::::::##")
  # screen | keys | Ctrl-Zs | keys of the same state without them
  set(cases
    "falls|lllljjhh|1|lllljjh" "falls|lllljjhh|3|llllj" "falls|lljj|4|"
    "bombs|llll|1|lll" "bombs|lljl|2|ll"
    "monsters|llll|1|lll" "monsters|ljjlll|2|ljjl"
    "teleport|lllljjhh|1|lllljjh" "teleport|llljjhh|5|ll")
  foreach(c ${cases})
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 screen)
    list(GET parts 1 keys)
    list(GET parts 2 undos)
    list(LENGTH parts n)
    set(shorter "")
    if(n GREATER 3)
      list(GET parts 3 shorter)
    endif()
    write_screen(${WORK}/${screen}.1 0 ${${screen}_rows})
    file(COPY_FILE ${WORK}/${screen}.1 ${WORK}/screen.1)
    string(REPEAT "${Z}" ${undos} zs)
    execute_process(COMMAND ${TOOL} --keys "${keys}${zs}" screen.1 WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE undone)
    execute_process(COMMAND ${TOOL} --keys "${shorter}" screen.1 WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE plain)
    if(NOT undone STREQUAL plain)
      message(FATAL_ERROR "${screen}: ${keys} then ${undos} Ctrl-Z:\n${undone}\ndiffers from ${shorter}:\n${plain}")
    endif()
  endforeach()
  # An ESC taken back is no key either: the attempt goes on as if it had not
  # been typed, and keys: counts what stands.
  string(ASCII 27 ESC)
  execute_process(COMMAND ${TOOL} --keys "ll${ESC}${Z}jj" screen.1 WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE undone)
  execute_process(COMMAND ${TOOL} --keys "lljj" screen.1 WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE plain)
  if(NOT undone STREQUAL plain)
    message(FATAL_ERROR "ll, ESC, Ctrl-Z, jj:\n${undone}\ndiffers from lljj:\n${plain}")
  endif()

else()
  message(FATAL_ERROR "unknown case ${REPLAY_CASE}")
endif()
