#include "app/batch_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/messages.h"
#include "batch/compare.h"
#include "batch/report_writer.h"
#include "text/printable.h"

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

// Why standard input cannot be read (closed, a directory), or empty when it
// can: the reader would take either for an empty input.
std::string standardInputFault() {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  return {};
}

// Shows the results on a terminal with every byte other than the line ends
// printable, so that an id cannot act on the terminal; to a file or a pipe
// the results go byte for byte.
class PrintableOutput : public std::streambuf {
 public:
  explicit PrintableOutput(std::ostream& target) : target_(target.rdbuf()) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char byte = static_cast<char>(c);
    const std::string shown = byte == '\n' ? std::string(1, byte) : printable(std::string_view(&byte, 1));
    const auto size = static_cast<std::streamsize>(shown.size());
    return target_->sputn(shown.data(), size) == size ? c : traits_type::eof();
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
};

using BatchRun = std::function<int(std::istream&, std::ostream&, std::ostream&, const ReadOptions&)>;

// The mode on FILE with its messages marked as the program's.
int runBatchCommand(const std::string& file, std::ostream& out, std::ostream& err, const BatchRun& run) {
  PrefixedLines prefixed(err);
  std::ostream messages(&prefixed);
  return withBatchInput(file, err, [&](std::istream& in, const ReadOptions& options) {
    return run(in, out, messages, options);
  });
}

}  // namespace

int withBatchInput(const std::string& file, std::ostream& err,
                   const std::function<int(std::istream&, const ReadOptions&)>& run) {
  if (file.empty() || file == "-") {
    const std::string fault = standardInputFault();
    if (!fault.empty()) {
      reportError(err, "standard input: cannot read: " + fault);
      return kRunStopped;
    }
    return run(std::cin, optionsFor(0));
  }
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    reportError(err, file + ": cannot open: is a directory");
    return kRunStopped;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reportError(err, file + ": cannot open: " + std::strerror(errno));
    return kRunStopped;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return run(in, optionsFor(error ? 0 : size));
}

int runComputeCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, bool toTerminal,
                      const Law& law, ResultHeader header, std::span<const MarginalColumn> marginal) {
  return runBatchCommand(file, out, err, [&](std::istream& in, std::ostream& results, std::ostream& messages,
                                             ReadOptions options) {
    options.jobs = jobs;
    if (!toTerminal) return runComputeWithMarginal(in, results, messages, options, header, marginal, *law.income);
    PrintableOutput shown(results);
    std::ostream terminal(&shown);
    return runComputeWithMarginal(in, terminal, messages, options, header, marginal, *law.income);
  });
}

int runCompareCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, bool toTerminal,
                      std::span<const MarginalColumn> marginal, CompareOutput output) {
  return runBatchCommand(file, out, err, [&](std::istream& in, std::ostream& results, std::ostream& messages,
                                             ReadOptions options) {
    options.jobs = jobs;
    if (output != CompareOutput::Rows) {
      const TableForm form = output == CompareOutput::TableCsv ? TableForm::Csv : TableForm::Text;
      return runCompareTable(in, results, messages, options, marginal, form);
    }
    if (!toTerminal) return runCompare(in, results, messages, options, marginal);
    PrintableOutput shown(results);
    std::ostream terminal(&shown);
    return runCompare(in, terminal, messages, options, marginal);
  });
}

int runReportCommand(const std::string& file, int jobs, std::ostream& out, std::ostream& err, const Law& law) {
  return runBatchCommand(file, out, err, [jobs, &law](std::istream& in, std::ostream& results, std::ostream& messages,
                                                      ReadOptions options) {
    options.jobs = jobs;
    return runReport(in, results, messages, options, *law.income);
  });
}

}  // namespace taxes
