# orvexa.exe's resources and PE header, read back from the built program beside the test.
orvexa_test_suite(resources_tests ${CMAKE_CURRENT_SOURCE_DIR}/resources_win_test.cpp)
target_link_libraries(resources_tests PRIVATE orvexa_shell version)
# UNICODE makes the RT_* resource types wide, as the wide resource functions take them.
target_compile_definitions(resources_tests PRIVATE UNICODE _UNICODE
                           ORVEXA_ICON_FILE="${PROJECT_SOURCE_DIR}/icons/icon.ico")
if(TARGET orvexa)
  add_dependencies(resources_tests orvexa)
endif()
