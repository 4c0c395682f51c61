# Precompiled headers: the libraries every module's files read (the JSON library above all,
# about a second of parsing in each file that sees it) are parsed once per target instead of
# once per file. STACKRUNNER_PCH=OFF builds without them, which is how to check that a file
# includes what it uses.
option(STACKRUNNER_PCH "Precompile the heavy library headers of each target" ON)

set(STACKRUNNER_PCH_HEADERS
  <algorithm> <any> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# stackrunner_precompile(TARGET [HEADER ...]): TARGET's files start from the common headers
# and the extra ones given.
function(stackrunner_precompile target)
  if(STACKRUNNER_PCH)
    target_precompile_headers(${target} PRIVATE ${STACKRUNNER_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# ccache caches a file built over a precompiled header only when told to take the header's
# macros and time stamps as they are, and (clang) when the header holds no time stamp of its
# own. The header holds library headers only, and ccache hashes the precompiled file itself.
if(STACKRUNNER_PCH)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()
