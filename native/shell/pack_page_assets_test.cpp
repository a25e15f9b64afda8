// The build tool that packs the page folder into the table's source, run as the build runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orvexa::shell {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error
};

ToolRun run_tool(const std::string& arguments) {
  const std::string command = std::string(ORVEXA_PACK_PAGE_ASSETS) + " " + arguments + " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class PackPageAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("orvexa-pack-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(PackPageAssets, FailsWithAMessageWhenThePageFolderIsMissingOrEmpty) {
  fs::create_directories(folder_ / "empty" / "assets");
  for (const fs::path& dist : {folder_ / "missing", folder_ / "empty"}) {
    const fs::path output = folder_ / "table.cpp";
    const ToolRun run = run_tool(dist.string() + " " + output.string());
    EXPECT_EQ(run.exit_code, 1) << dist;
    EXPECT_NE(run.output.find(dist.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("make build"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST_F(PackPageAssets, WritesEveryFileOnceInPathOrderAndTheSameSourceEveryTime) {
  const fs::path dist = folder_ / "dist";
  write_text(dist / "z.svg", "<svg/>");
  write_text(dist / "assets" / "b.js", "export {};\n");
  write_text(dist / "assets" / "a.css", "");
  write_text(dist / "index.html", std::string(5000, 'x'));

  const ToolRun first = run_tool(dist.string() + " " + (folder_ / "first.cpp").string());
  const ToolRun second = run_tool(dist.string() + " " + (folder_ / "second.cpp").string());
  ASSERT_EQ(first.exit_code, 0) << first.output;
  ASSERT_EQ(second.exit_code, 0) << second.output;
  const std::string source = read_text(folder_ / "first.cpp");
  EXPECT_EQ(source, read_text(folder_ / "second.cpp"));

  const std::size_t a = source.find("{\"/assets/a.css\", stored_0, 0}");
  const std::size_t b = source.find("{\"/assets/b.js\", stored_1, 11}");
  const std::size_t index = source.find("{\"/index.html\", stored_2, 5000}");
  const std::size_t z = source.find("{\"/z.svg\", stored_3, 6}");
  EXPECT_TRUE(a != std::string::npos && b != std::string::npos && index != std::string::npos &&
              z != std::string::npos && a < b && b < index && index < z)
      << source.substr(source.find("entries[]"));
}

}  // namespace
}  // namespace orvexa::shell
