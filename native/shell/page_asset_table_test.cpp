#include "shell/page_asset_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/built_page_files.h"

namespace orvexa::shell {
namespace {

using testing::built_page_files;

std::vector<std::string> table_keys(const PageAssetTable& table) {
  std::vector<std::string> keys;
  for (const PageAsset& asset : table.entries) keys.emplace_back(asset.path);
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(PageAssetTable, HoldsEveryBuiltPageFileAndUnpacksItByteForByte) {
  const auto files = built_page_files();
  ASSERT_FALSE(files.empty()) << testing::built_page_folder();
  const PageAssetTable table = embedded_page_asset_table();

  std::vector<std::string> file_keys;
  for (const auto& [key, bytes] : files) {
    file_keys.push_back(key);
    const std::optional<std::string> unpacked = unpack_page_asset(table, key);
    ASSERT_TRUE(unpacked.has_value()) << key;
    EXPECT_TRUE(*unpacked == bytes)
        << key << ": " << unpacked->size() << " bytes unpacked, " << bytes.size() << " in the file";
  }
  EXPECT_EQ(table_keys(table), file_keys);
}

// The page is six files: start page, page script, view runtime, style sheet and two images.
TEST(PageAssetTable, HoldsTheSixFilesOfThePage) {
  const auto keys = table_keys(embedded_page_asset_table());
  auto count = [&keys](std::string_view prefix, std::string_view suffix) {
    return std::count_if(keys.begin(), keys.end(), [&](const std::string& key) {
      return key.starts_with(prefix) && key.ends_with(suffix) &&
             key.size() > prefix.size() + suffix.size() &&
             key.find('/', prefix.size()) == std::string::npos;
    });
  };
  EXPECT_EQ(keys.size(), 6u) << ::testing::PrintToString(keys);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "/index.html"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "/page-icon.svg"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "/logo.svg"), 1);
  EXPECT_EQ(count("/assets/index-", ".js"), 1);
  EXPECT_EQ(count("/assets/vue-", ".js"), 1);
  EXPECT_EQ(count("/assets/index-", ".css"), 1);
}

TEST(PageAssetTable, FindsOnlyTheExactPath) {
  const PageAssetTable table = embedded_page_asset_table();
  ASSERT_TRUE(unpack_page_asset(table, "/index.html").has_value());
  for (const char* path : {"", "/", "index.html", "/INDEX.HTML", "/Index.html", "/index.html/",
                           "//index.html", "/index.htm", "/index.html\n"}) {
    EXPECT_EQ(unpack_page_asset(table, path), std::nullopt) << ::testing::PrintToString(path);
  }
}

// 1 MiB of "orvexa " in 25 bytes.
constexpr std::uint8_t highly_packed[] = {0x5B, 0xFF, 0xFF, 0x8F, 0xDF, 0x48, 0x55, 0xFB, 0x6B,
                                          0x90, 0x37, 0x39, 0x3C, 0x19, 0x56, 0x66, 0x17, 0xB7,
                                          0x45, 0x02, 0x67, 0xEF, 0x1F, 0xEC, 0x06};
// "ab" as one uncompressed meta-block.
constexpr std::uint8_t two_letters[] = {0x8B, 0x00, 0x80, 0x61, 0x62, 0x03};
constexpr std::uint8_t two_letters_cut[] = {0x8B, 0x00, 0x80, 0x61, 0x62};
constexpr std::uint8_t two_letters_and_more[] = {0x8B, 0x00, 0x80, 0x61, 0x62, 0x03, 0x00};
constexpr std::uint8_t empty_stream[] = {0x06};
constexpr std::uint8_t not_brotli[] = {'<', 'h', 't', 'm', 'l', '>'};

TEST(PageAssetTable, UnpacksOnlyOneCompleteBrotliStreamOfTheRecordedSize) {
  constexpr std::size_t mebibyte = 1u << 20;
  const PageAsset entries[] = {
      {"/packed.txt", highly_packed, mebibyte},
      {"/ab.txt", two_letters, 2},
      {"/empty.txt", empty_stream, 0},
      {"/cut.txt", two_letters_cut, 2},
      {"/trailing.txt", two_letters_and_more, 2},
      {"/plain.html", not_brotli, 6},
      {"/nothing.txt", {}, 0},
      {"/longer-than-recorded.txt", highly_packed, mebibyte - 1},
      {"/shorter-than-recorded.txt", two_letters, 3},
  };
  const PageAssetTable table{entries};

  std::string expected;
  while (expected.size() < mebibyte) expected += "orvexa ";
  expected.resize(mebibyte);
  EXPECT_TRUE(unpack_page_asset(table, "/packed.txt") == expected);
  EXPECT_EQ(unpack_page_asset(table, "/ab.txt"), "ab");
  EXPECT_EQ(unpack_page_asset(table, "/empty.txt"), "");
  for (const char* path : {"/cut.txt", "/trailing.txt", "/plain.html", "/nothing.txt",
                           "/longer-than-recorded.txt", "/shorter-than-recorded.txt"}) {
    EXPECT_EQ(unpack_page_asset(table, path), std::nullopt) << path;
  }
}

}  // namespace
}  // namespace orvexa::shell
