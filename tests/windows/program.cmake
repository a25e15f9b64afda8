# The real orvexa.exe under Wine, which has no WebView2 runtime.
if(TARGET orvexa)
  orvexa_test_suite(program_win_tests ${CMAKE_CURRENT_LIST_DIR}/program_win_test.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/program_run_win.cpp)
  add_dependencies(program_win_tests orvexa)
  # On an English, a Simplified Chinese and a German Windows: Wine takes its UI language from
  # LC_ALL, and the test is told which language the box must speak.
  set_tests_properties(program_win_tests PROPERTIES ENVIRONMENT ORVEXA_TEST_UI_LANGUAGE=en)
  foreach(locale zh_CN de_DE)
    string(REPLACE "_" "-" language ${locale})
    string(REGEX REPLACE "-DE$" "" language ${language})
    add_test(NAME program_win_tests_${locale} COMMAND program_win_tests)
    set_tests_properties(program_win_tests_${locale} PROPERTIES TIMEOUT 600
      ENVIRONMENT "LC_ALL=${locale}.UTF-8;ORVEXA_TEST_UI_LANGUAGE=${language}")
  endforeach()
endif()
