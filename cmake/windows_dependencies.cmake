# Libraries for the Windows cross build. The host's packages hold Linux builds, so GoogleTest is
# built here from the sources Debian ships, and the header-only JSON library is used through a
# copy of its headers: adding the host's /usr/include would hide the Windows C headers.

find_path(ORVEXA_HOST_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_include_dir ${CMAKE_BINARY_DIR}/third_party/nlohmann_json/include)
file(COPY ${ORVEXA_HOST_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${json_include_dir})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${json_include_dir}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${json_include_dir})

set(ORVEXA_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")
if(NOT EXISTS ${ORVEXA_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources are missing at ${ORVEXA_GOOGLETEST_SOURCE_DIR}: "
                      "install Debian's googletest package (make setup).")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
# GoogleTest keeps its own warning flags; ours (with -Werror) are for our code only. SYSTEM makes
# its headers system headers for the tests that include them. Like the tests' own code it is
# optimised for debugging, with line tables.
get_directory_property(orvexa_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "-Og;-g1")
add_subdirectory(${ORVEXA_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${orvexa_compile_options}")

# Fetched into the build tree by tools/windows/fetch_sdks.sh (make setup): the WebView2 SDK and
# brotli's C sources.
set(ORVEXA_WINDOWS_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third_party CACHE PATH
    "Where tools/windows/fetch_sdks.sh put the WebView2 SDK and the brotli sources")
set(third_party ${ORVEXA_WINDOWS_THIRD_PARTY_DIR})

# brotli's decoder, for the embedded page files. Built from its own sources with its own
# warnings: they are not ours to fix.
set(brotli_source_dir ${third_party}/brotli/package/brotli/c)
if(NOT EXISTS ${brotli_source_dir}/dec/decode.c)
  message(FATAL_ERROR "brotli's sources are missing at ${brotli_source_dir}: "
                      "run tools/windows/fetch_sdks.sh ${CMAKE_BINARY_DIR} (make setup does).")
endif()
enable_language(C)
file(GLOB brotli_decoder_sources ${brotli_source_dir}/common/*.c ${brotli_source_dir}/dec/*.c)
add_library(orvexa_brotli_decoder STATIC ${brotli_decoder_sources})
set_target_properties(orvexa_brotli_decoder PROPERTIES COMPILE_OPTIONS "")
target_include_directories(orvexa_brotli_decoder SYSTEM PUBLIC ${brotli_source_dir}/include)

# The WebView2 SDK: its header, and the x64 loader that goes beside the program. Debian's
# mingw-w64 names the header that WebView2.h includes as EventToken.h in lower case; a one-line
# header in the build tree forwards to it.
file(READ ${third_party}/webview2/version.txt ORVEXA_WEBVIEW2_VERSION)
string(STRIP "${ORVEXA_WEBVIEW2_VERSION}" ORVEXA_WEBVIEW2_VERSION)
set(webview2_native_dir
    ${third_party}/webview2/packages/microsoft.web.webview2/${ORVEXA_WEBVIEW2_VERSION}/build/native)
if(NOT EXISTS ${webview2_native_dir}/include/WebView2.h)
  message(FATAL_ERROR "The WebView2 SDK is missing at ${webview2_native_dir}: "
                      "run tools/windows/fetch_sdks.sh ${CMAKE_BINARY_DIR} (make setup does).")
endif()
set(webview2_forward_dir ${CMAKE_BINARY_DIR}/generated/webview2_forward)
file(CONFIGURE OUTPUT ${webview2_forward_dir}/EventToken.h CONTENT "#include <eventtoken.h>\n")
add_library(orvexa_webview2_sdk INTERFACE)
target_include_directories(orvexa_webview2_sdk SYSTEM INTERFACE ${webview2_forward_dir}
                                                                ${webview2_native_dir}/include)
# The runtime version this SDK targets, which the environment's options report as the oldest
# compatible one (the SDK's own options class holds it, but needs WRL, which mingw-w64 lacks).
file(STRINGS ${webview2_native_dir}/include/WebView2EnvironmentOptions.h target_version_line
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
string(REGEX MATCH "L\"[0-9.]+\"" webview2_target_version "${target_version_line}")
if(NOT webview2_target_version)
  message(FATAL_ERROR "No CORE_WEBVIEW_TARGET_PRODUCT_VERSION in the WebView2 SDK's headers")
endif()
target_compile_definitions(orvexa_webview2_sdk INTERFACE
                           ORVEXA_WEBVIEW2_TARGET_VERSION=${webview2_target_version})
set(ORVEXA_WEBVIEW2_LOADER_DLL ${webview2_native_dir}/x64/WebView2Loader.dll)
file(COPY ${ORVEXA_WEBVIEW2_LOADER_DLL} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# The build-time generators (page packer, icon decoder) run on this machine, so they come from
# the Linux build.
set(ORVEXA_HOST_TOOLS_DIR ${PROJECT_SOURCE_DIR}/build/bin CACHE PATH
    "The Linux build's bin folder with orvexa-pack-page-assets and orvexa-decode-window-icon")
foreach(tool orvexa-pack-page-assets orvexa-decode-window-icon)
  if(NOT EXISTS ${ORVEXA_HOST_TOOLS_DIR}/${tool})
    message(FATAL_ERROR "${ORVEXA_HOST_TOOLS_DIR}/${tool} is missing: build the Linux program "
                        "first (make build), or point ORVEXA_HOST_TOOLS_DIR at its bin folder.")
  endif()
endforeach()
