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
    } else if (word.starts_with("navigate-fails=")) {
      read.navigate_failure = std::stoi(word.substr(word.find('=') + 1));
    } else if (word == "resource-handler-fails") {
      read.resource_handler_fails = true;
    } else if (word.starts_with("folder-lingers=")) {
      read.folder_lingers_ms = static_cast<unsigned>(std::stoul(word.substr(word.find('=') + 1)));
    } else if (word == "held-folder=environment:invalid-state" ||
               word == "held-folder=environment:busy" ||
               word == "held-folder=controller:invalid-state" ||
               word == "held-folder=controller:busy") {
      read.held_folder_fails_controller = word.find("controller") != std::string::npos;
      read.held_folder_result = word.ends_with("busy") ? HRESULT_FROM_WIN32(ERROR_BUSY)
                                                       : HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    } else if (word.starts_with("hang-on-every-load=")) {
      read.hang_on_every_load_ms = static_cast<unsigned>(std::stoul(word.substr(word.find('=') + 1)));
    } else if (word == "runtime-without-controller-options") {
      read.runtime_without_controller_options = true;
    } else if (word == "previous-browser-exits") {
      read.previous_browser_exits = true;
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
