# SPDX-License-Identifier: GPL-2.0-or-later
# Installing the game as a Linux game: `cmake --install BUILD --prefix P` lays out
#
#   P/bin/delvirk                      the launcher (dist/delvirk.in): makes the
#                                      player's game directory and starts the game there
#   P/libexec/delvirk/delvirk          the game itself
#   P/bin/delvirk-replay, the screen tools, delvirk-shot (the picture maker,
#                                      with its art sources in P/libexec/delvirk/shot)
#   P/share/games/delvirk/             the game data, read by every player through links
#                                      (DELVIRK_INSTALL_DATADIR)
#   P/share/applications/delvirk.desktop, P/share/metainfo/org.delvirk.delvirk.metainfo.xml
#   P/share/icons/hicolor/NxN/apps/delvirk.png   drawn at build time from the sprites
#   P/share/man/man6/delvirk.6, P/share/man/man1/<tool>.1
#   P/share/doc/delvirk/               COPYING and the notices of what the data is made from
#
# Only the data the game ships is installed: never delvallg.ini, the solu/
# folders or anything else a game played inside the build tree left there.
#
# The game data has a directory of its own under the games' data, never
# P/share/delvirk: that is the players' default game directory when P is
# ~/.local, and the launcher keeps the two apart. A packager's
# CMAKE_INSTALL_DATADIR (share/games, say) moves the game data only; the desktop
# entry, the icons, the AppStream file and the pages stay under share/, where
# desktops and man look for them.
include(GNUInstallDirs)

if(CMAKE_INSTALL_DATADIR STREQUAL CMAKE_INSTALL_DATAROOTDIR)
  set(DELVIRK_DEFAULT_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/delvirk)
else()
  set(DELVIRK_DEFAULT_DATADIR ${CMAKE_INSTALL_DATADIR}/delvirk)
endif()
set(DELVIRK_INSTALL_DATADIR ${DELVIRK_DEFAULT_DATADIR} CACHE STRING
    "Where the game data is installed, relative to the prefix")
if(IS_ABSOLUTE "${DELVIRK_INSTALL_DATADIR}")
  message(FATAL_ERROR "DELVIRK_INSTALL_DATADIR must be relative to the prefix: ${DELVIRK_INSTALL_DATADIR}")
endif()
set(DELVIRK_DATA_REL ${DELVIRK_INSTALL_DATADIR})
set(DELVIRK_GAME_DIR_REL ${CMAKE_INSTALL_LIBEXECDIR}/delvirk)
set(DELVIRK_GAME_REL ${DELVIRK_GAME_DIR_REL}/delvirk)
set(DELVIRK_DIST ${CMAKE_SOURCE_DIR}/dist)
set(DELVIRK_DIST_WORK ${CMAKE_BINARY_DIR}/dist)

# The launcher finds the prefix from its own place, so an installed tree can be
# moved or copied whole.
file(RELATIVE_PATH PREFIX_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix)
if(PREFIX_FROM_BIN STREQUAL "")
  set(PREFIX_FROM_BIN .)
endif()
set(DATA_REL ${DELVIRK_DATA_REL})
set(FORMER_DATA_REL ${CMAKE_INSTALL_DATAROOTDIR}/delvirk)
set(GAME_REL ${DELVIRK_GAME_REL})
# The version every installed program states, the game's own.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/config/settings.h version_line REGEX "#define DELVIRK_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" DELVIRK_VERSION_TEXT "${version_line}")
configure_file(${DELVIRK_DIST}/delvirk.in ${DELVIRK_DIST_WORK}/delvirk @ONLY)

# Icons: a corner of a cave in the game's own sprites, whole pixels at each size.
set(DELVIRK_ICON_SIZES 16 32 48 64 128 256)
set(DELVIRK_ICONS)
foreach(size ${DELVIRK_ICON_SIZES})
  set(icon ${DELVIRK_DIST_WORK}/icons/${size}x${size}/delvirk.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${Python3_EXECUTABLE} ${MKART}/mkicon.py ${ART_SRC} ${size} ${icon}
    DEPENDS ${ART_MAPS} ${MKART_SCRIPTS}
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND DELVIRK_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${DELVIRK_ICONS})

# Programs.
install(TARGETS delvirk RUNTIME DESTINATION ${DELVIRK_GAME_DIR_REL})
install(PROGRAMS ${DELVIRK_DIST_WORK}/delvirk DESTINATION ${CMAKE_INSTALL_BINDIR})
set(DELVIRK_TOOLS)
foreach(tool delvirk-replay delvirk-check delvirk-solve delvirk-report)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/man/${tool}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND DELVIRK_TOOLS ${tool})
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/man/delvirk.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The game data.
install(DIRECTORY ${GAME_DIR}/screens ${GAME_DIR}/easy DESTINATION ${DELVIRK_DATA_REL}
  FILES_MATCHING PATTERN "screen.*" PATTERN "shipped/path.*" PATTERN "shipped/ideas.txt" PATTERN solu EXCLUDE)
# The manifest: the sizes and checksums the game checks its data files against.
install(DIRECTORY ${GAME_DIR}/dat DESTINATION ${DELVIRK_DATA_REL} FILES_MATCHING PATTERN "*.dat" PATTERN "manifest")
install(DIRECTORY ${GAME_DIR}/mids DESTINATION ${DELVIRK_DATA_REL}
  FILES_MATCHING PATTERN "*.mid" PATTERN index)
install(FILES ${GAME_DIR}/help.txt ${GAME_DIR}/cover.pcx ${GAME_DIR}/cover.mid ${AUDIO_BUNDLED_PATCHES}
  DESTINATION ${DELVIRK_DATA_REL})
# With the system's freepats the game reads them through freepats/ beside itself
# (links to the patch folders, kept as links).
if(DELVIRK_SYSTEM_FREEPATS)
  install(DIRECTORY ${DELVIRK_FREEPATS_DIR} DESTINATION ${DELVIRK_GAME_DIR_REL})
endif()

# The licence and the notices of what the shipped data is made from.
install(FILES ${CMAKE_SOURCE_DIR}/COPYING ${CMAKE_SOURCE_DIR}/assets/art/fonts/FONTS
  ${DELVIRK_DIST}/doc/PATCHES DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/delvirk)

# The picture maker, for level designers: the drawing code the build uses, the
# symbol table and the art sources, started by P/bin/delvirk-shot (Python 3).
set(SHOT_REL ${DELVIRK_GAME_DIR_REL}/shot)
configure_file(${DELVIRK_DIST}/delvirk-shot.in ${DELVIRK_DIST_WORK}/delvirk-shot @ONLY)
file(WRITE ${DELVIRK_DIST_WORK}/shot-version "${DELVIRK_VERSION_TEXT}\n")
install(PROGRAMS ${DELVIRK_DIST_WORK}/delvirk-shot DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/delvirk-shot.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MKART}/mkshot.py ${MKART}/artsources.py ${MKART}/artrender.py ${MKART}/imagefiles.py
  ${SPRITE_SYMBOLS_FILE} DESTINATION ${SHOT_REL})
install(FILES ${DELVIRK_DIST_WORK}/shot-version DESTINATION ${SHOT_REL} RENAME version)
install(DIRECTORY ${ART_SRC}/ DESTINATION ${SHOT_REL}/art
  FILES_MATCHING PATTERN "*.txt" PATTERN fonts EXCLUDE)
list(APPEND DELVIRK_TOOLS delvirk-shot)

# The desktop entry starts the launcher by name when it lands in a folder every
# desktop's search path holds, so that a moved or repackaged tree still starts;
# elsewhere (a user prefix such as ~/.local, whose bin/ is on no desktop's
# search path for sure) by its full installed path.
install(CODE "
  set(launcher \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/delvirk\")
  if(launcher MATCHES \"^/usr(/local)?/(bin|games)/delvirk$\")
    set(launcher delvirk)
  endif()
  set(installed \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications/delvirk.desktop\")
  set(entry \"\$ENV{DESTDIR}\${installed}\")
  file(READ \"${DELVIRK_DIST}/delvirk.desktop.in\" text)
  string(REPLACE \"@LAUNCHER@\" \"\${launcher}\" text \"\${text}\")
  message(STATUS \"Installing: \${entry}\")
  file(WRITE \"\${entry}\" \"\${text}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${installed}\")
")
install(FILES ${DELVIRK_DIST}/org.delvirk.delvirk.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# Pictures for the AppStream file's screenshots, drawn as the game draws them
# and kept in dist/screenshots for a packager to host (target screenshots);
# install.screenshots checks that the kept ones are what the build draws.
set(DELVIRK_SCREENSHOTS ${CMAKE_SOURCE_DIR}/assets/content/screens/screen.1
  ${CMAKE_SOURCE_DIR}/assets/content/screens/screen.7)
add_custom_target(screenshots
  COMMAND ${Python3_EXECUTABLE} ${MKART}/mkshot.py ${DELVIRK_SCREENSHOTS} --scale 2
          --out ${DELVIRK_DIST}/screenshots
  COMMENT "Drawing the screenshots into dist/screenshots")

# Uninstalling: every file the last installation from this build tree wrote
# (install_manifest.txt); folders are left, as they may hold other packages'.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files of the last installation")

# Tests: one installation into a prefix under the build tree, shared by the
# cases that look at it (fixture delvirk-installed).
if(DELVIRK_TESTS)
  set(DELVIRK_TEST_PREFIX ${CMAKE_BINARY_DIR}/install-test/prefix)
  add_test(NAME install.tree
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/install_cases.py
            --build ${CMAKE_BINARY_DIR} --prefix ${DELVIRK_TEST_PREFIX} --tools "${DELVIRK_TOOLS}" tree)
  set_tests_properties(install.tree PROPERTIES LABELS install TIMEOUT 120
    FIXTURES_SETUP delvirk-installed)
  # What a packager does, each in clean builds of its own: a staged install with
  # Debian's games layout, two builds compared, the system's freepats; the
  # kept screenshots against what the build draws; and a level designer's
  # workflow from an installation of its own in a fresh prefix.
  foreach(case packager-layout reproducible system-freepats screenshots designer)
    add_test(NAME install.${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/install_cases.py
              --build ${CMAKE_BINARY_DIR} --prefix ${DELVIRK_TEST_PREFIX} ${case})
    set_tests_properties(install.${case} PROPERTIES LABELS install TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
  foreach(case pages launcher player-files planted tool-options)
    add_test(NAME install.${case}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/install_cases.py
              --build ${CMAKE_BINARY_DIR} --prefix ${DELVIRK_TEST_PREFIX} --tools "${DELVIRK_TOOLS}" ${case})
    set_tests_properties(install.${case} PROPERTIES LABELS install TIMEOUT 120
      FIXTURES_REQUIRED delvirk-installed SKIP_RETURN_CODE 77)
  endforeach()

  # A new player's journey, from the installed copy, in parts that run side by
  # side (tests/e2e/journey_case.py).
  foreach(part journey journey-death)
    add_test(NAME e2e.${part}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/journey_case.py
              --build ${CMAKE_BINARY_DIR} --prefix ${DELVIRK_TEST_PREFIX} ${part})
    set_tests_properties(e2e.${part} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300
      FIXTURES_REQUIRED delvirk-installed)
  endforeach()
  # The README's first command after its build: an installation of its own
  # into HOME/.local of a new HOME, the launcher with the defaults a player has.
  add_test(NAME e2e.first-start
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/journey_case.py
            --build ${CMAKE_BINARY_DIR} first)
  set_tests_properties(e2e.first-start PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
