# The Windows backend's web-view glue, tested against doubles of the WebView2 SDK's interfaces:
# Wine has no WebView2 runtime.
if(TARGET orvexa_host_win)
  orvexa_test_suite(webview_glue_win_tests
    ${CMAKE_CURRENT_LIST_DIR}/webview2_doubles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview2_doubles_resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview2_doubles_webview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview_glue_pages_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview_glue_messages_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview_glue_navigation_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview_glue_settings_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview_glue_process_failure_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webview_glue_creation_retry_win_test.cpp)
  target_link_libraries(webview_glue_win_tests PRIVATE orvexa_host_win orvexa_shell)
endif()
