#include "app/batch_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "batch/report_writer.h"

namespace taxes {
namespace {

// Progress is worth showing only on a terminal that is not also receiving
// the results, and only for a large input (the reader shows nothing before
// its first 100,000 rows).
ReadOptions optionsFor(std::uintmax_t inputSize) {
  ReadOptions options;
  options.inputSize = inputSize;
  if (isatty(STDERR_FILENO) && !isatty(STDOUT_FILENO)) options.progress = &std::cerr;
  return options;
}

}  // namespace

int withBatchInput(const std::string& file, std::ostream& err,
                   const std::function<int(std::istream&, const ReadOptions&)>& run) {
  if (file.empty() || file == "-") return run(std::cin, optionsFor(0));
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    err << file << ": cannot open: is a directory\n";
    return kRunStopped;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file << ": cannot open: " << std::strerror(errno) << '\n';
    return kRunStopped;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return run(in, optionsFor(error ? 0 : size));
}

int runComputeCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, const Law& law) {
  return withBatchInput(file, err, [&](std::istream& in, ReadOptions options) {
    options.jobs = jobs;
    return runCompute(in, out, err, options, *law.income);
  });
}

int runReportCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, const Law& law) {
  return withBatchInput(file, err, [&](std::istream& in, ReadOptions options) {
    options.jobs = jobs;
    return runReport(in, out, err, options, *law.income);
  });
}

}  // namespace taxes
