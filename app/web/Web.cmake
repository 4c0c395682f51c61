# The web build: the game compiled with Debian's emscripten to WebAssembly, drawn with
# WebGL2, sound through emscripten's OpenAL (WebAudio), saves in localStorage.
#
#   cmake --preset web && cmake --build --preset web     (or scripts/build-web)
#
# Included by the top-level CMakeLists.txt when the emscripten toolchain is in use, in place
# of the desktop targets. The page is written to build/web/site/: index.html and page.js
# (app/web), stackrunner.js, stackrunner.wasm, and stackrunner.data (content/ and the
# interface font, packed with --preload-file and mounted at /content and /fonts).
#
# Only emscripten's prebuilt system libraries are used (Debian freezes its cache, and ports
# would download): no -sUSE_SDL2 and the like. Exceptions are emscripten's JavaScript-based
# ones (-fexceptions), the variant Debian ships prebuilt; the content loaders catch the JSON
# library's parse errors.

# Header-only libraries come from Debian's /usr/include; the whole of /usr/include cannot
# be added (its C library headers are not emscripten's), so each is linked in on its own.
set(WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WEB_HOST_INCLUDE})
foreach(library glm nlohmann stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "web build: /usr/include/${library} is missing; run scripts/deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${library} ${WEB_HOST_INCLUDE}/${library} SYMBOLIC)
endforeach()

set(WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${WEB_FONT_SOURCE})
  message(FATAL_ERROR "web build: ${WEB_FONT_SOURCE} is missing; run scripts/deps.sh")
endif()

# Debian's emscripten has libc++ 13: app/web/compat supplies <coroutine>, std::bit_cast and
# the floating-point to_chars/from_chars that the C++20 code here expects.
set(WEB_COMPILE_OPTIONS -fexceptions
  "SHELL:-include ${CMAKE_SOURCE_DIR}/app/web/compat/Cxx20Compat.h"
  # clang 14 runs the coroutines through the experimental traits and says so each time.
  -Wno-deprecated-experimental-coroutine)
set(WEB_LINK_OPTIONS
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${WEB_FONT_SOURCE}@/fonts/DejaVuSans-Bold.ttf")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND WEB_LINK_OPTIONS -sASSERTIONS=1)
else()
  list(APPEND WEB_COMPILE_OPTIONS -O2)
  list(APPEND WEB_LINK_OPTIONS -O2)
endif()

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
# The desktop saves in SQLite; the web build saves in localStorage (WebStoragePrefsBackend).
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/prefs/SqlitePrefsBackend.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app/web/compat)
target_include_directories(engine SYSTEM PUBLIC ${WEB_HOST_INCLUDE})
target_compile_definitions(engine PUBLIC STACKRUNNER_CONTENT_DIR="/content")
target_compile_options(engine PUBLIC ${WEB_COMPILE_OPTIONS})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game STATIC ${GAME_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(game PUBLIC engine)

file(GLOB_RECURSE RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/*.cpp)
# Off-screen EGL drawing is for screenshots on the desktop; the page draws on its canvas.
list(REMOVE_ITEM RENDER_SOURCES ${CMAKE_SOURCE_DIR}/render/OffscreenContext.cpp)
add_library(render STATIC ${RENDER_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(render PUBLIC engine)
target_compile_definitions(render PRIVATE STACKRUNNER_FONT_FILE="/fonts/DejaVuSans-Bold.ttf"
  STACKRUNNER_FONT_FALLBACK="/fonts/DejaVuSans-Bold.ttf")

# The page: the game's module next to our own index.html and page.js.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp
  ${CMAKE_SOURCE_DIR}/app/common/*.cpp)
add_executable(stackrunner-web ${WEB_APP_SOURCES})
target_link_libraries(stackrunner-web PRIVATE game render engine)
target_link_options(stackrunner-web PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(stackrunner-web PROPERTIES OUTPUT_NAME stackrunner SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
# Packed content: a changed file re-links (and so re-packs).
file(GLOB_RECURSE WEB_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET stackrunner-web APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT_FILES})
foreach(page_file index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/app/web/${page_file} ${WEB_SITE_DIR}/${page_file} COPYONLY)
endforeach()
