// `taxes compute FILE` on files it cannot read.
#include <gtest/gtest.h>

#include <sstream>

#include "app/batch_commands.h"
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
