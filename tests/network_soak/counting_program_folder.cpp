/*
 * Builds a folder in which each report tool run leaves a trace, and reads those traces back.
 * `make` puts a script where the program looks for the tool, and the real tool beside it under
 * another name. The script and the object share nothing but files, so `queries` and `last_report`
 * can be called while the program runs.
 */
#include "counting_program_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvexa::network_soak {

namespace {

namespace fs = std::filesystem;

// One byte a run in `queries`; the report goes to a file of its own and is then renamed, so
// `last-report` always holds a whole one.
std::string counting_script(const std::string& folder) {
  // The status is saved at once because `cat` and `mv` would replace `$?`. `$$`, the shell's
  // process id, keeps overlapping runs out of each other's report file.
  return "#!/bin/sh\n"
         "# Counts this run of the report tool and keeps its report.\n"
         "printf . >>'" +
         folder +
         "/queries'\n"
         "'" +
         folder + "/bin/orvexa-ipconfig.real' \"$@\" >'" + folder +
         "/report.$$'\n"
         "status=$?\n"
         "cat '" +
         folder +
         "/report.$$'\n"
         "mv -f '" +
         folder + "/report.$$' '" + folder +
         "/last-report'\n"
         "exit $status\n";
}

}  // namespace

Result<CountingProgramFolder, std::string> CountingProgramFolder::make(
    const std::string& program, const std::string& report_tool) {
  using Made = Result<CountingProgramFolder, std::string>;
  std::string pattern = (fs::temp_directory_path() / "orvexa-network-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return Made::failure("cannot make a temporary folder");
  // Owns the folder from here, so the destructor removes it on every failure return below.
  CountingProgramFolder made(pattern);
  std::error_code error;
  fs::create_directory(pattern + "/bin", error);
  if (!error) fs::copy_file(program, made.program(), error);
  if (!error) fs::copy_file(report_tool, pattern + "/bin/orvexa-ipconfig.real", error);
  if (error) return Made::failure("cannot copy the program: " + error.message());
  const std::string script = pattern + "/bin/orvexa-ipconfig";
  // The temporary stream closes at the end of the statement, so the script is written out before
  // it is made executable.
  std::ofstream(script) << counting_script(pattern);
  std::ofstream(pattern + "/queries").flush();
  if (::chmod(script.c_str(), 0755) != 0) return Made::failure("cannot make the script runnable");
  return Made::success(std::move(made));
}

CountingProgramFolder::CountingProgramFolder(CountingProgramFolder&& other) noexcept
    : folder_(std::move(other.folder_)) {
  // A moved-from string may keep its text, and the destructor would then delete the folder the new
  // object owns.
  other.folder_.clear();
}

CountingProgramFolder::~CountingProgramFolder() {
  if (folder_.empty()) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

long CountingProgramFolder::queries() const {
  std::error_code error;
  const auto size = fs::file_size(folder_ + "/queries", error);
  return error ? 0 : static_cast<long>(size);
}

std::string CountingProgramFolder::last_report() const {
  std::ifstream in(folder_ + "/last-report");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace orvexa::network_soak
