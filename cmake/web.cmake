# SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
# SPDX-License-Identifier: MIT
# The browser build: the same game compiled to WebAssembly with emscripten's toolchain
# (emcmake cmake -DOXTAVEL_WEB_LIBS=PREFIX). The page is its own device (src/backends/web/): no
# SDL is linked. libmodplug, for the music, comes from PREFIX, where tools/web-libs.sh built it;
# the page is dist/web/. See ./web.
#
# The build tree gets the page as it is developed (oxtavel.js, .wasm and the page's files
# under their plain names); the target oxtavel_site then assembles the deployable folder
# OXTAVEL_WEB_SITE from it (tools/web-site.py: versioned names, compressed copies, the offline
# worker) and a zip of it beside that folder.

set(OXTAVEL_WEB_LIBS "" CACHE PATH "Prefix holding libmodplug built for WebAssembly")
set(OXTAVEL_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the deployable page is assembled")
foreach(lib modplug)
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

# libmodplug for the page's sound output, under the name the desktop's package gives it.
add_library(oxtavel_modplug INTERFACE IMPORTED)
set_target_properties(oxtavel_modplug PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${OXTAVEL_WEB_LIBS}/include"
  INTERFACE_LINK_LIBRARIES "${OXTAVEL_WEB_LIBS}/lib/libmodplug.a")

# Nothing to test, benchmark, fuzz or install in the browser.
set(OXTAVEL_TESTS OFF)
set(OXTAVEL_BENCH OFF)
set(OXTAVEL_FUZZ OFF)
set(OXTAVEL_SANITIZE OFF)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Called once the game's targets exist: the executable becomes oxtavel.js and .wasm beside
# the page.
function(oxtavel_web_page)
  set(page ${CMAKE_SOURCE_DIR}/dist/web)
  set(link_options
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
    # Every function of src/backends/web/page_api.h that the page calls.
    "-sEXPORTED_FUNCTIONS=['_main','_oxtavel_state','_oxtavel_button','_oxtavel_hidden','_oxtavel_step','_oxtavel_key_help','_oxtavel_key','_oxtavel_mouse','_oxtavel_touch','_oxtavel_focus','_oxtavel_visible','_oxtavel_pad','_oxtavel_sound_render','_oxtavel_cancel_binding']"
    -lidbfs.js
    "SHELL:--pre-js \"${page}/pre.js\""
    # The player's input for the page's back end.
    "SHELL:--pre-js \"${page}/input.js\""
    # The page's sound output under Web Audio.
    "SHELL:--pre-js \"${page}/sound.js\""
    )

  # The sounds and music are in the code (src/backends/web/page_files.h): no data file to fetch
  # and unpack before the game may start.
  file(GLOB page_sounds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Sounds/* ${CMAKE_SOURCE_DIR}/assets/Musics/*)
  set(page_files_cpp ${CMAKE_BINARY_DIR}/generated/page_files_data.cpp)
  add_custom_command(
    OUTPUT ${page_files_cpp}
    COMMAND ${CMAKE_COMMAND} -DOUT=${page_files_cpp} -DASSETS=${CMAKE_SOURCE_DIR}/assets "-DDIRS=Sounds\;Musics"
            -P ${CMAKE_SOURCE_DIR}/tools/embed_files.cmake
    DEPENDS ${page_sounds} ${CMAKE_SOURCE_DIR}/tools/embed_files.cmake
    COMMENT "Embedding the page's sounds and music")
  target_sources(oxtavel_platform PRIVATE ${page_files_cpp})

  set_target_properties(oxtavel PROPERTIES SUFFIX ".js")
  target_link_options(oxtavel PRIVATE ${link_options})
  set_property(TARGET oxtavel APPEND PROPERTY LINK_DEPENDS ${page}/pre.js ${page}/input.js ${page}/sound.js)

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
