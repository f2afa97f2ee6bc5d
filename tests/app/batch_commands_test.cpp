// `taxes compute FILE` on files it cannot read.
#include <gtest/gtest.h>

#include <sstream>

#include "app/batch_commands.h"

namespace taxes {
namespace {

TEST(BatchCommands, UnreadableFileStopsTheRun) {
  std::ostringstream out, err;
  EXPECT_EQ(runComputeCommand("/nonexistent/returns.csv", out, err), kRunStopped);
  EXPECT_EQ(err.str(), "taxes: /nonexistent/returns.csv: cannot open: No such file or directory\n");
  EXPECT_EQ(out.str(), "");
  std::ostringstream out2, err2;
  EXPECT_EQ(runComputeCommand("/", out2, err2), kRunStopped);
  EXPECT_EQ(err2.str(), "taxes: /: cannot open: is a directory\n");
}

}  // namespace
}  // namespace taxes
