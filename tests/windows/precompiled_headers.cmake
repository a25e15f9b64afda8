# The Windows test programs share one precompiled header of GoogleTest, the JSON library and the
# standard headers they use; windows.h stays out of it, as the portable tests never read it.
# Its owner is a small library of its own, so no test program waits for another to be built.
# -Winvalid-pch makes a header the compiler could not use an error. Left out: resources_tests,
# compiled with UNICODE, which the header was not; the simulated runtime and the scripted
# runtime's tests, where GCC 12 then reports a false out-of-bounds copy of an empty wide string.
add_library(orvexa_test_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_headers.cpp)
target_link_libraries(orvexa_test_headers PRIVATE orvexa_platform nlohmann_json::nlohmann_json
                                                  GTest::gtest)
target_precompile_headers(orvexa_test_headers PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>
                          <algorithm> <filesystem> <fstream> <functional> <map> <memory>
                          <optional> <sstream> <string> <string_view> <utility> <vector>)
target_compile_options(orvexa_test_headers PRIVATE -Winvalid-pch)

function(orvexa_windows_precompiled_headers)
  foreach(program query_tests platform_tests integration_tests host_tests main_window_win_tests
                  program_win_tests webview_glue_win_tests installer_win_tests)
    if(TARGET ${program})
      target_precompile_headers(${program} REUSE_FROM orvexa_test_headers)
      target_compile_options(${program} PRIVATE -Winvalid-pch)
    endif()
  endforeach()
endfunction()
# The test programs are defined in this folder's other files, after this one.
cmake_language(DEFER CALL orvexa_windows_precompiled_headers)
