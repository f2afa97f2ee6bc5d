// `--return FILE`: a return kept between runs. Through the binary, so the
// exit statuses, the messages and the file on disk are what a user gets.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/atomic_file.h"
#include "app/return_file.h"
#include "law/filing_status.h"
#include "law/items.h"
#include "support/headless_run.h"
#include "support/shell_run.h"

namespace taxes {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// The program in dir with the arguments and the key script; the file names
// in args are relative to dir.
ProgramRun runTaxes(const TempDir& dir, const std::string& args, const std::string& keys, const std::string& prefix = "") {
  const char* binary = std::getenv("TAXES_BINARY");
  if (binary == nullptr) {
    ADD_FAILURE() << "TAXES_BINARY names the program (ctest sets it)";
    return {};
  }
  dir.write("keys", keys);
  const std::string status = shellOutput("cd '" + dir.path().string() + "' && " + prefix + "'" + binary + "' " + args +
                                         " --keys keys >out 2>err; echo $?");
  return {std::atoi(status.c_str()), fileText(dir.path() / "out"), fileText(dir.path() / "err")};
}

// Root may write where the permissions say no one can: the cases about
// permissions run as an unprivileged user then.
std::string unprivileged() { return geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : ""; }

// Every name in the folder but the run's own files.
std::vector<std::string> otherFiles(const TempDir& dir, const std::string& kept) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name != kept && name != "keys" && name != "out" && name != "err") names.push_back(name);
  }
  return names;
}

// A Single return typed through the item list: exemptions, wages, interest,
// state taxes and mortgage interest, tax withheld (which ITAX holds negated).
const std::string kTypedReturn =
    "<Enter>"
    "<PgDn><Enter><Space>"
    "<Down><Down><Down><Down><Enter>1<Enter>"
    "<Down><Down><Down><Down><Down><Down><Down><Enter>45000<Enter>"
    "<Down><Enter>1200<Enter>"
    "<PgDn><PgDn><Down><Down><Down><Down><Down><Down><Enter>3100<Enter>"
    "<Down><Enter>8000<Enter>"
    "<PgDn><PgDn><Down><Down><Down><Down><Down><Down><Enter>6000<Enter>"
    "<Esc>";
const std::string kLook = "E<Enter><Screen><PgDn><Screen><Esc>I<Enter>";
const std::string kReportPages = "<Screen><End><Screen><Esc>";
const std::string kLeave = "M<Enter>";

TEST(KeptReturn, RoundTripThroughTheDialogsGivesTheSameListAndReport) {
  const TempDir dir;
  // The first run types the return, answers the age and blindness questions
  // ITAX asks, and leaves through MAIN; the second only looks.
  const ProgramRun typed = runTaxes(dir, "--return r.csv", kTypedReturn + kLook + "N<Enter>N<Enter>" + kReportPages + kLeave);
  ASSERT_EQ(typed.status, 0) << typed.err;
  ASSERT_TRUE(fs::exists(dir.path() / "r.csv"));
  const ProgramRun reopened = runTaxes(dir, "--return r.csv", kLook + kReportPages + kLeave);
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  const std::vector<std::string> before = screensOf(typed.out), after = screensOf(reopened.out);
  ASSERT_EQ(before.size(), 5u);
  ASSERT_EQ(after.size(), 5u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(before[k], after[k]) << "screen " << k;
  EXPECT_NE(before[2].find("45,000"), std::string::npos) << before[2];
  // The file is the batch input: compute reads it as ITAX computed it.
  const std::string computed =
      shellOutput("'" + std::string(std::getenv("TAXES_BINARY")) + "' compute '" + (dir.path() / "r.csv").string() +
                  "' --header labels");
  EXPECT_NE(computed.find("\n2,45000,1200,"), std::string::npos) << computed;
  EXPECT_EQ(otherFiles(dir, "r.csv"), std::vector<std::string>{});
}

// Leaving through MAIN before anything is typed still creates the file, with
// a row that has no status yet, and that file opens again as it is.
TEST(KeptReturn, ANewReturnLeftThroughMainIsCreatedAndOpensAgain) {
  const TempDir dir;
  const ProgramRun left = runTaxes(dir, "--return r.csv", kLeave);
  ASSERT_EQ(left.status, 0) << left.err;
  const std::string written = fileText(dir.path() / "r.csv");
  ASSERT_NE(written.find('\n'), std::string::npos) << "MAIN created no return file";
  EXPECT_EQ(written.substr(written.find('\n') + 1, 1), ",") << written;
  const ProgramRun reopened = runTaxes(dir, "--return r.csv", kLeave);
  EXPECT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(reopened.err, "");
  EXPECT_EQ(fileText(dir.path() / "r.csv"), written);
}

TEST(KeptReturn, UnchangedFileIsLeftAloneAndRowIsReadOnly) {
  const TempDir dir;
  // Laid out by hand, not as the program writes it.
  const std::string batch = "id,status,exemptions,wages_h\na,single,1,1000\nb,joint,2,2000\n";
  dir.write("r.csv", "exemptions,status\n1,hoh\n");
  dir.write("batch.csv", batch);
  EXPECT_EQ(runTaxes(dir, "--return r.csv", kLeave).status, 0);
  EXPECT_EQ(fileText(dir.path() / "r.csv"), "exemptions,status\n1,hoh\n");
  // --row b opens the joint row; answering the questions ITAX asks changes
  // the entries, and leaving still writes nothing.
  const ProgramRun row = runTaxes(dir, "--return batch.csv --row b",
                                  "I<Enter>N<Enter>N<Enter>N<Enter>N<Enter><Screen><Esc>" + kLeave);
  EXPECT_EQ(row.status, 0) << row.err;
  const std::string report = screensOf(row.out).at(0);
  EXPECT_NE(report.find("FILING STATUS:  Married Filing Joint Return"), std::string::npos) << report;
  EXPECT_NE(report.find("Wages or Salary Income              2,000"), std::string::npos) << report;
  EXPECT_EQ(fileText(dir.path() / "batch.csv"), batch);
}

TEST(KeptReturn, ScreensSayTheEntriesAreSavedInTheSameSpace) {
  const TempDir dir;
  const std::string keys = "M<F1><Screen><Enter>H<Enter><PgDn><Screen><Esc>";
  const std::vector<std::string> kept = screensOf(runTaxes(dir, "--return r.csv", keys).out);
  const std::vector<std::string> plain = screensOf(runHeadless(keys, {.attrs = false, .drives = {}}));
  ASSERT_EQ(kept.size(), 3u);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_NE(plain[0].find("memory of all tax"), std::string::npos);
  EXPECT_NE(kept[0].find("also save in the  return file  all  the tax"), std::string::npos) << kept[0];
  EXPECT_NE(plain[1].find("it is not saved: it is lost"), std::string::npos);
  EXPECT_NE(kept[1].find("and the return file keeps it when you go back to the"), std::string::npos) << kept[1];
  // Only those lines change.
  for (std::size_t k = 0; k < 2; ++k) {
    std::istringstream a(kept[k]), b(plain[k]);
    int differing = 0;
    for (std::string x, y; std::getline(a, x) && std::getline(b, y);) differing += x != y;
    EXPECT_EQ(differing, 1) << "screen " << k;
  }
}

// The IRA item a reopened return shows is the contribution the dialog took
// last: the wife's on a joint return, unless the husband's is above 2,000
// (the 2,250 that leaves her nothing), and the husband's otherwise.
TEST(KeptReturn, TheIraItemIsTheContributionTypedLast) {
  struct Case {
    const char* name;
    int status;
    std::int32_t husband, wife, item;
  };
  const Case cases[] = {
      {"husband alone, single", kSingle, 2000, 0, 2000},
      {"husband alone, joint", kJoint, 1500, 0, 0},
      {"husband's 2,250, joint", kJoint, 2250, 0, 2250},
      {"wife alone, joint", kJoint, 0, 1200, 1200},
      {"both, joint", kJoint, 1500, 1800, 1800},
      {"none", kSingle, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchReturn row;
    row.entries.filingStatus = c.status;
    row.entries.iraHusband = c.husband;
    row.entries.iraWife = c.wife;
    EXPECT_EQ(enteredReturn(row).item(Item::IraDeduction), c.item);
  }
}

struct BadReturn {
  const char* name;
  std::string content;  // of the file; empty: see make
  std::string args;
  std::string message;
  void (*make)(const TempDir&) = nullptr;
  bool aboutPermissions = false;  // run as an unprivileged user when root
};

void PrintTo(const BadReturn& c, std::ostream* os) { *os << c.name; }

class BadReturnFile : public testing::TestWithParam<BadReturn> {};

TEST_P(BadReturnFile, IsRefusedBeforeTheProgramStartsAndLeftAsItWas) {
  const BadReturn& c = GetParam();
  const TempDir dir;
  if (!c.content.empty()) dir.write("r.csv", c.content);
  if (c.make) c.make(dir);
  const fs::file_type type = fs::symlink_status(dir.path() / "r.csv").type();
  // A run that waits on a pipe ends here as a failure, not a hang.
  const ProgramRun run =
      runTaxes(dir, c.args, kTypedReturn + kLeave, "timeout 20 " + (c.aboutPermissions ? unprivileged() : std::string()));
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");  // nothing ran
  EXPECT_EQ(fs::symlink_status(dir.path() / "r.csv").type(), type);
  if (type == fs::file_type::regular) {
    EXPECT_EQ(fileText(dir.path() / "r.csv"), c.content);
  }
}

const BadReturn kBadReturns[] = {
    {"RefusedRow", "status,exemptions,wages_h\nsingle,1,-5\n", "--return r.csv", "r.csv: line 2: wages_h: cannot be negative"},
    {"RefusedHeader", "status,exemptions,colour\nsingle,1,red\n", "--return r.csv", "r.csv: line 1: colour: unknown column"},
    {"Empty", "", "--return r.csv", "the input is empty",
     [](const TempDir& d) { d.write("r.csv", ""); }},
    {"TwoRowsWithoutRow", "status,exemptions\n1,1\n3,2\n", "--return r.csv", "holds 2 returns: choose one with --row ID"},
    {"UnknownRow", "id,status,exemptions\na,1,1\n", "--return r.csv --row b", "--row b: no row has this id"},
    {"RowTwice", "id,status,exemptions\na,1,1\na,2,1\n", "--return r.csv --row a", "more than one row has this id"},
    {"RowOfNoFile", "", "--return r.csv --row 2", "r.csv: no such file"},
    {"RowWithoutReturn", "", "--row 2", "--row needs --return"},
    {"AFolder", "", "--return r.csv", "r.csv: is a directory",
     [](const TempDir& d) { fs::create_directories(d.path() / "r.csv"); }},
    {"ReadOnly", "status,exemptions\n1,1\n", "--return r.csv", "r.csv: read-only",
     [](const TempDir& d) { fs::permissions(d.path() / "r.csv", fs::perms::owner_read | fs::perms::group_read); }},
    {"NoFolder", "", "--return gone/r.csv", "gone/r.csv: cannot create a file in its folder"},
    // The file could be written in place, but a save replaces it through a
    // new file beside it.
    {"FolderWithoutWrite", "status,exemptions\n1,1\n", "--return r.csv", "r.csv: cannot create a file in its folder",
     [](const TempDir& d) {
       fs::permissions(d.path() / "r.csv", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                               ~fs::perms::others_exec);
       fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     true},
    {"NamedPipe", "", "--return r.csv", "--return r.csv: not a regular file",
     [](const TempDir& d) { ASSERT_EQ(mkfifo((d.path() / "r.csv").c_str(), 0600), 0); }},
    {"Device", "", "--return /dev/null", "--return /dev/null: not a regular file"},
    {"EmptyRowId", "status,exemptions\n1,1\n", "--return r.csv --row ''", "--row: the id is empty"},
    // Replacing the file would leave the other name with the old return.
    {"HardLinks", "status,exemptions\n1,1\n", "--return r.csv", "r.csv: has 2 hard links",
     [](const TempDir& d) { fs::create_hard_link(d.path() / "r.csv", d.path() / "other.csv"); }},
};

INSTANTIATE_TEST_SUITE_P(Table, BadReturnFile, testing::ValuesIn(kBadReturns),
                         [](const testing::TestParamInfo<BadReturn>& info) { return std::string(info.param.name); });

TEST(KeptReturn, UnreadableFileIsRefused) {
  const TempDir dir;
  dir.write("r.csv", "status,exemptions\n1,1\n");
  fs::permissions(dir.path() / "r.csv", fs::perms::none);
  const ProgramRun run = runTaxes(dir, "--return r.csv", kLeave, unprivileged());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("r.csv: cannot open: Permission denied"), std::string::npos) << run.err;
}

// A full disk: a small tmpfs filled up. Mounting needs the privilege to.
TEST(KeptReturn, FullDiskOnLeavingKeepsTheOldFileAndExitsWithOne) {
  const TempDir dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directories(disk);
  if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  // The questions not answered yet, so that answering them is a change.
  const std::string old = "status,exemptions,age_blind\nsingle,1,\n";
  dir.write("disk/r.csv", old);
  std::system(("dd if=/dev/zero of='" + (disk / "fill").string() + "' bs=4k 2>/dev/null").c_str());
  const ProgramRun run = runTaxes(dir, "--return disk/r.csv", "I<Enter>N<Enter>N<Enter><Esc>" + kLeave);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("taxes: cannot write disk/r.csv: No space left on device"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("exit main"), std::string::npos);
  EXPECT_EQ(fileText(disk / "r.csv"), old);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(disk)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"fill", "r.csv"}));
  std::system(("umount '" + disk.string() + "'").c_str());
}

// The same fault where nothing can be mounted: a file size limit fails
// every write of the new file (SIGXFSZ ignored, so write returns EFBIG).
TEST(AtomicReplace, FailedWriteLeavesTheOldFile) {
  const TempDir dir;
  const fs::path path = dir.write("r.csv", "old\n");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{.rlim_cur = 2, .rlim_max = RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string message = replaceFileAtomically(path.string(), "a longer new version\n");
    _exit(message.find("cannot write " + path.string() + ": File too large") == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(fileText(path), "old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

// Killed at any moment while it replaces the file, the writer leaves one of
// the two whole versions. Large versions make each save long enough to be
// interrupted in its writing, its flush and its rename.
TEST(AtomicReplace, KillAtRandomMomentsLeavesAWholeVersion) {
  const TempDir dir;
  const std::string path = (dir.path() / "r.csv").string();
  const std::string versions[] = {std::string(1 << 20, 'a') + "\n", std::string(1 << 19, 'b') + "\n"};
  ASSERT_EQ(replaceFileAtomically(path, versions[0]), "");
  std::mt19937 random(13);
  std::uniform_int_distribution<int> delay(0, 30000);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      for (int k = 1;; ++k) replaceFileAtomically(path, versions[k % 2]);
    }
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string text = fileText(path);
    EXPECT_TRUE(text == versions[0] || text == versions[1]) << "round " << round << ": " << text.size() << " bytes";
  }
}

TEST(AtomicReplace, KeepsThePermissionsOfTheOldFileAndALinkToIt) {
  const TempDir dir;
  const fs::path path = dir.write("kept/r.csv", "old\n"), link = dir.path() / "r.csv";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(path, link);
  ASSERT_EQ(replaceFileAtomically(link.string(), "new\n"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fileText(path), "new\n");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A return whose age and blindness questions are not answered yet, and the
// keys that answer them (the taxpayer 65 or older, or not) and leave.
const std::string kUnanswered = "status,exemptions,age_blind\nsingle,1,\n";
const std::string kAnswerNo = "I<Enter>N<Enter>N<Enter><Esc>" + kLeave;
const std::string kAnswerYes = "I<Enter>Y<Enter>N<Enter><Esc>" + kLeave;

// The row of a kept return from its status to its age_blind answer (one
// digit).
std::string rowStart(const std::string& text) {
  const std::size_t start = text.find('\n') + 1;
  return text.substr(start, text.find(',', text.find(',', start) + 1) + 2 - start);
}

// Hidden files in the folder: the temporary files of a save.
std::vector<std::string> hiddenFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
  return names;
}

// SIGTERM while the new file is being flushed (each fsync held up for a
// second): the save completes, no temporary file stays, and the program then
// ends by the signal.
TEST(KeptReturn, SignalDuringTheSaveWaitsForTheSave) {
  if (shellOutput("command -v strace").empty()) GTEST_SKIP() << "strace is not installed";
  if (shellOutput("strace -o /dev/null true && echo yes").empty()) GTEST_SKIP() << "strace cannot trace here";
  const TempDir dir;
  dir.write("r.csv", kUnanswered);
  dir.write("keys", kAnswerNo);
  const std::string binary = std::getenv("TAXES_BINARY");
  const std::string run = "cd '" + dir.path().string() +
                          "' && { strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1000000 "
                          "sh -c 'echo $$ >pid; exec \"$0\" --keys keys --return r.csv >out 2>err' '" +
                          binary + "'; echo $? >status; } &";
  ASSERT_EQ(std::system(run.c_str()), 0);
  // The temporary file holds the new return once its flush has begun.
  bool saving = false;
  for (int k = 0; k < 2000 && !saving; ++k) {
    for (const std::string& name : hiddenFiles(dir))
      if (name.starts_with(".r.csv.") && fs::file_size(dir.path() / name) > 0) saving = true;
    if (!saving) usleep(5000);
  }
  ASSERT_TRUE(saving) << "the save never began";
  ASSERT_EQ(std::system(("kill -TERM $(cat '" + (dir.path() / "pid").string() + "')").c_str()), 0);
  for (int k = 0; k < 2000 && fileText(dir.path() / "status").empty(); ++k) usleep(5000);
  EXPECT_EQ(std::atoi(fileText(dir.path() / "status").c_str()), 128 + SIGTERM);
  EXPECT_EQ(rowStart(fileText(dir.path() / "r.csv")), "single,1,0");
  EXPECT_EQ(hiddenFiles(dir), std::vector<std::string>{});
  EXPECT_EQ(fileText(dir.path() / "err"), "");
}

// A file size limit below the new return: the write fails, the program says
// so, and neither the old file nor a temporary file is lost or left.
TEST(KeptReturn, FileSizeLimitIsAFailedWrite) {
  const TempDir dir;
  dir.write("r.csv", kUnanswered);
  dir.write("keys", kAnswerNo);
  // The screens go to a device, which the limit does not bound.
  const std::string status = shellOutput("cd '" + dir.path().string() + "' && prlimit --fsize=300 '" +
                                         std::getenv("TAXES_BINARY") +
                                         "' --keys keys --return r.csv >/dev/null 2>err; echo $?");
  EXPECT_EQ(std::atoi(status.c_str()), 1);
  EXPECT_EQ(fileText(dir.path() / "err"), "taxes: cannot write r.csv: File too large\n");
  EXPECT_EQ(fileText(dir.path() / "r.csv"), kUnanswered);
  EXPECT_EQ(otherFiles(dir, "r.csv"), std::vector<std::string>{});
}

// A save keeps what the file meant to the batch calculator: its id, and no
// age_blind column as the questions answered no.
TEST(KeptReturn, SaveKeepsTheIdAndEveryColumnsMeaning) {
  const TempDir dir;
  dir.write("r.csv", "ID,status,exemptions,wages_h\n\"smith, j\",single,1,30000\n");
  dir.write("asked.csv", "status,exemptions,wages_h,age_blind\nsingle,1,30000,0\n");
  // ITAX asks nothing more of a file without age_blind than of one with 0.
  const std::string look = "I<Enter><Screen><Esc>" + kLeave;
  EXPECT_EQ(screensOf(runTaxes(dir, "--return r.csv", look).out),
            screensOf(runTaxes(dir, "--return asked.csv", look).out));
  // The wages typed again, 31,000 for 30,000.
  const std::string wages = "<Enter><PgDn>" + std::string(11 * 6, ' ') + "<Enter>31000<Enter><Esc>" + kLeave;
  std::string keys = wages;
  for (std::size_t at = keys.find(' '); at != std::string::npos; at = keys.find(' ')) keys.replace(at, 6, "<Down>");
  const ProgramRun typed = runTaxes(dir, "--return r.csv", keys);
  ASSERT_EQ(typed.status, 0) << typed.err;
  const std::string binary = std::getenv("TAXES_BINARY");
  const std::string saved = shellOutput("'" + binary + "' compute '" + (dir.path() / "r.csv").string() + "'");
  const std::string expected =
      shellOutput("printf 'id,status,exemptions,wages_h\\n\"smith, j\",single,1,31000\\n' | '" + binary + "' compute");
  EXPECT_NE(expected.find("\n\"smith, j\","), std::string::npos) << expected;
  EXPECT_EQ(saved, expected) << fileText(dir.path() / "r.csv");
}

// --row: only the chosen row must be sound, and a message stays one short
// line however many rows are refused.
TEST(KeptReturn, RowIsOpenedWhateverTheOtherRowsHold) {
  const TempDir dir;
  dir.write("batch.csv", "id,status,exemptions,wages_h\na,single,1,1000\nb,joint,2,2000\nc,single,1,-5\n");
  const ProgramRun row = runTaxes(dir, "--return batch.csv --row b", "I<Enter>N<Enter>N<Enter>N<Enter>N<Enter><Screen><Esc>" + kLeave);
  ASSERT_EQ(row.status, 0) << row.err;
  EXPECT_NE(screensOf(row.out).at(0).find("Wages or Salary Income              2,000"), std::string::npos);
  std::string bad = "id,status,exemptions,wages_h\n";
  for (int k = 0; k < 5000; ++k) bad += "x" + std::to_string(k) + ",single,1,-5\n";
  dir.write("bad.csv", bad);
  const struct {
    const char* args;
    const char* message;
  } refusals[] = {
      {"--return bad.csv --row zz", "--row zz: no sound row has this id (5000 refused, the first: line 2: wages_h:"},
      {"--return bad.csv --row x7", "--row x7: no sound row has this id"},
      {"--return bad.csv", "bad.csv: holds 5000 returns: choose one with --row ID"},
  };
  for (const auto& refusal : refusals) {
    const ProgramRun run = runTaxes(dir, refusal.args, kLeave);
    EXPECT_EQ(run.status, 2) << refusal.args;
    EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err.substr(0, 400);
    EXPECT_LT(run.err.size(), 300u) << refusal.args;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << refusal.args;
  }
}

// A link is followed to its final target, for the start's checks as for the
// save: a dangling link's target is created and the link kept.
TEST(KeptReturn, LinkIsFollowedToItsTarget) {
  const TempDir dir;
  fs::create_directories(dir.path() / "kept");
  fs::create_symlink("kept/r.csv", dir.path() / "r.csv");
  const ProgramRun run = runTaxes(dir, "--return r.csv", kTypedReturn + kLeave);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "r.csv"));
  EXPECT_NE(fileText(dir.path() / "kept/r.csv").find(",45000,"), std::string::npos);
}

TEST(KeptReturn, LinkIntoAFolderThatCannotBeWrittenIsRefusedAtTheStart) {
  const TempDir dir;
  // As an unprivileged user: root may write in any folder.
  std::string prefix;
  if (geteuid() == 0) {
    if (shellOutput("command -v setpriv").empty()) GTEST_SKIP() << "no setpriv to run as another user";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  dir.write("locked/r.csv", kUnanswered);
  fs::permissions(dir.path() / "locked/r.csv", fs::perms::all);
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.path(), fs::perms::all);
  fs::create_symlink("locked/r.csv", dir.path() / "r.csv");
  const ProgramRun run = runTaxes(dir, "--return r.csv", kAnswerNo, prefix);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("r.csv: cannot create a file in its folder: Permission denied"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
}

// Two programs on one file: the one that leaves last finds the file changed,
// leaves it and saves its own return beside it, and says so.
TEST(KeptReturn, SecondProgramSavesBesideAChangedFile) {
  const TempDir dir;
  dir.write("r.csv", kUnanswered);
  dir.write("bkeys", kAnswerNo);
  dir.write("akeys.txt", kAnswerYes);
  const std::string binary = std::getenv("TAXES_BINARY");
  // The first program reads the file, then its keys from a pipe: opening
  // the pipe to write returns once it is waiting there.
  const std::string script = "cd '" + dir.path().string() + "' && mkfifo akeys && { { '" + binary +
                             "' --keys akeys --return r.csv >aout 2>aerr; echo $? >astatus; } & exec 3>akeys; '" +
                             binary + "' --keys bkeys --return r.csv >bout 2>berr; echo $? >bstatus; "
                             "cat akeys.txt >&3; exec 3>&-; wait; }";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(fileText(dir.path() / "bstatus"), "0\n");
  EXPECT_EQ(fileText(dir.path() / "astatus"), "1\n");
  EXPECT_EQ(rowStart(fileText(dir.path() / "r.csv")), "single,1,0");
  EXPECT_EQ(rowStart(fileText(dir.path() / "r-1.csv")), "single,1,1");
  EXPECT_EQ(fileText(dir.path() / "aerr"),
            "taxes: r.csv was changed by another program since it was read, and is left as it is; this session's "
            "return is saved in r-1.csv\n");
  EXPECT_EQ(hiddenFiles(dir), std::vector<std::string>{});
}

}  // namespace
}  // namespace taxes
