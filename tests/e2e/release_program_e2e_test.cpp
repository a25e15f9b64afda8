// The release program knows only its asset origin: the development server's address, which a
// development variant loads its page from, is not compiled into it at all.
#ifdef ORVEXA_PROGRAM

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "host/application_origin.h"

namespace orvexa::e2e {
namespace {

TEST(ReleaseProgram, HoldsTheAssetOriginAndNoTraceOfTheDevelopmentServer) {
  std::ifstream file(ORVEXA_PROGRAM, std::ios::binary);
  ASSERT_TRUE(file) << ORVEXA_PROGRAM;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The search does find what the program serves its page from.
  EXPECT_NE(bytes.find(host::asset_origin), std::string::npos);
  for (const char* trace : {"localhost:1420", "127.0.0.1:1420", ":1420"}) {
    EXPECT_EQ(bytes.find(trace), std::string::npos) << trace;
  }
}

}  // namespace
}  // namespace orvexa::e2e

#endif
