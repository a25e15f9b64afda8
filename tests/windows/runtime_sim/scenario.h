#pragma once

#include <string>

namespace orvexa::runtime_sim {

// What a run of the simulated runtime does besides behaving normally, from the comma-separated
// words of ORVEXA_RUNTIME_SIM_SCENARIO:
//   no-runtime                 no runtime is installed
//   close-during-environment   the program's window gets WM_CLOSE while the environment is made
//   close-during-controller    the parent window gets WM_CLOSE while the controller is made
//   controller-fails=N         the first N controller creations fail with E_FAIL
struct Scenario {
  bool no_runtime = false;
  bool close_during_environment = false;
  bool close_during_controller = false;
  int controller_failures = 0;
};

const Scenario& scenario();

}  // namespace orvexa::runtime_sim
