#pragma once

#include <windows.h>
// After windows.h: the shell's headers need its types.
#include <shellapi.h>
#include <shlobj.h>

#include <functional>
#include <memory>

#include "host/opener/system_opener.h"

namespace orvexa::host {

// The two shell calls the Windows opener makes, in the system's own signatures, so that a test
// can record what reaches the system in place of the shell.
struct ShellCalls {
  // ShellExecuteExW: TRUE when the shell took the request, else FALSE with GetLastError set.
  std::function<BOOL(SHELLEXECUTEINFOW*)> execute;
  // SHOpenFolderAndSelectItems.
  std::function<HRESULT(PCIDLIST_ABSOLUTE, UINT, PCUITEMID_CHILD_ARRAY, DWORD)>
      open_folder_and_select;
};

// The real calls into the shell.
ShellCalls system_shell_calls();

// The opener over `calls`: an address or file goes to its default program through `execute`,
// with the "open" verb, the text as the one file argument and no parameters, no command
// interpreter in between and no error dialogs; a revealed item is selected in its folder
// through `open_folder_and_select`. COM is initialised for the call on a thread without it.
std::shared_ptr<SystemOpener> shell_opener(ShellCalls calls);

}  // namespace orvexa::host
