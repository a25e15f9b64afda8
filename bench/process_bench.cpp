// Cost of running a child through run_process: the bare report stand-in (the floor under a
// live query) and the drain of a child that floods both pipes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/executable_directory.h"
#include "platform/process.h"

namespace {

using orvexa::platform::ProcessLaunch;

// Programs are built into the benchmark's own folder; empty when `name` is not there.
std::string program_beside_bench(const std::string& name) {
  auto directory = orvexa::platform::executable_directory();
  if (!directory) return {};
  std::string program = directory.value() + "/" + name;
  return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
}

void run_repeatedly(benchmark::State& state, const ProcessLaunch& launch) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    auto run = orvexa::platform::run_process(launch);
    if (!run) {
      state.SkipWithError(run.error().description.c_str());
      return;
    }
    bytes += static_cast<std::int64_t>(run.value().standard_output.size() +
                                       run.value().standard_error.size());
    benchmark::DoNotOptimize(run.value().standard_output.data());
  }
  state.SetBytesProcessed(bytes);
}

void bare_standin(benchmark::State& state) {
  const std::string program = program_beside_bench("orvexa-ipconfig");
  if (program.empty()) {
    state.SkipWithError("orvexa-ipconfig is not built beside the benchmark");
    return;
  }
  run_repeatedly(state,
                 {program, {"/C", "chcp 65001 > nul && ipconfig"}, std::chrono::seconds(30)});
}

// 8 MiB on each pipe in alternating uneven chunks.
void flooding_child(benchmark::State& state) {
  const std::string program = program_beside_bench("child-flood");
  if (program.empty()) {
    state.SkipWithError("child-flood (built with the tests) is not beside the benchmark");
    return;
  }
  run_repeatedly(state, {program, {std::to_string(8 << 20)}, std::chrono::seconds(30)});
}

// The parent mostly waits on the child, so wall-clock time is what counts.
BENCHMARK(bare_standin)->Name("report/bare_standin")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(flooding_child)
    ->Name("pipe_drain/flood_2x8MiB")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
