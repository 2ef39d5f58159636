# The browser build (emscripten): the same app and engine, linked to a page's script and module.
#
# The libraries come from WAGON_WEB_PREFIX (scripts/web.sh builds them there from Debian's source
# packages). They stand in for the desktop's pkg-config targets under the same names, so the
# engine's modules link the same way on both. What the page loads goes to the build folder:
# wagonwise.js, wagonwise.wasm and wagonwise.data (the content, with the text font, as files).

set(WAGON_WEB_PREFIX "" CACHE PATH "Where the browser build's libraries are installed")
if(NOT WAGON_WEB_PREFIX OR NOT EXISTS "${WAGON_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WAGON_WEB_PREFIX does not hold the browser's libraries: bash scripts/web.sh build")
endif()
set(_p "${WAGON_WEB_PREFIX}")

# What the browser's C++ library lacks of the standard's headers (web/compat).
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")

# C++ exceptions are caught (the content's parsers report bad input by them).
add_compile_options(-fexceptions)
# This compiler still takes coroutines by their old names (what web/compat gives) and says so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include/json")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include;${_p}/include/SDL2"
  INTERFACE_LINK_LIBRARIES
    "${_p}/lib/libSDL2_image.a;${_p}/lib/libSDL2_ttf.a;${_p}/lib/libfreetype.a;${_p}/lib/libSDL2.a")

add_library(PkgConfig::VORBISFILE INTERFACE IMPORTED)
set_target_properties(PkgConfig::VORBISFILE PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include"
  INTERFACE_LINK_LIBRARIES "${_p}/lib/libvorbisfile.a;${_p}/lib/libvorbis.a;${_p}/lib/libogg.a")

# The app's link: its files, the browser's persistent storage, and the page's hooks.
function(wagon_web_link target)
  # The text font is not in the content folder on the desktop (Debian's fonts-sil-andika has it);
  # the browser has no such folder, so it travels in the package, where the app looks first.
  set(fonts /usr/share/fonts/truetype/andika)
  set(files "${CMAKE_SOURCE_DIR}/content@/content")
  foreach(style Regular Bold)
    list(APPEND files "${fonts}/Andika-${style}.ttf@/content/fonts/Andika-${style}.ttf")
  endforeach()
  set(preload "")
  foreach(f ${files})
    list(APPEND preload "SHELL:--preload-file ${f}")
  endforeach()
  target_link_options(${target} PRIVATE
    ${preload}
    "SHELL:--exclude-file *.stamp"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=64MB"
    "SHELL:-s MAXIMUM_MEMORY=1GB"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=FS,ENV,callMain,ccall,UTF8ToString"
    "SHELL:-s INVOKE_RUN=0"
    # SDL's sound and window code calls these helpers of emscripten's own JavaScript (their
    # names start with a "$", which a build tool's command line would eat: they are in a file).
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_js_helpers.json"
    -lidbfs.js)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
