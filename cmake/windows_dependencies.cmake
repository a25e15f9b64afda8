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
# its headers system headers for the tests that include them.
get_directory_property(orvexa_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${ORVEXA_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${orvexa_compile_options}")
