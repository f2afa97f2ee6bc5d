// `taxes compute` end to end on 100,000 rows: parse, validate, compute, write.
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "batch/batch.h"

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

constexpr int kRows = 100000;

// Rows of every filing status with wages, business and investment income,
// IRA, benefits and itemized deductions, varied from row to row.
std::string returnsFile() {
  std::string csv =
      "id,status,exemptions,age_blind,wages_h,wages_w,se_h,se_w,ira_h,ira_w,pension,item008,item009,item011,"
      "item095,item014,item046,item043,item015,item020,item024,item025,item026,item027,item028,item030,item033,"
      "item042,item119,item120\n";
  for (int i = 0; i < kRows; ++i) {
    const int status = 1 + i % 3;
    const bool joint = status == 3;
    csv += "r" + std::to_string(i) + ',' + std::to_string(status) + ',' + std::to_string(joint ? 2 + i % 3 : 1 + i % 2) +
           ',' + std::to_string(i % 3) + ',' + std::to_string(20000 + (i * 37) % 150000) + ',' +
           (joint ? std::to_string((i * 53) % 60000) : "") + ',' + std::to_string(i % 5 == 0 ? (i * 11) % 40000 : 0) +
           ',' + (joint ? std::to_string(i % 7 == 0 ? 15000 : 0) : "") + ',' + std::to_string(i % 4 == 0 ? 2000 : 0) +
           ',' + (joint ? "1500" : "") + ',' + (i % 2 ? "Y" : "N") + ',' + std::to_string((i * 7) % 3000) + ',' +
           std::to_string((i * 13) % 2000) + ',' + std::to_string((i * 17) % 9000 - 3000) + ',' +
           std::to_string((i * 19) % 4000 - 2000) + ',' + std::to_string(i % 6 == 0 ? 12000 : 0) + ",1000,200," +
           std::to_string(-((i * 23) % 30000)) + ",0,3000,1500," + std::to_string(3000 + (i * 29) % 8000) + ',' +
           std::to_string((i * 31) % 12000) + ",1000,2000,800," + std::to_string((i * 41) % 5000 - 2500) + ',' +
           std::to_string(5000 + (i * 43) % 20000) + ",1000\n";
  }
  return csv;
}

void computeCommand(benchmark::State& state, const IncomeTaxLaw& law) {
  const std::string csv = returnsFile();
  for (auto _ : state) {
    std::istringstream in(csv);
    DiscardBuffer sink;
    std::ostream out(&sink);
    std::ostringstream err;
    const int status = runCompute(in, out, err, {}, law);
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
BENCHMARK(BM_ComputeCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeCommandEnacted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace taxes
