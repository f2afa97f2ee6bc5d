// `taxes compute FILE` on files it cannot read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "app/batch_commands.h"
#include "app/columns_command.h"
#include "support/headless_run.h"
#include "support/shell_run.h"

namespace taxes {
namespace {

TEST(BatchCommands, UnreadableFileStopsTheRun) {
  std::ostringstream out, err;
  EXPECT_EQ(runComputeCommand("/nonexistent/returns.csv", 1, out, err), kRunStopped);
  EXPECT_EQ(err.str(), "taxes: /nonexistent/returns.csv: cannot open: No such file or directory\n");
  EXPECT_EQ(out.str(), "");
  std::ostringstream out2, err2;
  EXPECT_EQ(runComputeCommand("/", 1, out2, err2), kRunStopped);
  EXPECT_EQ(err2.str(), "taxes: /: cannot open: is a directory\n");
}

// An id is echoed byte for byte to a file or a pipe; on a terminal its
// control bytes must not act on it.
TEST(BatchCommands, AnIdShownOnATerminalIsPrintable) {
  const TempDir dir;
  const std::string file = dir.write("returns.csv", "id,status,exemptions\n\"x\x1b]0;T\x07\",1,1\n").string();
  for (const bool toTerminal : {false, true}) {
    std::ostringstream out, err;
    EXPECT_EQ(runComputeCommand(file, 1, out, err, toTerminal), 0) << err.str();
    const std::string rows = out.str();
    const std::string row = rows.substr(rows.find('\n') + 1);
    EXPECT_EQ(row.rfind(toTerminal ? "x\\x1B]0;T\\x07," : "x\x1b]0;T\x07,", 0), 0u) << row;
    EXPECT_EQ(rows.back(), '\n');
  }
}

// On a terminal (standard error one, the results going to a file) the count
// of rows read shows every 100,000 rows, with the part of a file read; of
// standard input the size is unknown, so no part is shown. The line is
// cleared at the end. script(1) gives the run its terminal.
TEST(BatchCommands, ProgressOnATerminalShowsThePartOfAFileOnly) {
  const char* binary = std::getenv("TAXES_BINARY");
  ASSERT_NE(binary, nullptr) << "TAXES_BINARY names the program (ctest sets it)";
  if (shellOutput("command -v script").empty()) GTEST_SKIP() << "no script(1) to give the run a terminal";
  const TempDir dir;
  std::string csv = "status,exemptions\n";
  for (int k = 0; k < 100001; ++k) csv += "1,1\n";
  dir.write("returns.csv", csv);
  const std::pair<const char*, const char*> cases[] = {{"returns.csv", "\rread 100000 rows (100%)\r"},
                                                       {"- < returns.csv", "\rread 100000 rows\r"}};
  for (const auto& [input, shown] : cases) {
    const std::string run = "'" + std::string(binary) + "' compute " + input + " > results.csv";
    const std::string typed = shellOutput("cd '" + dir.path().string() + "' && script -qec \"" + run +
                                          "\" /dev/null 2>&1; echo status=$?");
    EXPECT_NE(typed.find(shown), std::string::npos) << input << ": " << typed;
    EXPECT_NE(typed.find("\r" + std::string(40, ' ') + "\r"), std::string::npos) << input << ": " << typed;
    EXPECT_NE(typed.find("status=0"), std::string::npos) << input << ": " << typed;
  }
}

}  // namespace
}  // namespace taxes

namespace taxes {
namespace {

// The column list names every input column the reader takes and every
// output column, each with a label; --header labels uses distinct names.
TEST(Columns, ListEveryColumnWithALabelAndTheShortNames) {
  std::ostringstream listing;
  printColumns(listing);
  std::set<std::string> inputs, outputs;
  std::istringstream lines(listing.str());
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, kind, label;
    words >> name >> kind >> label;
    EXPECT_FALSE(label.empty()) << line;
    (kind == "input" ? inputs : outputs).insert(name);
  }
  // Lines as a user reads them: the label cut from the catalogue, and the
  // estates' note on both spouses.
  for (const char* whole : {"item008    input  Taxable Interest Income       0 or more; default 0\n",
                            "item176    input  Value of estate of Spouse #2  0 or more; estate planner only, compute "
                            "ignores it; default 0\n"})
    EXPECT_NE(listing.str().find(whole), std::string::npos) << whole;
  for (const std::string& name : inputColumnNames()) EXPECT_EQ(inputs.count(name), 1u) << name;
  EXPECT_EQ(inputs.size(), inputColumnNames().size());
  EXPECT_EQ(outputs.size(), 1 + std::size(kResultCodes));

  std::istringstream in("status,exemptions\n1,1\n");
  std::ostringstream out, err;
  ASSERT_EQ(runComputeWithHeader(in, out, err, {}, ResultHeader::Labels), 0) << err.str();
  const std::string header = out.str().substr(0, out.str().find('\n'));
  std::set<std::string> names;
  std::istringstream fields(header);
  for (std::string field; std::getline(fields, field, ',');) {
    EXPECT_FALSE(field.empty());
    if (field != "id") {
      EXPECT_NE(listing.str().find("--header labels: " + field + "\n"), std::string::npos) << field;
    }
    names.insert(field);
  }
  EXPECT_EQ(names.size(), 1 + std::size(kResultCodes)) << header;
  EXPECT_TRUE(header.starts_with("id,wages,")) << header;
  EXPECT_NE(header.find(",agi,"), std::string::npos);
  EXPECT_TRUE(header.ends_with(",net_tax_due,ceiling_gain")) << header;
}

}  // namespace
}  // namespace taxes
