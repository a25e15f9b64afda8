#include "query/utf8_check_avx2.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "query/utf8_decoder.h"

namespace orvexa::query {
namespace {

bool scalar_valid(const std::string& bytes) {
  return valid_utf8_prefix_length(bytes) == bytes.size();
}

// The vector check looks at byte pairs across 32-byte blocks; every pair that starts with a
// non-ASCII byte, followed by a few telling third bytes, sits on and beside a block border.
TEST(Utf8CheckAvx2, AgreesWithTheScalarCheckAcrossBlockBorders) {
  if (!avx2_supported()) GTEST_SKIP() << "no AVX2 on this processor";
  const unsigned char thirds[] = {0x41, 0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xE0, 0xF0};
  for (std::size_t offset : {0u, 30u, 31u, 32u, 62u}) {
    for (int first = 0x80; first < 0x100; ++first) {
      for (int second = 0; second < 0x100; ++second) {
        std::string input(offset, 'a');
        input.push_back(static_cast<char>(first));
        input.push_back(static_cast<char>(second));
        ASSERT_EQ(is_valid_utf8_avx2(input), scalar_valid(input))
            << ::testing::PrintToString(input);
        for (unsigned char third : thirds) {
          const std::string longer = input + static_cast<char>(third) + "\x80" + "a";
          ASSERT_EQ(is_valid_utf8_avx2(longer), scalar_valid(longer))
              << ::testing::PrintToString(longer);
        }
      }
    }
  }
}

TEST(Utf8CheckAvx2, AgreesWithTheScalarCheckOnMixedText) {
  if (!avx2_supported()) GTEST_SKIP() << "no AVX2 on this processor";
  const char* pieces[] = {
      "a",    " ",    "\xC3\xA9", "\xE4\xBD\xA0", "\xF0\x9F\x98\x80", "\xED\x9F\xBF",
      "\x80", "\xC0", "\xE0",     "\xED\xA0\x80"};
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string input;
    const bool broken = random() % 3 == 0;
    const int count = static_cast<int>(random() % 60);
    for (int k = 0; k < count; ++k) input += pieces[random() % (broken ? 10 : 5)];
    if (!input.empty() && random() % 4 == 0) input.resize(random() % input.size());
    ASSERT_EQ(is_valid_utf8_avx2(input), scalar_valid(input)) << ::testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace orvexa::query
