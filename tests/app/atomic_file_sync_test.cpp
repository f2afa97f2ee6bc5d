// The order of the calls that make a save survive a power cut: the new
// version is on the disk (fsync) before the rename puts it in place, and the
// folder is flushed after it. Nothing in the files shows this, so this
// program interposes fsync and rename: its own definitions take the place of
// the C library's for the code it links, record each call and pass it on.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/atomic_file.h"
#include "support/headless_run.h"
#include "support/shell_run.h"

namespace {

struct Call {
  std::string name, path, to;
};

std::vector<Call>& calls() {
  static std::vector<Call> recorded;
  return recorded;
}

std::string pathOf(int fd) {
  char target[PATH_MAX];
  const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
  return size < 0 ? std::string() : std::string(target, static_cast<std::size_t>(size));
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  calls().push_back({"fsync", pathOf(fd), ""});
  return next<int (*)(int)>("fsync")(fd);
}

extern "C" int rename(const char* from, const char* to) {
  calls().push_back({"rename", from, to});
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

namespace taxes {
namespace {

namespace fs = std::filesystem;

TEST(AtomicReplace, FlushesTheNewVersionBeforeTheRenameAndTheFolderAfter) {
  const TempDir dir;
  const fs::path folder = fs::canonical(dir.path());
  const fs::path path = dir.write("r.csv", "old\n");
  calls().clear();
  ASSERT_EQ(replaceFileAtomically(path.string(), "new\n"), "");
  EXPECT_EQ(fileText(path), "new\n");

  const std::vector<Call> seen = calls();
  std::size_t renamed = seen.size();
  for (std::size_t k = 0; k < seen.size(); ++k)
    if (seen[k].name == "rename" && seen[k].to == path.string()) renamed = k;
  ASSERT_LT(renamed, seen.size()) << "no rename onto the file";
  const std::string temporary = fs::weakly_canonical(seen[renamed].path).string();
  bool flushedBefore = false, folderAfter = false;
  for (std::size_t k = 0; k < seen.size(); ++k) {
    if (seen[k].name != "fsync") continue;
    if (k < renamed && seen[k].path == temporary) flushedBefore = true;
    if (k > renamed && seen[k].path == folder.string()) folderAfter = true;
  }
  EXPECT_TRUE(flushedBefore) << "the new version is not flushed before the rename";
  EXPECT_TRUE(folderAfter) << "the folder is not flushed after the rename";
}

}  // namespace
}  // namespace taxes
