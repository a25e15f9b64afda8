#pragma once

// Runs a Windows program of the build as a child of the test: in a job of its own, with its
// standard error collected, its environment chosen, and its windows and message boxes found
// by process.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/unique_handle_win.h"

namespace orvexa::testing {

// A path of this machine's file system as Wine's programs name it (Z: is the root).
std::wstring wine_path(const char* unix_path);

// Whether the program gets standard handles: pipes the test reads, or none at all, as a
// graphical program started from the desktop has.
enum class StandardHandles { pipes, none };

// The running program. Ending the object ends what is left of the program and its children.
class ProgramRun {
 public:
  ProgramRun(const std::wstring& program, const std::wstring& command_line,
             const std::vector<std::pair<std::wstring, std::wstring>>& environment,
             StandardHandles handles = StandardHandles::pipes);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ~ProgramRun();

  bool started() const { return process_.valid(); }
  DWORD process_id() const { return process_id_; }
  // Waits up to `timeout_ms` for the program to end; false if it is still running.
  bool wait_for_exit(DWORD timeout_ms);
  DWORD exit_code() const;
  // What it wrote to standard output and standard error; whole once it has ended.
  std::string standard_output();
  std::string standard_error();
  // Processes of its job still alive.
  DWORD left_running() const;

 private:
  platform::UniqueHandle job_;
  platform::UniqueHandle process_;
  DWORD process_id_ = 0;
  // Each stream is read as it comes, so a long output never stalls the program on a full pipe.
  struct Stream {
    platform::UniqueHandle pipe;
    std::thread reader;
    std::string text;
  };
  Stream output_, error_;
  std::string finished(Stream& stream);
};

// A visible top-level window of `process_id` whose class is `class_name`, waited for up to
// `timeout_ms`.
HWND wait_for_window(DWORD process_id, const wchar_t* class_name, DWORD timeout_ms);

// The child windows of `parent` of one class, in Z order.
std::vector<HWND> child_windows(HWND parent, const wchar_t* class_name);

std::wstring window_text(HWND window);

// A message box of the program as the user sees it.
struct MessageBoxSeen {
  std::wstring title;
  std::wstring text;        // the texts of its static controls, one per line
  bool icon_shown = false;  // the icon an MB_ICON… style asks for
  HWND owner = nullptr;     // the window it belongs to, disabled while it is up
  bool owner_enabled = true;
};

// Waits up to `timeout_ms` for a message box (dialog class "#32770") of `process_id`, reads it,
// runs `while_shown`, and dismisses it with its OK button.
std::optional<MessageBoxSeen> dismiss_message_box(DWORD process_id, DWORD timeout_ms,
                                                  const std::function<void()>& while_shown = {});

std::string utf8(const std::wstring& text);

}  // namespace orvexa::testing
