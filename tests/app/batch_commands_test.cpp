// `taxes compute FILE` on files it cannot read.
#include <gtest/gtest.h>

#include <sstream>

#include "app/batch_commands.h"

namespace taxes {
namespace {

TEST(BatchCommands, UnreadableFileStopsTheRun) {
  std::ostringstream out, err;
  EXPECT_EQ(runComputeCommand("/nonexistent/returns.csv", 1, out, err), kRunStopped);
  EXPECT_EQ(err.str(), "/nonexistent/returns.csv: cannot open: No such file or directory\n");
  EXPECT_EQ(out.str(), "");
  std::ostringstream out2, err2;
  EXPECT_EQ(runComputeCommand("/", 1, out2, err2), kRunStopped);
  EXPECT_EQ(err2.str(), "/: cannot open: is a directory\n");
}

}  // namespace
}  // namespace taxes
