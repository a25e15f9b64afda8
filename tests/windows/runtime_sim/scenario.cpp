#include "scenario.h"

#include <windows.h>

#include <sstream>

#include "event_log.h"

namespace orvexa::runtime_sim {

namespace {

Scenario read_scenario() {
  char text[1024] = {};
  GetEnvironmentVariableA("ORVEXA_RUNTIME_SIM_SCENARIO", text, sizeof text);
  Scenario read;
  std::istringstream words(text);
  std::string word;
  while (std::getline(words, word, ',')) {
    if (word == "no-runtime") {
      read.no_runtime = true;
    } else if (word == "close-during-environment") {
      read.close_during_environment = true;
    } else if (word == "close-during-controller") {
      read.close_during_controller = true;
    } else if (word.starts_with("controller-fails=")) {
      read.controller_failures = std::stoi(word.substr(word.find('=') + 1));
    } else if (!word.empty()) {
      log_event("violation", {{"what", "unknown scenario word " + word}});
    }
  }
  log_event("scenario", {{"words", text}});
  return read;
}

}  // namespace

const Scenario& scenario() {
  static const Scenario read = read_scenario();
  return read;
}

}  // namespace orvexa::runtime_sim
