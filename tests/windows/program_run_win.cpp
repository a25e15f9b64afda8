/*
 * Runs a program suspended, puts it in a job that dies with its handle, then lets it go while one
 * thread per stream drains its output. A pipe or process that cannot be created makes the
 * constructor return early, which callers see as started() being false. A stream's text belongs to
 * its reader thread until that thread is joined, so it is handed out only after the join. The
 * window functions stand apart from the class: they poll by process id, and dismiss_message_box is
 * built on the others.
 */
#include "program_run_win.h"

#include <map>

namespace orvexa::testing {

namespace {

using platform::UniqueHandle;

// The test's own environment with `changes` over it, as CreateProcessW takes an environment.
std::wstring environment_block(const std::vector<std::pair<std::wstring, std::wstring>>& changes) {
  std::map<std::wstring, std::wstring> variables;
  wchar_t* strings = GetEnvironmentStringsW();
  // The system's block is a run of terminated strings closed by an empty one, so each step passes
  // the text and its terminator.
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring line(entry);
    // Searching from 1 splits "=C:=C:\dir" into the name "=C:" and the value "C:\dir"; from 0 the
    // name would be empty.
    const std::size_t equals = line.find(L'=', 1);  // "=C:=C:\" entries start with '='
    if (equals != std::wstring::npos) variables[line.substr(0, equals)] = line.substr(equals + 1);
  }
  FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : changes) variables[name] = value;
  std::wstring block;
  // Each entry brings its own terminator and the return adds one more to end the block: A=1 and
  // B=2 give "A=1\0B=2\0\0".
  for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
  return block + L'\0';
}

struct WindowSearch {
  DWORD process_id;
  const wchar_t* class_name;
  bool visible_only;
  HWND found = nullptr;
};

// Returning FALSE ends the enumeration, so the first match is kept.
BOOL CALLBACK match_window(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  if (owner == search->process_id && wcscmp(name, search->class_name) == 0 &&
      (!search->visible_only || IsWindowVisible(window))) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::wstring wine_path(const char* unix_path) {
  std::wstring path = L"Z:";
  for (const char* c = unix_path; *c != '\0'; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
  return path;
}

std::string utf8(const std::wstring& text) {
  // WideCharToMultiByte fails on a length of 0, so empty text is answered here. With an explicit
  // length, neither call counts or writes a terminator.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, converted.data(), length, nullptr, nullptr);
  return converted;
}

ProgramRun::ProgramRun(const std::wstring& program, const std::wstring& command_line,
                       const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                       StandardHandles handles) {
  const bool pipes = handles == StandardHandles::pipes;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  UniqueHandle output_end, error_end, null_device;
  if (pipes) {
    for (auto [stream, end] : {std::pair{&output_, &output_end}, std::pair{&error_, &error_end}}) {
      HANDLE read_raw = nullptr, write_raw = nullptr;
      if (!CreatePipe(&read_raw, &write_raw, &inherit, 1 << 16)) return;
      stream->pipe = UniqueHandle(read_raw);
      *end = UniqueHandle(write_raw);
      // Both ends were created inheritable; the child should get the write end only.
      SetHandleInformation(read_raw, HANDLE_FLAG_INHERIT, 0);
    }
    null_device = UniqueHandle(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inherit, OPEN_EXISTING, 0, nullptr));
  }
  job_ = UniqueHandle(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_device.get();
  startup.hStdOutput = output_end.get();
  startup.hStdError = error_end.get();
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::wstring writable = command_line;
  std::wstring block = environment_block(environment);
  if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, pipes ? TRUE : FALSE,
                      CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr,
                      &startup, &process)) {
    return;
  }
  process_ = UniqueHandle(process.hProcess);
  UniqueHandle thread(process.hThread);
  process_id_ = process.dwProcessId;
  // The program is still suspended here, so any child it starts later is born inside the job.
  AssignProcessToJobObject(job_.get(), process_.get());
  ResumeThread(thread.get());
  // While the test holds a write end, the pipe never reports its end and the reader would never
  // finish.
  output_end.reset();
  error_end.reset();
  for (Stream* stream : {&output_, &error_}) {
    if (!stream->pipe.valid()) continue;
    // The thread keeps a pointer to a member, which holds because the object cannot be copied and
    // the destructor joins the thread.
    stream->reader = std::thread([stream] {
      char buffer[4096];
      DWORD got = 0;
      while (ReadFile(stream->pipe.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        stream->text.append(buffer, got);
      }
    });
  }
}

ProgramRun::~ProgramRun() {
  if (process_.valid() && WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
    TerminateJobObject(job_.get(), 1);
  }
  // Closing the job also ends children that outlived the program. It comes before the joins
  // because a survivor holding a write end would keep a reader blocked.
  job_.reset();
  for (Stream* stream : {&output_, &error_}) {
    if (stream->reader.joinable()) stream->reader.join();
  }
}

// Also false when the program never started.
bool ProgramRun::wait_for_exit(DWORD timeout_ms) {
  return process_.valid() && WaitForSingleObject(process_.get(), timeout_ms) == WAIT_OBJECT_0;
}

DWORD ProgramRun::exit_code() const {
  // STILL_ACTIVE is the answer for a program that is running or never started, so wait for the
  // exit first.
  DWORD code = STILL_ACTIVE;
  if (process_.valid()) GetExitCodeProcess(process_.get(), &code);
  return code;
}

// Gives an empty string while the program runs. Once it has ended, the first call joins the
// reader, and later calls find it joined and return the same text.
std::string ProgramRun::finished(Stream& stream) {
  if (WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0 && stream.reader.joinable()) {
    stream.reader.join();
  }
  return stream.reader.joinable() ? std::string() : stream.text;
}

std::string ProgramRun::standard_output() { return finished(output_); }
std::string ProgramRun::standard_error() { return finished(error_); }

// Counts the program and its children alike; a failed query also gives 0.
DWORD ProgramRun::left_running() const {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                 sizeof accounting, nullptr)) {
    return 0;
  }
  return accounting.ActiveProcesses;
}

HWND wait_for_window(DWORD process_id, const wchar_t* class_name, DWORD timeout_ms) {
  const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  // Looks at least once, even with a timeout of 0. The 20 ms wait on the process is also the pause
  // between looks, so 100 ms allows about five.
  do {
    WindowSearch search{process_id, class_name, true};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    // A program that has ended shows nothing more.
    if (!process.valid() || WaitForSingleObject(process.get(), 20) == WAIT_OBJECT_0) break;
  } while (GetTickCount64() < deadline);
  return nullptr;
}

std::vector<HWND> child_windows(HWND parent, const wchar_t* class_name) {
  std::vector<HWND> found;
  for (HWND child = FindWindowExW(parent, nullptr, class_name, nullptr); child != nullptr;
       child = FindWindowExW(parent, child, class_name, nullptr)) {
    found.push_back(child);
  }
  return found;
}

// Sends WM_GETTEXT because GetWindowTextW does not read a control in another process. A window
// that does not answer within 2 seconds gives an empty string.
std::wstring window_text(HWND window) {
  wchar_t text[2048] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, &copied);
  return text;
}

std::optional<MessageBoxSeen> dismiss_message_box(DWORD process_id, DWORD timeout_ms,
                                                  const std::function<void()>& while_shown) {
  const HWND dialog = wait_for_window(process_id, L"#32770", timeout_ms);
  if (dialog == nullptr) return std::nullopt;
  MessageBoxSeen seen;
  seen.title = window_text(dialog);
  seen.owner = GetWindow(dialog, GW_OWNER);
  // A box without an owner counts as having an enabled one.
  seen.owner_enabled = seen.owner == nullptr || IsWindowEnabled(seen.owner) != FALSE;
  for (HWND label : child_windows(dialog, L"Static")) {
    const LONG style = GetWindowLongW(label, GWL_STYLE);
    // The icon's kind cannot be told from another process: its handle is the process's own.
    if ((style & SS_TYPEMASK) == SS_ICON) {
      seen.icon_shown = seen.icon_shown || SendMessageW(label, STM_GETICON, 0, 0) != 0;
      continue;
    }
    const std::wstring text = window_text(label);
    if (text.empty()) continue;
    if (!seen.text.empty()) seen.text += L"\n";
    seen.text += text;
  }
  if (while_shown) while_shown();
  // Posted, not sent, so the box may still be closing when this returns.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return seen;
}

}  // namespace orvexa::testing
