#include "network_figures.h"

#include <gtest/gtest.h>

namespace orvexa::network_soak {
namespace {

NetworkSample sample(int descriptors, long tree_dirty_kib, long own_dirty_kib,
                     std::vector<std::string> others = {}) {
  NetworkSample made;
  made.census.open_descriptors = descriptors;
  made.census.engine_processes = 2;
  made.census.tree.dirty_kib = tree_dirty_kib;
  made.census.own.dirty_kib = own_dirty_kib;
  made.census.others = std::move(others);
  return made;
}

struct Case {
  const char* name;
  NetworkSample last;
  const char* failure;  // a part of the one failure, or null for none
};

// Against a start of 32 descriptors, 80 MiB dirty in the tree and 30 MiB in the program, with a
// tolerance of 16 MiB: what fails and what passes.
TEST(NetworkCheckFailures, HoldTheEndToTheStartWithinTheTolerance) {
  const NetworkSample first = sample(32, 80 * 1024, 30 * 1024);
  const Case cases[] = {
      {"unchanged", sample(32, 80 * 1024, 30 * 1024), nullptr},
      {"fewer descriptors", sample(31, 80 * 1024, 30 * 1024), nullptr},
      {"one more descriptor", sample(33, 80 * 1024, 30 * 1024), "open descriptors rose from 32"},
      {"a report tool left", sample(32, 80 * 1024, 30 * 1024, {"orvexa-ipconfig (zombie)"}),
       "orvexa-ipconfig (zombie)"},
      {"tree grew by the tolerance", sample(32, 96 * 1024, 30 * 1024), nullptr},
      {"tree grew beyond it", sample(32, 96 * 1024 + 1, 30 * 1024), "process tree's private"},
      {"program grew beyond it", sample(32, 80 * 1024, 46 * 1024 + 1), "program's own private"},
  };
  for (const Case& c : cases) {
    const auto failures = network_check_failures(first, c.last, 16);
    if (c.failure == nullptr) {
      EXPECT_TRUE(failures.empty()) << c.name << ": " << failures.front();
    } else {
      ASSERT_EQ(failures.size(), 1u) << c.name;
      EXPECT_NE(failures.front().find(c.failure), std::string::npos)
          << c.name << ": " << failures.front();
    }
  }
}

}  // namespace
}  // namespace orvexa::network_soak
