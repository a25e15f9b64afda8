# The real orvexa.exe under Wine with a simulated WebView2 runtime: a test build of
# WebView2Loader.dll (runtime_sim/), made from the SDK's own header, in a folder of its own with a
# copy of the program, which loads the loader from its own folder. Nothing of it ships.
if(TARGET orvexa AND TARGET orvexa_webview2_sdk)
  set(runtime_sim_dir ${CMAKE_BINARY_DIR}/runtime-sim)
  file(GLOB runtime_sim_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/runtime_sim/*.cpp)
  add_library(orvexa_runtime_sim SHARED ${runtime_sim_sources}
                                        ${CMAKE_CURRENT_LIST_DIR}/runtime_sim/WebView2Loader.def)
  set_target_properties(orvexa_runtime_sim PROPERTIES
    OUTPUT_NAME WebView2Loader
    PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${runtime_sim_dir}
    LIBRARY_OUTPUT_DIRECTORY ${runtime_sim_dir}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/runtime-sim-lib)
  target_link_libraries(orvexa_runtime_sim PRIVATE orvexa_webview2_sdk nlohmann_json::nlohmann_json
                                                   ole32 user32 uuid)
  # No DLL of the compiler's beside it.
  target_link_options(orvexa_runtime_sim PRIVATE -static-libgcc -static-libstdc++ -static)

  # A stand-in of iphlpapi.dll's change notifications beside the program (network_sim/): Wine's
  # own registers them and never calls back. A run loads it in place of Wine's only while the
  # test sets Wine's DLL override for orvexa.exe (native, then builtin).
  add_library(orvexa_network_sim SHARED ${CMAKE_CURRENT_LIST_DIR}/network_sim/network_notifications.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/runtime_sim/event_log.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/network_sim/iphlpapi.def)
  set_target_properties(orvexa_network_sim PROPERTIES
    OUTPUT_NAME iphlpapi
    PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${runtime_sim_dir}
    LIBRARY_OUTPUT_DIRECTORY ${runtime_sim_dir}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/network-sim-lib)
  target_include_directories(orvexa_network_sim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/runtime_sim)
  target_link_libraries(orvexa_network_sim PRIVATE nlohmann_json::nlohmann_json user32)
  target_link_options(orvexa_network_sim PRIVATE -static-libgcc -static-libstdc++ -static)

  # The program as built, copied beside the simulated loader whenever it is built again.
  add_custom_command(OUTPUT ${runtime_sim_dir}/orvexa.exe
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvexa> ${runtime_sim_dir}/orvexa.exe
    DEPENDS orvexa
    COMMENT "Copying orvexa.exe beside the simulated WebView2 loader")
  add_custom_target(orvexa_runtime_sim_program DEPENDS ${runtime_sim_dir}/orvexa.exe)

  orvexa_test_suite(scripted_runtime_win_tests
    ${CMAKE_CURRENT_LIST_DIR}/scripted_runtime_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_run_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime_log_win.cpp)
  target_include_directories(scripted_runtime_win_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/runtime_sim)
  target_compile_definitions(scripted_runtime_win_tests PRIVATE
    ORVEXA_RUNTIME_SIM_DIR="${runtime_sim_dir}"
    ORVEXA_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    ORVEXA_DIST_DIR="${PROJECT_SOURCE_DIR}/dist")
  add_dependencies(scripted_runtime_win_tests orvexa_runtime_sim orvexa_runtime_sim_program
                                             orvexa_network_sim orvexa-query)
  # One of the two longest Windows tests: it starts early (see the installer's test).
  set_tests_properties(scripted_runtime_win_tests PROPERTIES COST 50)
endif()
