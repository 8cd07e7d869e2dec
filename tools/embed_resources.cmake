# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# Turns every assets/NNN.bmp into a byte array and a table entry keyed by NNN,
# so the executable carries its pictures the way the handheld program did.
file(GLOB bmps "${ASSETS}/*.bmp")
list(SORT bmps)
set(body "// Generated at build time from assets/*.bmp; do not edit.\n#include <cstddef>\n#include <cstdint>\n#include \"device/resources.h\"\n\n")
set(table "")
foreach(f ${bmps})
  get_filename_component(id ${f} NAME_WE)
  if(NOT id MATCHES "^[0-9]+$")
    continue()
  endif()
  file(READ ${f} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "static const unsigned char kBitmap${id}[] = {${bytes}};\n")
  string(APPEND table "  {${id}, kBitmap${id}, ${size}},\n")
endforeach()
string(APPEND body "\nconst EmbeddedResource kEmbeddedBitmaps[] = {\n${table}  {0, nullptr, 0}\n};\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
