# The real orvexa.exe under Wine, which has no WebView2 runtime.
if(TARGET orvexa)
  orvexa_test_suite(program_win_tests ${CMAKE_CURRENT_LIST_DIR}/program_win_test.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/program_run_win.cpp)
  add_dependencies(program_win_tests orvexa)
endif()
