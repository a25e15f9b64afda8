# The installer's checks that need Windows' own view: its Start-menu entry through the shell's
# link reader, its questions, its pages in the user's language, and installing and uninstalling
# over a running program. packaging/windows/CMakeLists.txt registers the test
# (tests/windows/installer_test.sh), which runs them in a Wine prefix of its own around real
# installs.
add_executable(installer_win_tests ${CMAKE_CURRENT_LIST_DIR}/installer_win_test.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/installer_running_win_test.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/installer_run_win.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/program_run_win.cpp)
target_link_libraries(installer_win_tests PRIVATE orvexa_platform GTest::gtest GTest::gtest_main
                                                  ole32 shell32 uuid advapi32 gdi32
                                                  nlohmann_json::nlohmann_json)
