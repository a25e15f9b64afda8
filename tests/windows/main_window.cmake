# The program's window alone under Wine's display, at 96 and at 144 DPI (Wine's LogPixels).
if(TARGET orvexa_host_win)
  orvexa_test_suite(main_window_win_tests ${CMAKE_CURRENT_LIST_DIR}/main_window_win_test.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/win_window_state_win_test.cpp)
  target_link_libraries(main_window_win_tests PRIVATE orvexa_host_win orvexa_shell)
  add_test(NAME main_window_win_tests_144_dpi
           COMMAND ${PROJECT_SOURCE_DIR}/tools/windows/at_wine_dpi.sh 144
                   $<TARGET_FILE:main_window_win_tests>)
  # The DPI is the Wine prefix's own setting, so nothing else may run meanwhile.
  set_tests_properties(main_window_win_tests_144_dpi PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
endif()
