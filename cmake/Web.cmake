# The browser build (emcmake, see scripts/build-web.sh): the libraries come from the prefix that
# scripts/web/deps.sh builds, the game becomes a page and the simulator a script for node.

set(MANEKEN_WEB_PREFIX "" CACHE PATH "Prefix with the WebAssembly builds of SDL2, SDL2_ttf, SDL2_image, freetype and Box2D")
if(NOT MANEKEN_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DMANEKEN_WEB_PREFIX (scripts/build-web.sh sets it)")
endif()
set(MANEKEN_TESTS OFF CACHE BOOL "" FORCE)
set(MANEKEN_BENCH OFF CACHE BOOL "" FORCE)

# exceptions: the engine reports bad files with them; JS-based ones keep main's objects alive
# under the browser's main loop, where wasm ones do not.
add_compile_options(-fexceptions)
# This clang takes coroutines only through libc++ 13's <experimental/coroutine> and warns on it.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(maneken_web_library name)
  find_library(MANEKEN_WEB_${name} NAMES ${ARGN} PATHS ${MANEKEN_WEB_PREFIX}/lib NO_DEFAULT_PATH REQUIRED
               NO_CMAKE_FIND_ROOT_PATH)
endfunction()
maneken_web_library(SDL2 SDL2)
maneken_web_library(SDL2_TTF SDL2_ttf)
maneken_web_library(SDL2_IMAGE SDL2_image)
maneken_web_library(FREETYPE freetype)
maneken_web_library(BOX2D box2d)

# The same target names the desktop build gets from pkg-config and the packages' CMake files.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${MANEKEN_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${MANEKEN_WEB_SDL2_TTF} ${MANEKEN_WEB_SDL2_IMAGE} ${MANEKEN_WEB_FREETYPE} ${MANEKEN_WEB_SDL2})
add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE ${MANEKEN_WEB_PREFIX}/include)
target_link_libraries(box2d::box2d INTERFACE ${MANEKEN_WEB_BOX2D})
# Header-only, from the Debian package; a copy in the prefix keeps the machine's /usr/include
# out of the wasm build (and the compiler cache finds the same path from every build folder).
find_path(MANEKEN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${MANEKEN_JSON_INCLUDE}/nlohmann DESTINATION ${MANEKEN_WEB_PREFIX}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${MANEKEN_WEB_PREFIX}/include)
add_library(Threads::Threads INTERFACE IMPORTED)

# Called once the targets exist.
function(maneken_web_targets)
  set(common -sALLOW_MEMORY_GROWTH=1)
  target_link_options(maneken-sim PRIVATE ${common} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)

  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(maneken PRIVATE ${common} -lidbfs.js -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/cmake/WebLibrary.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['maneken_web_helpers']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/levels@/share/maneken/levels"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/locale@/share/maneken/locale"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/achievements.json@/share/maneken/achievements.json"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")

  # The page around the game: copied beside maneken.js.
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set_target_properties(maneken PROPERTIES LINK_DEPENDS "${CMAKE_SOURCE_DIR}/data;${page}")
  add_custom_command(TARGET maneken POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${page} $<TARGET_FILE_DIR:maneken>
    COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:maneken> -P ${CMAKE_SOURCE_DIR}/cmake/WebStamp.cmake)
endfunction()
