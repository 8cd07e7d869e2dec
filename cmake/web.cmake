# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The browser build: the same game compiled to WebAssembly with emscripten's toolchain
# (emcmake cmake -DOXTAVEL_WEB_LIBS=PREFIX). SDL2, SDL2_mixer and libmodplug come from PREFIX,
# where tools/web-libs.sh built them; the page is dist/web/. See ./web.
#
# The build tree gets the page as it is developed (oxtavel.js, .wasm, .data and the page's files
# under their plain names); the target oxtavel_site then assembles the deployable folder
# OXTAVEL_WEB_SITE from it (tools/web-site.py: versioned names, compressed copies, the offline
# worker) and a zip of it beside that folder.

set(OXTAVEL_WEB_LIBS "" CACHE PATH "Prefix holding SDL2, SDL2_mixer and libmodplug built for WebAssembly")
set(OXTAVEL_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the deployable page is assembled")
foreach(lib SDL2 SDL2_mixer modplug)
  if(NOT EXISTS "${OXTAVEL_WEB_LIBS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in OXTAVEL_WEB_LIBS='${OXTAVEL_WEB_LIBS}': build it with tools/web-libs.sh")
  endif()
endforeach()

# Small code for a page fetched over a phone network: -Oz when compiling and when linking (the
# link's wasm-opt), and no path of this machine in the code (__FILE__ and the like).
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

# emscripten's toolchain makes its own folder the install prefix, which would end up in the code
# as the desktop's data folder: the page installs nothing, so the usual prefix stands in.
set(CMAKE_INSTALL_PREFIX /usr)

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

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Called once the game's targets exist: the executable becomes oxtavel.js, .wasm and .data beside
# the page.
function(oxtavel_web_page)
  set(page ${CMAKE_SOURCE_DIR}/dist/web)
  set(link_options
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    # SDL 2.26's audio calls back through dynCall.
    -sDYNCALLS=1 "-sEXPORTED_RUNTIME_METHODS=['dynCall','ccall','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_oxtavel_state','_oxtavel_button','_oxtavel_hidden','_oxtavel_step','_oxtavel_key_help','_oxtavel_cancel_binding']"
    -lidbfs.js
    "SHELL:--pre-js \"${page}/pre.js\""
    "SHELL:--preload-file \"${CMAKE_SOURCE_DIR}/assets/Sounds@/Sounds\""
    "SHELL:--preload-file \"${CMAKE_SOURCE_DIR}/assets/Musics@/Musics\""
    )

  set_target_properties(oxtavel PROPERTIES SUFFIX ".js")
  target_link_options(oxtavel PRIVATE ${link_options})
  set_property(TARGET oxtavel APPEND PROPERTY LINK_DEPENDS ${page}/pre.js)

  # The page's files are copied whenever they change, not only when the game is linked again.
  set(page_files index.html loading.js loading.css manifest.webmanifest)
  file(GLOB icons ${CMAKE_SOURCE_DIR}/assets/Web/*.png)
  set(copied)
  foreach(f ${page_files})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${page}/${f} ${CMAKE_BINARY_DIR}/${f}
      DEPENDS ${page}/${f})
    list(APPEND copied ${CMAKE_BINARY_DIR}/${f})
  endforeach()
  foreach(icon ${icons})
    get_filename_component(name ${icon} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${CMAKE_BINARY_DIR}/${name}
      DEPENDS ${icon})
    list(APPEND copied ${CMAKE_BINARY_DIR}/${name})
  endforeach()
  add_custom_target(oxtavel_page DEPENDS ${copied})
  add_dependencies(oxtavel oxtavel_page)

  # The deployable folder and its zip, assembled anew on every build (a second or two).
  get_filename_component(site_parent ${OXTAVEL_WEB_SITE} DIRECTORY)
  add_custom_target(oxtavel_site ALL
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web-site.py
            --build ${CMAKE_BINARY_DIR} --page ${page} --icons ${CMAKE_SOURCE_DIR}/assets/Web
            --out ${OXTAVEL_WEB_SITE}
            --zip ${site_parent}/pocketoxtavel-web-${PROJECT_VERSION}.zip
            --version ${PROJECT_VERSION}
            --forbid ${CMAKE_SOURCE_DIR} --forbid ${CMAKE_BINARY_DIR} --forbid ${OXTAVEL_WEB_LIBS}
    DEPENDS oxtavel
    COMMENT "Assembling the site folder ${OXTAVEL_WEB_SITE}"
    VERBATIM)
  add_dependencies(oxtavel_site oxtavel oxtavel_page)
endfunction()
cmake_language(DEFER CALL oxtavel_web_page)
