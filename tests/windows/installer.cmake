# The installer's checks that need Windows' own view: its Start-menu entry through the shell's
# link reader, and its question about the WebView2 runtime. packaging/windows/CMakeLists.txt
# registers the test (tests/windows/installer_test.sh), which runs them in a Wine prefix of its
# own around a real install.
add_executable(installer_win_tests ${CMAKE_CURRENT_LIST_DIR}/installer_win_test.cpp)
target_link_libraries(installer_win_tests PRIVATE orvexa_platform GTest::gtest GTest::gtest_main
                                                  ole32 shell32 uuid)
