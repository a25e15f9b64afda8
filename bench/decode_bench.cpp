// The report decoder against glibc iconv and ICU on 1 MiB of real report text in each of the
// three shapes a report comes in: GBK, UTF-8 with Chinese labels, and plain ASCII.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "query/decode_report_bytes.h"

namespace {

constexpr std::size_t input_size = 1 << 20;

std::filesystem::path fixtures_dir() { return ORVEXA_FIXTURES_DIR; }

std::string read_fixture(const char* name) {
  std::ifstream file(fixtures_dir() / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whole reports repeated up to 1 MiB, cut after the last complete line.
std::string repeat_reports(const std::vector<std::string>& reports) {
  std::string text;
  for (std::size_t i = 0; text.size() < input_size; ++i) text += reports[i % reports.size()];
  text.resize(text.rfind('\n', input_size - 1) + 1);
  return text;
}

struct Input {
  std::string bytes;
  const char* charset;  // the source charset for iconv and ICU
};

// Empty bytes when a fixture is missing.
const Input& input_named(const std::string& name) {
  static const std::map<std::string, Input> inputs = [] {
    const std::vector<const char*> gbk = {"decode-zh-report.gbk.txt",
                                          "decode-zh-all-report.gbk.txt",
                                          "decode-en-labels-zh-names.gbk.txt"};
    const std::vector<const char*> utf8 = {"decode-zh-report.txt", "decode-zh-all-report.txt",
                                           "decode-zh-crlf-report.txt"};
    auto load = [](const std::vector<const char*>& names) {
      std::vector<std::string> reports;
      for (const char* file : names) {
        reports.push_back(read_fixture(file));
        if (reports.back().empty()) return std::string();
      }
      return repeat_reports(reports);
    };
    std::string english = read_fixture("decode-en-report.utf8-bom.txt");
    english.erase(0, english.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    return std::map<std::string, Input>{
        {"gbk", {load(gbk), "GB18030"}},
        {"utf8-zh", {load(utf8), "UTF-8"}},
        {"ascii", {english.empty() ? english : repeat_reports({english}), "UTF-8"}},
    };
  }();
  return inputs.at(name);
}

// A converter that fills a caller's buffer; the buffer is made once, outside the timing.
using Converter = std::function<std::size_t(const std::string& in, std::string& out)>;

Converter orvexa_converter(const Input&) {
  return [](const std::string& in, std::string& out) {
    out = orvexa::query::decode_report_bytes(in);
    return out.size();
  };
}

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};

Converter iconv_converter(const Input& input) {
  iconv_t cd = iconv_open("UTF-8", input.charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  std::shared_ptr<void> handle(cd, IconvCloser{});
  return [handle](const std::string& in, std::string& out) -> std::size_t {
    iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    char* source = const_cast<char*>(in.data());
    std::size_t source_left = in.size();
    char* target = out.data();
    std::size_t target_left = out.size();
    if (iconv(handle.get(), &source, &source_left, &target, &target_left) == std::size_t(-1)) {
      return 0;
    }
    return out.size() - target_left;
  };
}

struct UcnvCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// ICU converts to UTF-8 through its UTF-16 pivot with ucnv_convertEx.
Converter icu_converter(const Input& input) {
  UErrorCode status = U_ZERO_ERROR;
  std::shared_ptr<UConverter> source(ucnv_open(input.charset, &status), UcnvCloser{});
  std::shared_ptr<UConverter> target(ucnv_open("UTF-8", &status), UcnvCloser{});
  if (U_FAILURE(status)) return nullptr;
  auto pivot = std::make_shared<std::vector<UChar>>(16384);
  return [source, target, pivot](const std::string& in, std::string& out) -> std::size_t {
    UErrorCode error = U_ZERO_ERROR;
    const char* from = in.data();
    char* to = out.data();
    UChar* pivot_source = pivot->data();
    UChar* pivot_target = pivot->data();
    ucnv_convertEx(target.get(), source.get(), &to, out.data() + out.size(), &from,
                   in.data() + in.size(), pivot->data(), &pivot_source, &pivot_target,
                   pivot->data() + pivot->size(), true, true, &error);
    return U_FAILURE(error) ? 0 : static_cast<std::size_t>(to - out.data());
  };
}

void run_decode(benchmark::State& state, const std::string& input_name,
                Converter (*make)(const Input&)) {
  const Input& input = input_named(input_name);
  if (input.bytes.empty()) {
    state.SkipWithError("fixtures not found");
    return;
  }
  const Converter convert = make(input);
  if (!convert) {
    state.SkipWithError("converter not available");
    return;
  }
  // Generous room for the competitors' output; ours makes its own string per call.
  std::string out(input.bytes.size() * 3 + 16, '\0');
  const std::size_t size = convert(input.bytes, out);
  const std::string expected = orvexa::query::decode_report_bytes(input.bytes);
  state.SetLabel(size == expected.size() && out.compare(0, size, expected) == 0
                     ? "same output as orvexa"
                     : "output differs from orvexa");
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert(input.bytes, out));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
}

[[maybe_unused]] const bool registered = [] {
  const std::pair<const char*, Converter (*)(const Input&)> impls[] = {
      {"orvexa", orvexa_converter}, {"iconv", iconv_converter}, {"icu", icu_converter}};
  for (const char* input : {"gbk", "utf8-zh", "ascii"}) {
    for (const auto& [impl, make] : impls) {
      const std::string name = std::string("decode/") + input + "/" + impl;
      benchmark::RegisterBenchmark(name.c_str(), run_decode, std::string(input), make)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
