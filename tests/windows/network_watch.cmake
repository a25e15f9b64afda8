# The Windows network watch and the page event relay, the system's notifications played through
# the watch's seam; and a soak of the watch that prints the process's handles and memory.
if(TARGET orvexa_host_win)
  orvexa_test_suite(network_watch_win_tests
    ${CMAKE_CURRENT_LIST_DIR}/fake_network_notifications.cpp
    ${CMAKE_CURRENT_LIST_DIR}/network_watch_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_event_relay_win_test.cpp)
  target_link_libraries(network_watch_win_tests PRIVATE orvexa_host_win orvexa_shell
                                                        orvexa_network_watch)
endif()

if(TARGET orvexa_network_watch AND WIN32)
  add_executable(orvexa-network-watch-soak ${CMAKE_CURRENT_LIST_DIR}/network_watch_soak_win.cpp
                                           ${CMAKE_CURRENT_LIST_DIR}/fake_network_notifications.cpp)
  target_link_libraries(orvexa-network-watch-soak PRIVATE orvexa_network_watch psapi)
  add_test(NAME network_watch_soak_win COMMAND orvexa-network-watch-soak --check)
endif()
