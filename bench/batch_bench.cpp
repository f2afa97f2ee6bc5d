// `taxes compute` end to end on 1,000,000 rows in memory: parse, validate,
// compute, write, on 1, 2, 4 and 8 threads and one per core (0).
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "batch/batch.h"
#include "returns_file.h"

namespace taxes {
namespace {

// Counts what is written and keeps nothing, like a fast pipe.
class DiscardBuffer final : public std::streambuf {
 public:
  std::size_t written = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    written += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++written;
    return c;
  }
};

constexpr int kRows = 1000000;

const std::string& returns() {
  static const std::string csv = bench::returnsFile(kRows);
  return csv;
}

void computeCommand(benchmark::State& state, const IncomeTaxLaw& law) {
  const std::string& csv = returns();
  const ReadOptions options{.jobs = static_cast<int>(state.range(0))};
  for (auto _ : state) {
    std::istringstream in(csv);
    DiscardBuffer sink;
    std::ostream out(&sink);
    std::ostringstream err;
    const int status = runCompute(in, out, err, options, law);
    if (status != kAllRowsComputed) state.SkipWithError(err.str().substr(0, 200).c_str());
    benchmark::DoNotOptimize(sink.written);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
  state.SetLabel("rows");
}
void BM_ComputeCommand(benchmark::State& state) { computeCommand(state, kIncomeTaxEarly1993); }
// `taxes compute --law enacted`: the same rows by the enacted law.
void BM_ComputeCommandEnacted(benchmark::State& state) { computeCommand(state, kIncomeTaxEnacted1993); }
BENCHMARK(BM_ComputeCommand)->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeCommandEnacted)->ArgName("jobs")->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace taxes
