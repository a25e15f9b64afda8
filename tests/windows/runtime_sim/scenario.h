#pragma once

#include <windows.h>

#include <string>

namespace orvexa::runtime_sim {

// What a run of the simulated runtime does besides behaving normally, from the comma-separated
// words of ORVEXA_RUNTIME_SIM_SCENARIO:
//   no-runtime                 no runtime is installed
//   close-during-environment   the program's window gets WM_CLOSE while the environment is made
//   close-during-controller    the parent window gets WM_CLOSE while the controller is made
//   controller-fails=N         the first N controller creations fail with E_FAIL
//   navigate-fails=N           the Nth Navigate fails with E_FAIL
//   resource-handler-fails     add_WebResourceRequested fails with E_FAIL
//   folder-lingers=MS          the browser processes hold the data folder for MS after the
//                              program let go of its last environment (a program that closes)
//   held-folder=STAGE:RESULT   how a data folder held by another instance's browser fails this
//                              one: STAGE environment or controller, RESULT invalid-state
//                              (ERROR_INVALID_STATE) or busy (ERROR_BUSY); by default
//                              environment:invalid-state
//   hang-on-every-load=MS      every page, once loaded, stops answering (reported every MS)
//   runtime-without-controller-options
//                              an older runtime: no ICoreWebView2Environment10, so no
//                              ControllerOptions3 (its colour only through the environment
//                              variable WEBVIEW2_DEFAULT_BACKGROUND_COLOR)
//   previous-browser-exits     each environment soon hears BrowserProcessExited for a browser
//                              process that is not its own (another instance's, ending)
struct Scenario {
  bool no_runtime = false;
  bool close_during_environment = false;
  bool close_during_controller = false;
  int controller_failures = 0;
  int navigate_failure = 0;
  bool resource_handler_fails = false;
  unsigned folder_lingers_ms = 0;
  bool held_folder_fails_controller = false;
  HRESULT held_folder_result = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  bool previous_browser_exits = false;
  bool runtime_without_controller_options = false;
  unsigned hang_on_every_load_ms = 0;
};

const Scenario& scenario();

}  // namespace orvexa::runtime_sim
