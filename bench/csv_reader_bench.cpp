// Splitting the benchmark input into fields: the batch reader's own in-place
// splitter against Debian's header-only Fast C++ CSV Parser (libfccp), on
// the same bytes in memory, each touching every field.
#define CSV_IO_NO_THREAD
#include <libfccp/csv.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "batch/csv_split.h"
#include "returns_file.h"

namespace taxes {
namespace {

constexpr int kRows = 100000;
// Must match the number of names in kReturnsHeader: the header loop below cuts off exactly this
// many, and the reader, its names and its fields are all sized by it.
constexpr unsigned kColumns = 30;

struct FieldTotals {
  std::size_t fields = 0;
  std::size_t bytes = 0;
  bool field(std::string_view text) {
    ++fields;
    bytes += text.size();
    return true;
  }
  bool record() { return true; }
};

// The input is built before the timed loop, so only the splitting counts. The totals start afresh
// in each iteration, and handing their byte count to DoNotOptimize keeps the work from being
// dropped.
void BM_SplitOwnReader(benchmark::State& state) {
  const std::string csv = bench::returnsFile(kRows);
  std::string unquoted;
  for (auto _ : state) {
    FieldTotals totals;
    csv::splitRecords(csv, true, totals, unquoted);
    benchmark::DoNotOptimize(totals.bytes);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_SplitOwnReader)->Unit(benchmark::kMillisecond);

using FastReader = io::CSVReader<kColumns, io::trim_chars<' ', '\t'>, io::double_quote_escape<',', '"'>>;

// read_header wants every name as an argument of its own, so the index sequence spreads the array
// into kColumns arguments.
template <std::size_t... I>
void readHeader(FastReader& reader, const std::array<std::string, kColumns>& names, std::index_sequence<I...>) {
  reader.read_header(io::ignore_no_column, names[I]...);
}

template <std::size_t... I>
bool readRow(FastReader& reader, std::array<char*, kColumns>& fields, std::index_sequence<I...>) {
  return reader.read_row(fields[I]...);
}

void BM_SplitFastCppCsvParser(benchmark::State& state) {
  const std::string csv = bench::returnsFile(kRows);
  std::array<std::string, kColumns> names;
  std::string_view header = bench::kReturnsHeader;
  for (std::string& name : names) {
    // The last name ends at the line feed instead of a comma. For "id,status" the comma is at 2,
    // so the name is "id" and three characters are removed.
    const std::size_t end = header.find_first_of(",\n");
    name = header.substr(0, end);
    header.remove_prefix(end + 1);
  }
  for (auto _ : state) {
    // A reader consumes its input, so each iteration needs a new one, and reading the header is
    // timed too.
    FastReader reader("returns.csv", csv.data(), csv.data() + csv.size());
    readHeader(reader, names, std::make_index_sequence<kColumns>());
    std::array<char*, kColumns> fields{};
    std::size_t bytes = 0;
    // read_row hands back null-terminated strings without lengths, so strlen has to walk each
    // field.
    while (readRow(reader, fields, std::make_index_sequence<kColumns>()))
      for (const char* field : fields) bytes += std::strlen(field);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_SplitFastCppCsvParser)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace taxes
