#pragma once

// The simulated WebView2 runtime's side of a test: its event log (one JSON object per line,
// {"event": name, "ms": time, ...}) and the commands a test sends it.

#include <windows.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orvexa::testing {

using Event = nlohmann::json;

class RuntimeLog {
 public:
  // A fresh, empty log in the temporary folder.
  RuntimeLog();
  ~RuntimeLog();
  RuntimeLog(const RuntimeLog&) = delete;
  RuntimeLog& operator=(const RuntimeLog&) = delete;

  const std::wstring& path() const { return path_; }
  // Every event logged so far, in order.
  std::vector<Event> events() const;
  // The events called `name`, in order.
  std::vector<Event> named(const std::string& name) const;
  // Waits until the `count`-th event called `name` that satisfies `wanted` is in the log (up to
  // `timeout_ms`: the program and Wine are slow to start, not the behaviour under test).
  std::optional<Event> wait_for(const std::string& name, std::size_t count = 1,
                                const std::function<bool(const Event&)>& wanted = {},
                                DWORD timeout_ms = 20000) const;
  // The position of the first event called `name` (satisfying `wanted`), or npos.
  std::size_t index_of(const std::string& name,
                       const std::function<bool(const Event&)>& wanted = {}) const;
  // The whole log as text, for failure messages.
  std::string text() const;

 private:
  std::wstring path_;
};

// Sends `command` to the simulated runtime inside the program `process_id`:
//   process-failed browser|render|frame|gpu|utility   that process fails
//   process-failed browser exit-first                 the browser fails, its exit told first
//   hang [every_ms], recover                          the renderer stops answering (reported
//                                                     every 5 s, or every_ms), or answers again
//   context-menu                                      a right click on the page
//   context-menu-on-selection <text>                  a right click on selected text
//   fetch <uri>                                       the page requests <uri>
bool send_runtime_command(DWORD process_id, const std::string& command);

// Sends `command` to the stand-in of iphlpapi's change notifications inside the program
// `process_id` (network_sim/), which runs the program's callbacks on a thread of its own:
//   change interface|address|route [count]   that many changes of that kind
bool send_network_change(DWORD process_id, const std::string& command);

}  // namespace orvexa::testing
