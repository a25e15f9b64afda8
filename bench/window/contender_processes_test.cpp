#include "contender_processes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvexa::bench {
namespace {

constexpr pid_t reaper = 100;   // the benchmark, reaper of orphans
constexpr pid_t program = 200;  // the program it started

struct TableCase {
  const char* what;
  std::vector<ProcessEntry> table;  // besides the reaper's own entry
  std::vector<pid_t> expected;
};

// As /proc shows them: command names cut to 15 characters.
const TableCase table_cases[] = {
    {"a web view: the program and its engine processes; unrelated processes not",
     {{program, reaper, "orvexa", false},
      {201, program, "WebKitNetworkPr", false},
      {202, program, "WebKitWebProces", false},
      {300, 1, "bash", false},
      {301, 300, "WebKitWebProces", false}},
     {program, 201, 202}},
    {"a browser whose crash handlers it detached from its tree, adopted by the reaper",
     {{program, reaper, "chromium", false},
      {201, program, "chromium", false},
      {202, 201, "chromium", false},
      {210, reaper, "chrome_crashpad", false},
      {211, reaper, "chrome_crashpad", false}},
     {program, 201, 202, 210, 211}},
    {"no session bus: the bus that a program autolaunched and the services it started, all "
     "orphans, are the session's",
     {{program, reaper, "orvexa", false},
      {201, program, "WebKitNetworkPr", false},
      {202, program, "WebKitWebProces", false},
      {400, reaper, "dbus-launch", false},
      {401, reaper, "dbus-daemon", false},
      {402, reaper, "at-spi-bus-laun", true},
      {403, 402, "dbus-daemon", true},
      {404, reaper, "at-spi2-registr", true}},
     {program, 201, 202}},
    {"a bus the program started below itself is left out with all below it",
     {{program, reaper, "orvexa", false},
      {201, program, "WebKitWebProces", false},
      {400, program, "dbus-broker-lau", false},
      {401, 400, "dbus-broker", false},
      {402, 401, "at-spi-bus-laun", false}},
     {program, 201}},
    {"a session bus started beside the reaper (dbus-run-session) is out of reach",
     {{program, reaper, "orvexa", false},
      {201, program, "WebKitWebProces", false},
      {50, 1, "dbus-run-sessio", false},
      {51, 50, "dbus-daemon", false},
      {52, 1, "at-spi-bus-laun", true}},
     {program, 201}},
    {"once the program has ended: what it left behind, with its children",
     {{210, reaper, "chrome_crashpad", false},
      {211, 210, "chrome_crashpad", false},
      {401, reaper, "dbus-daemon", false}},
     {210, 211}},
};

TEST(ContenderProcesses, CountTheProgramsTreeAndItsOrphansButNotTheSessionsBusProcesses) {
  for (const TableCase& test : table_cases) {
    SCOPED_TRACE(test.what);
    std::vector<ProcessEntry> table = test.table;
    table.push_back({reaper, 1, "orvexa-window-b", false});
    std::vector<pid_t> found = contender_processes(table, program, reaper);
    std::sort(found.begin(), found.end());
    std::vector<pid_t> expected = test.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace orvexa::bench
