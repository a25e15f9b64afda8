# The test programs share one precompiled header of GoogleTest, the JSON library and the standard
# headers they use; system headers (windows.h, GTK) stay out of it, as the portable tests never
# read them. Its owner is a small library of its own, so no test program waits for another to be
# built. -Winvalid-pch makes a header the compiler could not use an error.
# Left out on Windows: resources_tests, compiled with UNICODE, which the header was not; the
# simulated runtime and the scripted runtime's tests, where GCC 12 then reports a false
# out-of-bounds copy of an empty wide string. Left out on Linux: the benchmark's tests, which
# keep the build's own optimisation (a header compiled for one level does not serve another).
add_library(orvexa_test_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_headers.cpp)
target_link_libraries(orvexa_test_headers PRIVATE orvexa_platform nlohmann_json::nlohmann_json
                                                  GTest::gtest)
target_precompile_headers(orvexa_test_headers PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>
                          <algorithm> <filesystem> <fstream> <functional> <map> <memory>
                          <optional> <sstream> <string> <string_view> <utility> <vector>)
# On Linux every user of the header compiles with -pthread, as GTK's flags make the GTK tests do:
# the header records whether _REENTRANT was defined, and is refused where that differs.
if(WIN32)
  set(test_header_options -Winvalid-pch)
else()
  set(test_header_options -Winvalid-pch -pthread)
endif()
target_compile_options(orvexa_test_headers PRIVATE ${test_header_options})

function(orvexa_shared_precompiled_headers)
  foreach(program query_tests platform_tests integration_tests host_tests shell_tests
                  host_gtk_tests e2e_tests main_window_win_tests program_win_tests
                  webview_glue_win_tests installer_win_tests)
    # A suite with a development twin compiles once, into its object library.
    if(TARGET ${program}_objects)
      set(program ${program}_objects)
    endif()
    if(TARGET ${program})
      target_precompile_headers(${program} REUSE_FROM orvexa_test_headers)
      target_compile_options(${program} PRIVATE ${test_header_options})
    endif()
  endforeach()
endfunction()
# The test programs are defined after this file, here and in the folders below.
cmake_language(DEFER CALL orvexa_shared_precompiled_headers)
