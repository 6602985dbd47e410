# SPDX-License-Identifier: GPL-2.0-or-later
# Removes the files listed in MANIFEST (install_manifest.txt, written by the
# last `cmake --install` of this build tree), links included; leaves folders.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install from this build tree first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(removed 0)
foreach(file ${files})
  set(path "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    file(REMOVE "${path}")
    math(EXPR removed "${removed} + 1")
  endif()
endforeach()
message(STATUS "Removed ${removed} files")
