# SPDX-License-Identifier: GPL-2.0-or-later
# Sprites, fonts and the cover picture, generated at build time into ${GAME_DIR}
# from the sources under assets/art by the generators in tools/mkart.
#
#   dat/delvspr0.dat dat/delvspr1.dat   16-pixel cells, sets 0 and 1
#   dat/vgaspr0.dat  dat/vgaspr1.dat    8-pixel cells, sets 0 and 1
#   dat/fonts.dat                       object 0: 640 x 480 font, object 1: 320 x 240 font
#                                       (characters 1-126; 1-31 blank, as wide as the space)
#   cover.pcx                           320 x 240 title picture in the sprite palette
#
# Target `art-sheets` (not built by default) writes contact sheets of the sprites
# as PNG into ${CMAKE_BINARY_DIR}/art/sheets for looking at the artwork.

find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(DAT_TOOL dat REQUIRED)
find_program(PCF2BDF_TOOL pcf2bdf REQUIRED)

set(ART_SRC ${CMAKE_SOURCE_DIR}/assets/art)
set(MKART ${CMAKE_SOURCE_DIR}/tools/mkart)
set(ART_WORK ${CMAKE_BINARY_DIR}/art)
file(GLOB ART_MAPS CONFIGURE_DEPENDS ${ART_SRC}/*.txt ${ART_SRC}/sprites/*.txt)
file(GLOB MKART_SCRIPTS CONFIGURE_DEPENDS ${MKART}/*.py)
# The symbol-to-sprite table the pictures are drawn with is the game's own.
list(APPEND MKART_SCRIPTS ${CMAKE_SOURCE_DIR}/src/screen/sprite_symbols.txt)

# The fonts: misc-fixed from xfonts-base (public domain, see assets/art/fonts/FONTS).
set(FONT_DIR /usr/share/fonts/X11/misc)
set(FONT_LARGE_PCF ${FONT_DIR}/7x13B.pcf.gz)
set(FONT_SMALL_PCF ${FONT_DIR}/5x7.pcf.gz)
foreach(pcf ${FONT_LARGE_PCF} ${FONT_SMALL_PCF})
  if(NOT EXISTS ${pcf})
    message(FATAL_ERROR "${pcf} is missing: run scripts/install-deps.sh (package xfonts-base)")
  endif()
endforeach()
# How each font is trimmed and which glyphs are redrawn: GAME_FONTS in bdffont.py.
file(GLOB FONT_SOURCES CONFIGURE_DEPENDS ${ART_SRC}/fonts/*)

add_custom_command(OUTPUT ${ART_WORK}/large.bdf ${ART_WORK}/small.bdf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_WORK}
  COMMAND ${PCF2BDF_TOOL} -o ${ART_WORK}/large.bdf ${FONT_LARGE_PCF}
  COMMAND ${PCF2BDF_TOOL} -o ${ART_WORK}/small.bdf ${FONT_SMALL_PCF}
  DEPENDS ${FONT_LARGE_PCF} ${FONT_SMALL_PCF}
  COMMENT "Converting the game fonts to BDF")

add_custom_command(OUTPUT ${GAME_DIR}/dat/fonts.dat ${ART_WORK}/large-widths.txt ${ART_WORK}/small-widths.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/dat
  COMMAND ${Python3_EXECUTABLE} ${MKART}/mkfont.py ${ART_SRC} large ${ART_WORK}/large.bdf
          ${ART_WORK}/large.bmp --widths ${ART_WORK}/large-widths.txt
  COMMAND ${Python3_EXECUTABLE} ${MKART}/mkfont.py ${ART_SRC} small ${ART_WORK}/small.bdf
          ${ART_WORK}/small.bmp --widths ${ART_WORK}/small-widths.txt
  COMMAND ${Python3_EXECUTABLE} ${MKART}/datpack.py ${DAT_TOOL} ${GAME_DIR}/dat/fonts.dat
          FONT ${ART_WORK}/large.txt ${ART_WORK}/small.txt
  DEPENDS ${ART_WORK}/large.bdf ${ART_WORK}/small.bdf ${FONT_SOURCES} ${MKART_SCRIPTS}
  COMMENT "Building dat/fonts.dat")

set(ART_OUTPUTS ${GAME_DIR}/dat/fonts.dat)
foreach(set 0 1)
  foreach(size 16 8)
    if(size EQUAL 16)
      set(name delvspr${set})
    else()
      set(name vgaspr${set})
    endif()
    add_custom_command(OUTPUT ${GAME_DIR}/dat/${name}.dat
      COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/dat
      COMMAND ${Python3_EXECUTABLE} ${MKART}/mksprites.py ${ART_SRC} ${set} ${size}
              ${GAME_DIR}/dat/${name}.dat ${ART_WORK}/${name} --dat ${DAT_TOOL}
      DEPENDS ${ART_MAPS} ${MKART_SCRIPTS}
      COMMENT "Building dat/${name}.dat")
    list(APPEND ART_OUTPUTS ${GAME_DIR}/dat/${name}.dat)
  endforeach()
endforeach()

add_custom_command(OUTPUT ${GAME_DIR}/cover.pcx
  COMMAND ${Python3_EXECUTABLE} ${MKART}/mkcover.py ${ART_SRC} ${ART_WORK}/large.bdf
          ${ART_WORK}/small.bdf ${GAME_DIR}/cover.pcx
  DEPENDS ${ART_MAPS} ${FONT_SOURCES} ${MKART_SCRIPTS} ${ART_WORK}/large.bdf ${ART_WORK}/small.bdf
  COMMENT "Drawing cover.pcx")
list(APPEND ART_OUTPUTS ${GAME_DIR}/cover.pcx)

add_custom_target(art DEPENDS ${ART_OUTPUTS})
add_dependencies(gamedir art)

add_custom_target(art-sheets
  COMMAND ${Python3_EXECUTABLE} ${MKART}/mksheet.py ${ART_SRC} ${ART_WORK}/sheets
  COMMAND ${Python3_EXECUTABLE} ${MKART}/mkcover.py ${ART_SRC} ${ART_WORK}/large.bdf
          ${ART_WORK}/small.bdf ${ART_WORK}/sheets/cover.png
  DEPENDS ${ART_WORK}/large.bdf ${ART_WORK}/small.bdf
  COMMENT "Drawing contact sheets of the sprites into ${ART_WORK}/sheets")

