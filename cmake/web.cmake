# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The browser build: the same game compiled to WebAssembly with emscripten's toolchain
# (emcmake cmake -DOXTAVEL_WEB_LIBS=PREFIX). SDL2, SDL2_mixer and libmodplug come from PREFIX,
# where tools/web-libs.sh built them; the page is dist/web/index.html. See ./web.

set(OXTAVEL_WEB_LIBS "" CACHE PATH "Prefix holding SDL2, SDL2_mixer and libmodplug built for WebAssembly")
foreach(lib SDL2 SDL2_mixer modplug)
  if(NOT EXISTS "${OXTAVEL_WEB_LIBS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in OXTAVEL_WEB_LIBS='${OXTAVEL_WEB_LIBS}': build it with tools/web-libs.sh")
  endif()
endforeach()

# The same target names as the desktop's packages give, so the rest of the project links alike.
add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${OXTAVEL_WEB_LIBS}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${OXTAVEL_WEB_LIBS}/lib/libSDL2.a")
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
  INTERFACE_LINK_LIBRARIES "${OXTAVEL_WEB_LIBS}/lib/libSDL2_mixer.a;${OXTAVEL_WEB_LIBS}/lib/libmodplug.a;SDL2::SDL2")
# Only the replay script's PNG writer uses SDL2_image, and the browser build leaves it out.
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)

# Nothing to test, benchmark, fuzz or install in the browser.
set(OXTAVEL_TESTS OFF)
set(OXTAVEL_BENCH OFF)
set(OXTAVEL_FUZZ OFF)
set(OXTAVEL_SANITIZE OFF)

# Called once the game's targets exist: the executable becomes oxtavel.js, .wasm and .data beside
# the page.
function(oxtavel_web_page)
  set(page ${CMAKE_SOURCE_DIR}/dist/web)
  set_target_properties(oxtavel PROPERTIES SUFFIX ".js")
  target_link_options(oxtavel PRIVATE
    # The message loop blocks in GetMessage as on the desktop; asyncify lets it wait for the browser.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    # SDL 2.26's audio calls back through dynCall.
    -sDYNCALLS=1 "-sEXPORTED_RUNTIME_METHODS=['dynCall','ccall','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_oxtavel_state','_oxtavel_button','_oxtavel_hidden']"
    -lidbfs.js
    "SHELL:--pre-js \"${page}/pre.js\""
    "SHELL:--preload-file \"${CMAKE_SOURCE_DIR}/assets/Sounds@/Sounds\""
    "SHELL:--preload-file \"${CMAKE_SOURCE_DIR}/assets/Musics@/Musics\"")
  set_property(TARGET oxtavel APPEND PROPERTY LINK_DEPENDS ${page}/pre.js)
  # The page is copied whenever it changes, not only when the game is linked again.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${page}/index.html ${CMAKE_BINARY_DIR}/index.html
    DEPENDS ${page}/index.html)
  add_custom_target(oxtavel_page DEPENDS ${CMAKE_BINARY_DIR}/index.html)
  add_dependencies(oxtavel oxtavel_page)
endfunction()
cmake_language(DEFER CALL oxtavel_web_page)
