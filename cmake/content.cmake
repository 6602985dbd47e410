# Screens of both level sets and the help text, copied into ${GAME_DIR}.
file(GLOB_RECURSE DELVIRK_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/content/*)
set(DELVIRK_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(OUTPUT ${DELVIRK_CONTENT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/screens/solu ${GAME_DIR}/easy/solu ${GAME_DIR}/dat ${GAME_DIR}/mids
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/content ${GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${DELVIRK_CONTENT_STAMP}
  DEPENDS ${DELVIRK_CONTENT}
  COMMENT "Copying screens and help text into the game directory")
add_custom_target(content DEPENDS ${DELVIRK_CONTENT_STAMP})
add_dependencies(gamedir content)
