// Writes the benchmark input of N rows to standard output, for timing the
// `taxes` binary as a whole: make_returns 1000000 > returns.csv
#include <cstdio>
#include <cstdlib>
#include <string>

#include "returns_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_returns ROWS\n", stderr);
    return 2;
  }
  const long long rows = std::atoll(argv[1]);
  std::string block;
  for (long long i = 0; i < rows; ++i) {
    if (i == 0) block += taxes::bench::kReturnsHeader;
    taxes::bench::appendReturn(block, i);
    if (block.size() > (1 << 20) || i + 1 == rows) {
      if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size()) return 1;
      block.clear();
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
