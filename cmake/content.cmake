# SPDX-License-Identifier: GPL-2.0-or-later
# Screens of both level sets and the help text, copied into ${GAME_DIR}.
file(GLOB_RECURSE DELVIRK_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/content/*)
# The kept solutions of both sets go with them, as <set>/shipped/path.N: the
# par of each screen, and the solution a stuck player can ask to watch; the
# screens' notes (ideas.txt) beside them, for a designer's set report.
file(GLOB DELVIRK_SHIPPED_SCREENS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/solutions/screens/path.*
  ${CMAKE_SOURCE_DIR}/assets/solutions/screens/ideas.txt)
file(GLOB DELVIRK_SHIPPED_EASY CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/solutions/easy/path.*
  ${CMAKE_SOURCE_DIR}/assets/solutions/easy/ideas.txt)
set(DELVIRK_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(OUTPUT ${DELVIRK_CONTENT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/screens/solu ${GAME_DIR}/easy/solu ${GAME_DIR}/dat ${GAME_DIR}/mids
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/content ${GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/screens/shipped ${GAME_DIR}/easy/shipped
  COMMAND ${CMAKE_COMMAND} -E copy ${DELVIRK_SHIPPED_SCREENS} ${GAME_DIR}/screens/shipped
  COMMAND ${CMAKE_COMMAND} -E copy ${DELVIRK_SHIPPED_EASY} ${GAME_DIR}/easy/shipped
  COMMAND ${CMAKE_COMMAND} -E touch ${DELVIRK_CONTENT_STAMP}
  DEPENDS ${DELVIRK_CONTENT} ${DELVIRK_SHIPPED_SCREENS} ${DELVIRK_SHIPPED_EASY}
  COMMENT "Copying screens and help text into the game directory")
add_custom_target(content DEPENDS ${DELVIRK_CONTENT_STAMP})
add_dependencies(gamedir content)
