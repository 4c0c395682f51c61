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
# The page ships the font cut down to the characters the renderer's atlas holds (Latin-1 and
# render/FontAtlas.cpp's kExtraCodepoints), without hinting (the atlas is a distance field):
# about 20 kB instead of 709 kB, the largest part of the content otherwise.
find_program(WEB_FONT_SUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(NOT WEB_FONT_SUBSET)
  message(FATAL_ERROR "web build: pyftsubset is missing (Debian's fonttools); run scripts/deps.sh web")
endif()
file(READ ${CMAKE_SOURCE_DIR}/render/FontAtlas.cpp WEB_FONT_ATLAS_SOURCE)
if(NOT WEB_FONT_ATLAS_SOURCE MATCHES "kExtraCodepoints\\[\\] = {([^}]*)}")
  message(FATAL_ERROR "web build: kExtraCodepoints not found in render/FontAtlas.cpp")
endif()
string(REGEX REPLACE "[ \n]" "" WEB_FONT_EXTRAS "${CMAKE_MATCH_1}")
string(REPLACE "0x" "U+" WEB_FONT_EXTRAS "${WEB_FONT_EXTRAS}")
set(WEB_FONT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${WEB_FONT_SUBSET} ${WEB_FONT_SOURCE} "--unicodes=U+0020-007E,U+00A0-00FF,${WEB_FONT_EXTRAS}"
    --no-hinting --output-file=${WEB_FONT}
  DEPENDS ${WEB_FONT_SOURCE} ${CMAKE_SOURCE_DIR}/render/FontAtlas.cpp
  COMMENT "Cutting the font down to the atlas's characters")
add_custom_target(stackrunner-font DEPENDS ${WEB_FONT})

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
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND WEB_LINK_OPTIONS -sASSERTIONS=1)
else()
  list(APPEND WEB_COMPILE_OPTIONS -O2)
  list(APPEND WEB_LINK_OPTIONS -O2)
endif()

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
# The desktop saves in SQLite (with its log check and folder lock); the web build saves in
# localStorage (WebStoragePrefsBackend). Its analytics outbox is in localStorage too, and
# uploads go through the browser's fetch.
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/prefs/SqlitePrefsBackend.cpp
     ${CMAKE_SOURCE_DIR}/engine/prefs/WalCheck.cpp ${CMAKE_SOURCE_DIR}/engine/prefs/FolderLock.cpp
     ${CMAKE_SOURCE_DIR}/engine/outbox/SqliteEventOutbox.cpp
     ${CMAKE_SOURCE_DIR}/engine/net/CurlHttpTransport.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
stackrunner_precompile(engine)
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app/web/compat)
target_include_directories(engine SYSTEM PUBLIC ${WEB_HOST_INCLUDE})
target_compile_definitions(engine PUBLIC STACKRUNNER_CONTENT_DIR="/content")
target_compile_options(engine PUBLIC ${WEB_COMPILE_OPTIONS})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game STATIC ${GAME_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
stackrunner_precompile(game)
target_link_libraries(game PUBLIC engine)
target_compile_definitions(game PRIVATE STACKRUNNER_VERSION="${PROJECT_VERSION}")

file(GLOB_RECURSE RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/*.cpp)
# Off-screen EGL drawing is for screenshots on the desktop; the page draws on its canvas.
list(REMOVE_ITEM RENDER_SOURCES ${CMAKE_SOURCE_DIR}/render/OffscreenContext.cpp)
add_library(render STATIC ${RENDER_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
stackrunner_precompile(render)
target_link_libraries(render PUBLIC engine)
target_compile_definitions(render PRIVATE STACKRUNNER_FONT_FILE="/fonts/DejaVuSans-Bold.ttf"
  STACKRUNNER_FONT_FALLBACK="/fonts/DejaVuSans-Bold.ttf")

# A replay played in the page (app/web/WebReplay) is played as the command line plays it:
# the headless game and the scenario runner, with the playtest bot a script may call on.
add_library(tools STATIC ${CMAKE_SOURCE_DIR}/tools/HeadlessGame.cpp
  ${CMAKE_SOURCE_DIR}/tools/ScenarioRunner.cpp ${CMAKE_SOURCE_DIR}/tools/PlaytestBot.cpp
  ${CMAKE_SOURCE_DIR}/tools/PlaytestPlanner.cpp)
stackrunner_precompile(tools)
target_link_libraries(tools PUBLIC game engine)

# The page: the game's module next to our own index.html and page.js.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp
  ${CMAKE_SOURCE_DIR}/app/common/*.cpp)
add_executable(stackrunner-web ${WEB_APP_SOURCES})
target_link_libraries(stackrunner-web PRIVATE tools game render engine)
target_link_options(stackrunner-web PRIVATE ${WEB_LINK_OPTIONS})
set_target_properties(stackrunner-web PROPERTIES OUTPUT_NAME stackrunner SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
# Packed content: a changed file re-links (and so re-packs).
file(GLOB_RECURSE WEB_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET stackrunner-web APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT_FILES} ${WEB_FONT})
add_dependencies(stackrunner-web stackrunner-font)
foreach(page_file index.html page.js manifest.webmanifest)
  configure_file(${CMAKE_SOURCE_DIR}/app/web/${page_file} ${WEB_SITE_DIR}/${page_file} COPYONLY)
endforeach()

# The home-screen icons, painted from the game's own icons (app/common/GameIcons) by a small
# program built with the build machine's compiler (app/web/icons/MakeIcons.cpp).
find_program(WEB_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(WEB_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(WEB_ICONS ${WEB_SITE_DIR}/icon-192.png ${WEB_SITE_DIR}/icon-512.png
  ${WEB_SITE_DIR}/icon-maskable-512.png ${WEB_SITE_DIR}/apple-touch-icon.png)
set(WEB_ICON_TOOL ${CMAKE_BINARY_DIR}/host/make-icons)
add_custom_command(OUTPUT ${WEB_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${WEB_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/app/web/icons/MakeIcons.cpp ${CMAKE_SOURCE_DIR}/app/common/GameIcons.cpp
    ${CMAKE_SOURCE_DIR}/render/SpritePainter.cpp -o ${WEB_ICON_TOOL}
  COMMAND ${WEB_ICON_TOOL} ${WEB_SITE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/app/web/icons/MakeIcons.cpp ${CMAKE_SOURCE_DIR}/render/SpritePainter.cpp
    ${CMAKE_SOURCE_DIR}/render/SpritePainter.h ${CMAKE_SOURCE_DIR}/app/common/GameIcons.cpp
    ${CMAKE_SOURCE_DIR}/app/common/GameIcons.h
  COMMENT "Painting the web app's icons")

# The service worker with this build's file list, and the pre-compressed copies
# (app/web/FinishSite.mjs); run whenever any file of the site changes.
add_custom_command(OUTPUT ${WEB_SITE_DIR}/sw.js
  COMMAND ${WEB_NODE} ${CMAKE_SOURCE_DIR}/app/web/FinishSite.mjs ${WEB_SITE_DIR}
  DEPENDS stackrunner-web ${WEB_ICONS} ${CMAKE_SOURCE_DIR}/app/web/FinishSite.mjs
    ${CMAKE_SOURCE_DIR}/app/web/sw.js ${CMAKE_SOURCE_DIR}/app/web/index.html
    ${CMAKE_SOURCE_DIR}/app/web/page.js ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest
  COMMENT "Writing the service worker and the compressed files")
add_custom_target(stackrunner-site ALL DEPENDS ${WEB_SITE_DIR}/sw.js)
