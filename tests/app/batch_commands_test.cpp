// `taxes compute FILE` on files it cannot read.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app/batch_commands.h"
#include "app/columns_command.h"
#include "support/headless_run.h"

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
