# SPDX-License-Identifier: GPL-2.0-or-later
# What a killed process or a full disk leaves of the game's writes (tests/faults):
# the game's own write code in a probe, stopped and killed inside each step of
# each write, and run on a full private tmpfs.
delvirk_headless_executable(delvirk-write-probe ${CMAKE_CURRENT_SOURCE_DIR}/faults/write_probe.cpp)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(case kill full-disk)
    add_test(NAME faults.${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/faults/write_faults.py
              $<TARGET_FILE:delvirk-write-probe> ${case})
    set_tests_properties(faults.${case} PROPERTIES LABELS headless SKIP_RETURN_CODE 77 TIMEOUT 60)
  endforeach()
endif()
