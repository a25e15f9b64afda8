#pragma once

#include <string>

#include "common/result.h"

namespace orvexa::network_soak {

// A temporary folder holding a copy of the program and, where the program looks for its report
// tool (beside its executable), a small script that counts each run, runs the real stand-in and
// keeps its last report. The program's data and cache folders are in it too. Removed on
// destruction.
class CountingProgramFolder {
 public:
  // `program` and `report_tool` are the built orvexa and orvexa-ipconfig.
  static Result<CountingProgramFolder, std::string> make(const std::string& program,
                                                         const std::string& report_tool);
  CountingProgramFolder(CountingProgramFolder&& other) noexcept;
  CountingProgramFolder& operator=(CountingProgramFolder&&) = delete;
  CountingProgramFolder(const CountingProgramFolder&) = delete;
  ~CountingProgramFolder();

  const std::string& folder() const { return folder_; }
  std::string program() const { return folder_ + "/bin/orvexa"; }
  // Runs of the report tool so far, each counted as it starts.
  long queries() const;
  // The report of the last run that ended; empty before the first.
  std::string last_report() const;

 private:
  explicit CountingProgramFolder(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;  // empty once moved from
};

}  // namespace orvexa::network_soak
