// The batch modes on several threads: the same bytes on both streams and the
// same exit status as on one, for inputs of many chunks with bad rows, quoted
// line ends, blank lines and faults that stop the run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "batch/batch.h"
#include "batch/report_writer.h"

namespace taxes {
namespace {

struct Result {
  int status;
  std::string out, err;
};

template <class Mode>
Result runWith(Mode mode, const std::string& csv, int jobs) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status = mode(in, out, err, ReadOptions{.jobs = jobs}, kIncomeTaxEarly1993);
  return {status, out.str(), err.str()};
}

Result computeWith(const std::string& csv, int jobs) { return runWith(runCompute, csv, jobs); }
Result reportWith(const std::string& csv, int jobs) { return runWith(runReport, csv, jobs); }

// Rows of every kind, with a bad one now and then; the line numbers of the
// bad rows (records, not text lines) are noted as the messages must give them.
struct Input {
  std::string csv;
  std::string expectedErrors;
};

Input mixedInput(int rows) {
  Input input{"id,status,exemptions,wages_h,item008,item015,ira_h,pension\r\n", ""};
  long long line = 1;
  for (int i = 0; i < rows; ++i) {
    ++line;
    if (i % 211 == 0) input.csv += "\n  \n";  // blank lines are no records
    if (i % 97 == 5) {
      input.csv += "bad" + std::to_string(i) + ",4,1,100,,,,\n";
      input.expectedErrors += "line " + std::to_string(line) + ": status: must be 1 or single, 2 or hoh, 3 or joint\n";
      continue;
    }
    if (i % 131 == 7) {
      input.csv += "neg" + std::to_string(i) + ",1,1,-5,,,,\n";
      input.expectedErrors += "line " + std::to_string(line) + ": wages_h: cannot be negative\n";
      continue;
    }
    // An id with a quoted line end and comma every so often.
    if (i % 53 == 0)
      input.csv += "\"r" + std::to_string(i) + "\nsecond, line \"\"q\"\"\"";
    else
      input.csv += "r" + std::to_string(i);
    input.csv += "," + std::to_string(1 + i % 3) + "," + std::to_string(2 + i % 4) + "," +
                 std::to_string(15000 + i * 7 % 90000) + "," + std::to_string(i % 2000) + ".5," +
                 std::to_string(-(i % 900)) + "," + (i % 5 == 0 ? "1500,Y" : ",") + (i % 2 ? "\r\n" : "\n");
  }
  return input;
}

TEST(BatchJobs, ComputeGivesTheSameBytesOnAnyNumberOfThreads) {
  // About 1.2 MB: several chunks, so rows and messages cross their borders.
  const Input input = mixedInput(20000);
  const Result serial = computeWith(input.csv, 1);
  EXPECT_EQ(serial.status, kSomeRowsFailed);
  EXPECT_EQ(serial.err, input.expectedErrors);
  EXPECT_NE(serial.out.find("\"r53\nsecond, line \"\"q\"\"\","), std::string::npos);
  for (int jobs : {2, 3, 8, 0}) {
    SCOPED_TRACE(jobs);
    const Result parallel = computeWith(input.csv, jobs);
    EXPECT_EQ(parallel.status, serial.status);
    EXPECT_TRUE(parallel.out == serial.out);
    EXPECT_EQ(parallel.err, serial.err);
  }
}

// The readable header goes out once, before the rows, on any number of
// threads; the rows after it are those under the item-code header.
TEST(BatchJobs, ComputeWithLabelsGivesTheSameBytesOnAnyNumberOfThreads) {
  const Input input = mixedInput(20000);
  const auto labelled = [&](int jobs) {
    std::istringstream in(input.csv);
    std::ostringstream out, err;
    const int status = runComputeWithHeader(in, out, err, ReadOptions{.jobs = jobs}, ResultHeader::Labels);
    return Result{status, out.str(), err.str()};
  };
  const Result serial = labelled(1);
  const Result codes = computeWith(input.csv, 1);
  EXPECT_TRUE(serial.out.starts_with("id,wages,"));
  EXPECT_TRUE(serial.out.substr(serial.out.find('\n')) == codes.out.substr(codes.out.find('\n')));
  for (int jobs : {3, 8}) {
    SCOPED_TRACE(jobs);
    const Result parallel = labelled(jobs);
    EXPECT_EQ(parallel.status, serial.status);
    EXPECT_TRUE(parallel.out == serial.out);
    EXPECT_EQ(parallel.err, serial.err);
  }
}

TEST(BatchJobs, ReportGivesTheSameBytesOnAnyNumberOfThreads) {
  const Input input = mixedInput(3000);
  const Result serial = reportWith(input.csv, 1);
  EXPECT_EQ(serial.err, input.expectedErrors);
  const Result parallel = reportWith(input.csv, 4);
  EXPECT_EQ(parallel.status, serial.status);
  EXPECT_TRUE(parallel.out == serial.out);
  EXPECT_EQ(parallel.err, serial.err);
  // One form feed between two reports: none before the first, none doubled
  // where a chunk begins.
  EXPECT_NE(serial.out.front(), '\f');
  EXPECT_EQ(serial.out.find("\f\f"), std::string::npos);
  // Each report names its row, the first with its line end shown as \x0A.
  EXPECT_EQ(serial.out.rfind("id: r0\\x0Asecond, line \"q\"\n", 0), 0u);
  EXPECT_NE(serial.out.find("\fid: r2999\n"), std::string::npos);
}

// A stray quote also throws the reader's count of quotes off for every chunk
// after it; those chunks must come to nothing.
TEST(BatchJobs, AFaultStopsTheRunAtTheSameRowOnAnyNumberOfThreads) {
  const char* const faults[] = {"x,1,\"1\"2,,,,,\n", "x,1,1\"2,,,,,\n"};
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    Input input = mixedInput(12000);
    input.csv += fault;
    input.csv += mixedInput(30000).csv.substr(input.csv.find('\n') + 1);
    const Result serial = computeWith(input.csv, 1);
    EXPECT_EQ(serial.status, kRunStopped);
    EXPECT_EQ(serial.err, input.expectedErrors + "line 12002: malformed CSV: a quote inside a field that is not "
                                                 "quoted, or text after a closing quote\n");
    const Result parallel = computeWith(input.csv, 8);
    EXPECT_EQ(parallel.status, serial.status);
    EXPECT_TRUE(parallel.out == serial.out);
    EXPECT_EQ(parallel.err, serial.err);
  }
}

}  // namespace
}  // namespace taxes
