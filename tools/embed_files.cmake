# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Turns every file of the folders DIRS (names under ASSETS, separated by ';') into a byte array
# and a table entry named by its path under ASSETS with a leading '/', for the page, which carries
# its sounds and music in its code (src/backends/web/page_files.h).
set(body "// Generated at build time from the page's sounds and music; do not edit.\n#include <cstddef>\n#include \"backends/web/page_files.h\"\n\n")
set(table "")
set(n 0)
foreach(dir ${DIRS})
  file(GLOB files "${ASSETS}/${dir}/*")
  list(SORT files)
  foreach(f ${files})
    get_filename_component(name ${f} NAME)
    if(IS_DIRECTORY ${f} OR name MATCHES "^\\.")
      continue()
    endif()
    file(READ ${f} hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "static const unsigned char kFile${n}[] = {${bytes}};\n")
    string(APPEND table "  {\"/${dir}/${name}\", kFile${n}, ${size}},\n")
    math(EXPR n "${n} + 1")
  endforeach()
endforeach()
string(APPEND body "\nconst PageFile kPageFiles[] = {\n${table}  {nullptr, nullptr, 0}\n};\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
