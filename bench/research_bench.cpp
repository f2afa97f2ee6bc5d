// The research modes beside `taxes compute` on the same 1,000,000 rows in
// memory, one thread: compute with one marginal rate (two engine runs a
// row), compare (two laws) and its table, each to be read as a ratio of
// rows a second to BM_Compute's.
#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

#include "batch/batch.h"
#include "batch/compare.h"
#include "batch/marginal.h"
#include "returns_file.h"

namespace taxes {
namespace {

// Counts what is written and keeps nothing, like a fast pipe.
class DiscardBuffer final : public std::streambuf {
 public:
  // Starts at zero with each new buffer, and run makes one per pass, so it holds the bytes of a
  // single pass.
  std::size_t written = 0;

 protected:
  // Returning n tells the stream that all characters were taken. A smaller count would put the
  // stream into a failed state and stop further output.
  std::streamsize xsputn(const char*, std::streamsize n) override {
    written += static_cast<std::size_t>(n);
    return n;
  }
  // The buffer sets up no put area, so a character written singly arrives here. Returning it,
  // rather than end of file, reports success.
  int_type overflow(int_type c) override {
    ++written;
    return c;
  }
};

constexpr int kRows = 1000000;

// Built at the first call and then shared by all the benchmarks here. run calls it before its
// timed loop, so making the rows is not measured.
const std::string& returns() {
  static const std::string csv = bench::returnsFile(kRows);
  return csv;
}

const std::vector<MarginalColumn>& wages() {
  static const std::vector<MarginalColumn> columns = parseMarginals(std::vector<std::string>{"wages_h"}).columns;
  return columns;
}

using Mode = std::function<int(std::istream&, std::ostream&, std::ostream&, const ReadOptions&)>;

// Every mode goes through this one loop, which keeps the ratios between them fair. Copying the
// input into a new stream is inside the timed part for each mode alike; the stream must be new
// because a pass reads it to its end.
void run(benchmark::State& state, const Mode& mode) {
  const std::string& csv = returns();
  for (auto _ : state) {
    std::istringstream in(csv);
    DiscardBuffer sink;
    std::ostream out(&sink);
    std::ostringstream err;
    if (mode(in, out, err, ReadOptions{.jobs = 1}) != kAllRowsComputed)
      state.SkipWithError(err.str().substr(0, 200).c_str());
    benchmark::DoNotOptimize(sink.written);
  }
  // Counts rows, not passes: three passes make 3,000,000 items, whatever number of engine runs a
  // row takes in the mode.
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Compute(benchmark::State& state) {
  run(state, [](std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
    return runCompute(in, out, err, options);
  });
}
void BM_ComputeMarginalWages(benchmark::State& state) {
  run(state, [](std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
    return runComputeWithMarginal(in, out, err, options, ResultHeader::Codes, wages());
  });
}
void BM_Compare(benchmark::State& state) {
  run(state, [](std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
    return runCompare(in, out, err, options);
  });
}
void BM_CompareMarginalWages(benchmark::State& state) {
  run(state, [](std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
    return runCompare(in, out, err, options, wages());
  });
}
void BM_CompareTable(benchmark::State& state) {
  run(state, [](std::istream& in, std::ostream& out, std::ostream& err, const ReadOptions& options) {
    return runCompareTable(in, out, err, options, {}, TableForm::Csv);
  });
}
// Rates are taken from wall-clock time, not processor time. Keep the same setting on all five, or
// their ratios mean nothing.
BENCHMARK(BM_Compute)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeMarginalWages)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareMarginalWages)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareTable)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace taxes
