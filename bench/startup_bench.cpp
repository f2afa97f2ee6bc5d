// Headless start-up to the first complete screen, and one menu move.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/headless_run.h"

namespace {

void runScript(benchmark::State& state, std::string_view keys) {
  const taxes::DriveMap drives;
  for (auto _ : state) {
    std::ostringstream out, err;
    taxes::runHeadlessScript(keys, false, drives, out, err);
    benchmark::DoNotOptimize(out.str().size());
  }
}

void BM_HeadlessStartUp(benchmark::State& state) { runScript(state, ""); }
BENCHMARK(BM_HeadlessStartUp)->Unit(benchmark::kMicrosecond);

// The difference to the start-up is the cost of a hundred menu moves.
void BM_HundredMenuMoves(benchmark::State& state) {
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "<Down>";
  runScript(state, keys);
}
BENCHMARK(BM_HundredMenuMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
