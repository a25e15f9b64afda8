// The embedded page files: stored against unpacked size of each, and the time to unpack them.
// The whole page should unpack in under 10 ms: the web view asks for all six files while the
// window opens.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "shell/page_asset_table.h"

namespace {

using orvexa::shell::embedded_page_asset_table;
using orvexa::shell::PageAsset;
using orvexa::shell::PageAssetTable;
using orvexa::shell::unpack_page_asset;

std::string size_label(std::size_t stored, std::size_t unpacked) {
  char label[96];
  std::snprintf(
      label, sizeof label, "stored %zu B of %zu B (%.1f%%)", stored, unpacked,
      unpacked == 0 ? 0.0 : 100.0 * static_cast<double>(stored) / static_cast<double>(unpacked));
  return label;
}

void unpack_one(benchmark::State& state, const PageAsset& asset) {
  const PageAssetTable table = embedded_page_asset_table();
  std::size_t unpacked = 0;
  for (auto _ : state) {
    auto bytes = unpack_page_asset(table, asset.path);
    if (!bytes) {
      state.SkipWithError("entry does not unpack");
      return;
    }
    unpacked = bytes->size();
    benchmark::DoNotOptimize(bytes->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * unpacked));
  state.SetLabel(size_label(asset.stored.size(), unpacked));
}

void BM_UnpackWholePage(benchmark::State& state) {
  const PageAssetTable table = embedded_page_asset_table();
  std::size_t stored = 0;
  std::size_t unpacked = 0;
  for (auto _ : state) {
    stored = 0;
    unpacked = 0;
    for (const PageAsset& asset : table.entries) {
      auto bytes = unpack_page_asset(table, asset.path);
      if (!bytes) {
        state.SkipWithError("entry does not unpack");
        return;
      }
      stored += asset.stored.size();
      unpacked += bytes->size();
      benchmark::DoNotOptimize(bytes->data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * unpacked));
  state.SetLabel(std::to_string(table.entries.size()) + " files, " + size_label(stored, unpacked));
}
BENCHMARK(BM_UnpackWholePage)->Unit(benchmark::kMillisecond);

// One benchmark per entry, named by its path.
const bool per_file_registered = [] {
  for (const PageAsset& asset : embedded_page_asset_table().entries) {
    const std::string name = "BM_UnpackPageAsset" + std::string(asset.path);
    benchmark::RegisterBenchmark(name.c_str(), unpack_one, asset)->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
