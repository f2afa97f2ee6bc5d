// Bad input of every kind the program takes, and what it gets: keys, the key
// script, the environment file and the main program file, the command line,
// batch files and the calculators' arguments (the README's "Bad input"
// table, row by row). Then the replays of the fuzz targets' seeds and of
// every finding kept in tests/fuzz/regressions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/batch_check.h"
#include "fuzz/environment_check.h"
#include "fuzz/number_check.h"
#include "fuzz/program_check.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "support/headless_run.h"
#include "support/shell_run.h"
#include "text/printable.h"

namespace taxes {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Keys

// A single return with one exemption, at the item list with the pointer on
// the exemption line.
constexpr const char* kSingleReturn =
    "E<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>x"
    "<Down><Down><Down><Down><Enter>1<Enter>";
// Seven steps down, counted from the exemption line where kSingleReturn leaves the pointer, so
// this only reaches the wages line when it directly follows that script.
constexpr const char* kToWages = "<Down><Down><Down><Down><Down><Down><Down>";

// The number of steps is counted from the pointer's place at the time. The IRA case uses 24 from
// the exemption line; zero gives an empty script.
std::string downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<Down>";
  return keys;
}

// Keeps the tones in the order they sounded and cuts the five characters of the prefix, so the
// event "tone 400 5" becomes "400 5", the form the tables use.
std::vector<std::string> tonesOf(const std::string& output) {
  std::vector<std::string> tones;
  for (const std::string& e : eventsOf(output))
    if (e.rfind("tone ", 0) == 0) tones.push_back(e.substr(5));
  return tones;
}

// The tones after the two of the menu's dispatch.
std::vector<std::string> tonesAfterDispatch(const std::string& output) {
  // The two leading tones belong to choosing the menu entry, not to the input under test. The min
  // keeps the erase inside the vector when a run gave fewer than two tones, in which case nothing
  // is left to compare.
  std::vector<std::string> tones = tonesOf(output);
  tones.erase(tones.begin(), tones.begin() + std::min<std::size_t>(2, tones.size()));
  return tones;
}

// Rows count from 1. The loop needs no body because its condition does the reading: for row 13 it
// reads thirteen lines and the last one read stays in line. Row 0 reads nothing and gives an empty
// string.
std::string textRow(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

// The empty string stands in for a run that drew no screen, so a search in it fails as a normal
// expectation and back() is not called on an empty vector.
std::string lastScreen(const std::string& output) {
  const std::vector<std::string> screens = screensOf(output);
  return screens.empty() ? std::string() : screens.back();
}

// One row of the table of typed input. An empty tones list is a claim too: the input must be taken
// without a refusal tone.
struct KeyCase {
  const char* name;
  std::string keys;
  std::vector<std::string> tones;  // after the dispatch tones
  std::string shown;               // a text the last screen shows
};

// googletest finds this overload by argument type and prints the case name in a failure, where it
// would otherwise dump the object's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BadKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BadKeys, AreRefusedOrReadAsTheRuleSays) {
  const KeyCase& c = GetParam();
  StyledDrive drive(true, true);
  drive.options.attrs = false;
  const std::string output = runHeadless(c.keys, drive.options);
  // The whole list is compared, in order, so a missing refusal and one refusal too many both fail.
  EXPECT_EQ(tonesAfterDispatch(output), c.tones);
  EXPECT_NE(lastScreen(output).find(c.shown), std::string::npos) << lastScreen(output);
  // This ending shows that the program was still waiting for a key when the script ran out: the
  // bad input neither ended it nor left it stuck.
  EXPECT_EQ(eventsOf(output).back(), "exit keys");
}

// Tones come in the order of the refused entries. In the years case 1992 lies below 1993 (450 4),
// 2016 lies above 2015 (500 3), 1995 is taken as the first death, and 1994 is refused for the
// second because it comes earlier (450 4). In the width case the ninth digit is dropped, leaving
// 12,345,678, and 34 percent of that rounds to 4,197,531. In the blanks case the six keys before
// the 5 show as six blanks.
const KeyCase kBadKeys[] = {
    {.name = "DisallowedCharactersAreBlanks",
     .keys = "C<Enter>\"_<Up>{\u00e9<Tab>5",
     .tones = {},
     .shown = "\u25ba      5"},
    {.name = "TypingPastTheWidthIsDropped",
     .keys = "C<Enter>123456789<Enter>N<Enter>",
     .tones = {},
     .shown = "INCOME TAX IS: $4,197,531"},  // the tax on 12,345,678
    {.name = "ThousandsSeparatorsReadAsTheNumber",
     .keys = std::string(kSingleReturn) + kToWages + "<Enter>68,500<Enter>",
     .tones = {},
     .shown = "Wages or Salary Income" + std::string(14, ' ') + "68,500"},
    {.name = "EscKeepsAnAmount",
     .keys = std::string(kSingleReturn) + kToWages + "<Enter>68500<Enter><Enter>12<Esc>",
     .tones = {},
     .shown = "Wages or Salary Income" + std::string(14, ' ') + "68,500"},
    {.name = "TextThatIsNotANumberIsAskedAgain",
     .keys = std::string(kSingleReturn) + kToWages + "<Enter>$75<Enter>",
     .tones = {"400 5"},
     .shown = "(CANNOT BE NEGATIVE NUMBER)"},
    {.name = "CorporateIncomeThatIsNotANumberIsAskedAgain",
     .keys = "C<Enter>1,0OO<Enter>",
     .tones = {"400 5"},
     .shown = "ENTER CORP'S TAXABLE INCOME:"},
    {.name = "YearThatIsNotANumberIsAskedAgain",
     .keys = "W<Enter>Y<Enter>xxx1<Enter>1<Enter>19X5<Enter>",
     .tones = {"400 5"},
     .shown = "Year of death (make a guess)"},
    {.name = "NumberTooLargeToStoreIsAskedAgain",
     .keys = "C<Enter>1E12<Enter>",
     .tones = {"400 5"},
     .shown = "ENTER CORP'S TAXABLE INCOME:"},
    {.name = "PositiveRentalLossIsAskedAgain",
     .keys = std::string(kSingleReturn) + kToWages + "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>500<Enter>",
     .tones = {"400 3"},
     .shown = "(Must enter NEGATIVE value)"},
    {.name = "NegativeWagesAreAskedAgain",
     .keys = std::string(kSingleReturn) + kToWages + "<Enter>-1<Enter>",
     .tones = {"400 5"},
     .shown = "(CANNOT BE NEGATIVE NUMBER)"},
    {.name = "TooFewExemptionsAreAskedAgain",
     .keys = "E<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>x"
             "<Down><Down><Enter>1<Enter>",
     .tones = {"450 4"},
     .shown = "ENTER AMOUNT FOR THIS ITEM:"},
    {.name = "IraAboveItsLimitIsAskedAgain",
     .keys = std::string(kSingleReturn) + downs(24) + "<Enter>2001<Enter>",
     .tones = {"450 2"},
     .shown = "(MAY NOT EXCEED $2000)"},
    {.name = "YearsOutsideTheirRangeAreAskedAgain",
     .keys = "W<Enter>Y<Enter>xxx1<Enter>1<Enter>1992<Enter>2016<Enter>1995<Enter>1994<Enter>",
     .tones = {"450 4", "500 3", "450 4"},
     .shown = "Year of death (make a guess)"},
    {.name = "GrowthRatesOutsideTheirRangeAreAskedAgain",
     .keys = "W<Enter>Y<Enter>xxx1<Enter>1<Enter>1993<Enter>1993<Enter>16<Enter>9E9<Enter>-2E9<Enter>",
     .tones = {"500 2", "400 5", "500 2"},
     .shown = "Growth rate in estate assets"},
    {.name = "AnswerOtherThanYOrNIsAskedAgain",
     .keys = "W<Enter>X<Enter><Esc>",
     .tones = {"450 2", "450 2"},
     .shown = "[Y or N]"},
    {.name = "TaxTooLargeForThirtyTwoBitsIsANotice",
     .keys = std::string(kSingleReturn) + kToWages + "<Enter>2E9<Enter><Down><Enter>2E9<Enter><F3>N<Enter>N<Enter>",
     .tones = {},
     .shown = "A RESULT WOULD BE LARGER THAN"},
    {.name = "EstatesGrowingTooLargeAreAskedAgain",
     .keys = "W<Enter>Y<Enter>xxx9E8<Enter>9E8<Enter>1993<Enter>2015<Enter>15<Enter>",
     .tones = {"400 5"},
     .shown = "ESTATES GROW TOO LARGE TO"},
};

// The case name becomes the end of the test name, so names in the table must be unique and hold
// only what googletest allows there: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadKeys, testing::ValuesIn(kBadKeys),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A plain test may share the suite name with the fixture above, because the table's tests are
// registered under the prefix Table/ and so form another suite.
TEST(BadKeys, KeysAScreenDoesNotUseChangeNothing) {
  StyledDrive drive(true, true);
  // An empty script gives the untouched first screen, which serves as the expected result; no
  // screen text has to be written down here.
  const std::string start = lastScreen(runHeadless("", drive.options));
  const std::string output = runHeadless("<Esc><F2><Home><PgDn><Left><Tab>XQZ0*<F10>", drive.options);
  EXPECT_EQ(lastScreen(output), start);
  // No menu entry is dispatched in this run, so there are no dispatch tones to skip and a single
  // tone of any kind is a failure.
  EXPECT_TRUE(tonesOf(output).empty());
}

// Types the same keys as the case TaxTooLargeForThirtyTwoBitsIsANotice and one more, the x that
// leaves the notice. Two amounts of 2,000,000,000 each fit 32 bits, whose signed limit is
// 2,147,483,647, but their sum of 4,000,000,000 does not.
TEST(BadKeys, EnteredAmountsSurviveATaxTooLargeToCompute) {
  StyledDrive drive(true, true);
  drive.options.attrs = false;
  const std::string output = runHeadless(
      std::string(kSingleReturn) + kToWages + "<Enter>2E9<Enter><Down><Enter>2E9<Enter><F3>N<Enter>N<Enter>x",
      drive.options);
  const std::string screen = lastScreen(output);
  // Both amounts must be back on the item list exactly as typed, since the user has to be able to
  // correct them after the notice.
  EXPECT_NE(screen.find("Wages or Salary Income       2,000,000,000"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Taxable Interest Income      2,000,000,000"), std::string::npos) << screen;
}

// ---------------------------------------------------------------------------
// The key script of headless mode

struct ScriptCase {
  const char* name;
  std::string script;
  std::string message;  // what standard error starts with; empty: accepted
};

// Printing only the name also keeps the raw control bytes and invalid UTF-8 of these scripts out
// of the test log.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class BadKeyScripts : public testing::TestWithParam<ScriptCase> {};

// Calls the script runner in process with no drives mapped. Empty output is the proof that the
// whole script is checked before the first key is played: the E and Enter in front of a bad name
// would otherwise have drawn something.
TEST_P(BadKeyScripts, AreRefusedBeforeAnythingRuns) {
  const ScriptCase& c = GetParam();
  std::ostringstream out, err;
  const int status = runHeadlessScript(c.script, false, DriveMap{}, out, err);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out.str(), "") << "nothing ran";
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for a prefix; the text after the prefix is left open.
  EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
}

// Offsets count bytes from 0 and point at the start of the offending piece. In the first case E is
// byte 0 and the Enter name takes bytes 1 to 7, so the unknown name begins at 8. An unterminated
// name is reported where its opening bracket stands, not where the script ends.
const ScriptCase kBadScripts[] = {
    {"UnknownKeyName", "E<Enter><Foo>", "taxes: key script: unknown key name <Foo> at offset 8"},
    {"UnterminatedKeyName", "E<Enter", "taxes: key script: unterminated key name at offset 1"},
    {"InvalidUtf8", "E\xFF", "taxes: key script: invalid UTF-8 at offset 1"},
    {"CharacterWithoutAGlyph", "E\u20AC", "taxes: key script: character at offset 1 cannot be typed"},
    {"KeyNameWithControlCodesIsShownSafely", "<\x1B[31m>", "taxes: key script: unknown key name <\\x1B[31m> at offset 0"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadKeyScripts, testing::ValuesIn(kBadScripts),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The script stops right after the choice of W, at a question still without an answer. Running out
// of keys there has to end the run and not wait for more.
TEST(BadKeyScripts, AScriptThatEndsWhileTheProgramWaitsEndsTheRun) {
  const std::string output = runHeadless("W<Enter>");
  EXPECT_EQ(eventsOf(output).back(), "exit keys");
}

// ---------------------------------------------------------------------------
// The environment file and the main program file

StartUpResult startUpOn(const TempDir& dir) {
  // Folders c and e of the temporary folder play drives C and E. Most tests here put the bad file
  // on C and a good one on E, so a result from E shows that C was tried, refused and passed over.
  DriveMap drives;
  drives.map(dir.drive('C', "c"));
  drives.map(dir.drive('E', "e"));
  return settleStartUp(drives);
}

TEST(BadEnvironmentFile, AFolderInItsPlaceIsLikeNoFile) {
  TempDir dir;
  // Creates a directory that carries the file's own name, so the path exists but holds nothing
  // that can be read as text.
  fs::create_directories(dir.path() / "c" / "KVD" / "TAXDATA.KVD");
  // The main program file is present and writable, so the monochrome result below can only come
  // from the missing state.
  dir.write("c/ORBIDEX.EXE", "MZ");
  const StartUpResult r = startUpOn(dir);
  // A search without success counts 26 attempts although only two drives are mapped here.
  EXPECT_EQ(r.attempts, 26);
  EXPECT_EQ(r.profile.name, "NOT FOUND");
  EXPECT_EQ(r.profile.code, "XX");
  EXPECT_EQ(r.style.colourMode, 'N') << "no state, no colour, whatever the main program file says";
  // 32 is the blank: no shading is drawn. Compare the empty state name test below, where the
  // shading field was read and the fill is 176.
  EXPECT_EQ(r.style.fillChar, 32);
  EXPECT_EQ(r.style.shadowChar, 32);
}

// Root reads a file without read permission: the start-up runs as an
// unprivileged user then, in a child; its exit status says what it found.
int exitStatusAsAUser(const std::function<int()>& run) {
  // Without root the file permissions already apply, so the function runs in this process and its
  // result is returned as it is.
  if (geteuid() != 0) return run();
  const pid_t child = fork();
  if (child == 0) {
    // The order matters. Dropping the groups and changing the group id both need root's rights,
    // which are gone once setuid has succeeded, so setuid must come last.
    const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
    // _exit leaves the child at once, without the exit handlers and buffered output it inherited
    // from the test program. Its status carries only eight bits, so run has to return a small
    // number, apart from 98 and 99, which are used here for a child that died and for rights that
    // could not be dropped.
    _exit(dropped ? run() : 99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The good file on E keeps the three outcomes apart: Maine means C was passed over, Ohio means the
// protected file was read after all, and anything else means the search failed on both drives.
TEST(BadEnvironmentFile, AnUnreadableFileIsLikeNoFile) {
  TempDir dir;
  const fs::path file = dir.write("c/KVD/TAXDATA.KVD", "Ohio,OH,Y");
  fs::permissions(file, fs::perms::none);
  dir.write("e/KVD/TAXDATA.KVD", "Maine,ME,N");
  // The start-up result lives in the child's memory and is lost with it, so the name is turned
  // into a number that can travel back as an exit status.
  const int found = exitStatusAsAUser([&] {
    const std::string name = startUpOn(dir).profile.name;
    return name == "Maine" ? 0 : name == "Ohio" ? 1 : 2;
  });
  EXPECT_EQ(found, 0) << "1: the unreadable file was read; 2: neither file; 9x: no unprivileged user";
}

TEST(BadEnvironmentFile, FewerThanThreeFieldsFailOnThatDrive) {
  TempDir dir;
  dir.write("c/KVD/TAXDATA.KVD", "Ohio,OH");
  dir.write("e/KVD/TAXDATA.KVD", "Maine,ME,Y");
  const StartUpResult r = startUpOn(dir);
  // The data directory names the drive that was accepted, which shows the search went on after C
  // and did not take the two fields it found there.
  EXPECT_EQ(r.dataDirectory, "E:\\KVD\\");
  EXPECT_EQ(r.profile.name, "Maine");
}

// Inside quotes commas and line ends are part of the field. With the quote at the front the whole
// file is one field; with it in the third field all three have begun, and the file must still fail
// because the last one is never closed.
TEST(BadEnvironmentFile, AnUnclosedQuoteInAnyFieldRunsToTheEndAndFails) {
  for (const char* content : {"\"Ohio,OH,Y\n", "Ohio,\"OH,Y\n", "Ohio,OH,\"Y\n"}) {
    TempDir dir;
    dir.write("c/KVD/TAXDATA.KVD", content);
    dir.write("e/KVD/TAXDATA.KVD", "Maine,ME,N");
    const StartUpResult r = startUpOn(dir);
    EXPECT_EQ(r.dataDirectory, "E:\\KVD\\") << content;
    EXPECT_EQ(r.profile.name, "Maine") << content;
  }
}

// Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
// here. If the start-up opened it that way, this test would hang instead of failing.
TEST(BadEnvironmentFile, AFifoOrASocketInItsPlaceFailsWithoutWaiting) {
  for (const bool socket : {false, true}) {
    TempDir dir;
    fs::create_directories(dir.path() / "c" / "KVD");
    const fs::path place = dir.path() / "c" / "KVD" / "TAXDATA.KVD";
    if (socket) {
      // Binding creates the socket's entry in the file system, and the entry stays after the
      // Python process has ended. Unix socket addresses hold only a short path, so a very long
      // temporary folder name would make the bind, and with it this assertion, fail.
      ASSERT_EQ(std::system(("python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"" + place.string() + "\")'").c_str()), 0);
    } else {
      ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
    }
    dir.write("e/KVD/TAXDATA.KVD", "Maine,ME,N");
    const StartUpResult r = startUpOn(dir);
    EXPECT_EQ(r.dataDirectory, "E:\\KVD\\") << (socket ? "socket" : "fifo");
    EXPECT_EQ(r.profile.name, "Maine");
  }
}

// Two results are kept apart here: without a state name the profile and the colour fall back as if
// there were no file, while the Y in the third field still counts and gives fill character 176,
// the light shade of code page 437.
TEST(BadEnvironmentFile, AnEmptyStateNameIsLikeNoFileButKeepsTheShading) {
  TempDir dir;
  dir.write("c/KVD/TAXDATA.KVD", ",OH,Y");
  dir.write("c/ORBIDEX.EXE", "MZ");
  const StartUpResult r = startUpOn(dir);
  EXPECT_EQ(r.profile.name, "NOT FOUND");
  EXPECT_EQ(r.style.colourMode, 'N');
  EXPECT_EQ(r.style.fillChar, 176);
}

// The content is built with an explicit length of 8 because it contains a NUL: opening quote, ESC,
// three plain characters, BEL, NUL and the high byte. Without the length the string would end at
// the NUL and the rest would never be tested.
TEST(BadEnvironmentFile, AnyBytesAreReadAndShownAsGlyphs) {
  TempDir dir;
  // Control codes, a NUL and a byte above 127 in a name longer than the
  // screen shows, no line end.
  dir.write("KVD/TAXDATA.KVD", std::string("\"\x1B[2J\x07\0\xE9", 8) + std::string(200, 'x') + "\",\"OH\",\"Y\"");
  HeadlessOptions options;
  options.attrs = false;
  // Here the temporary folder itself is drive C, not a folder c inside it, which is why the file
  // was written directly under KVD.
  options.drives = {dir.drive('C')};
  const std::string output = runHeadless("W<Enter>Y<Enter>", options);
  const std::string row = textRow(lastScreen(output), 13);
  // ESC, BEL and 233 are the code page 437 glyphs; NUL shows as a blank.
  EXPECT_NE(row.find("\u2190[2J\u2022 \u0398xxxxxxxxxxxxxxxxxxxx is not a"), std::string::npos) << row;
  EXPECT_EQ(eventsOf(output).back(), "exit keys");
}

// Feeds the field reader directly. Cutting must not lose the place in the input: the reader keeps
// 80 characters of a field but has to consume all 300,000 up to the comma, or the rest of the
// first field would be taken for the second.
TEST(BadEnvironmentFile, FieldsAreCutToWhatAScreenShows) {
  std::istringstream in(std::string(300000, 'A') + "," + std::string(300000, 'B') + ",Y");
  EnvironmentFields fields;
  readEnvironmentFields(in, fields);
  EXPECT_EQ(fields.stateName, std::string(80, 'A'));
  EXPECT_EQ(fields.stateCode, std::string(80, 'B'));
  EXPECT_EQ(fields.shading, "Y");
}

// The name takes 1,048,574 bytes, and the comma and the O fill the megabyte of 1,048,576. What
// remains is a name and a cut second field with no third one, so C fails like any file with too
// few fields and E is used.
TEST(BadEnvironmentFile, AFileLongerThanAMegabyteReadsAsEndingThere) {
  TempDir dir;
  dir.write("c/KVD/TAXDATA.KVD", std::string((1 << 20) - 2, 'A') + ",OH,Y");
  dir.write("e/KVD/TAXDATA.KVD", "Maine,ME,N");
  EXPECT_EQ(startUpOn(dir).dataDirectory, "E:\\KVD\\") << "C:'s second field starts past the first megabyte";
}

// The link is followed, and the device behind it delivers zero bytes for ever. A reader that
// waited for the end of the file would never come back.
TEST(BadEnvironmentFile, ALinkToADeviceWithoutEndFails) {
  TempDir dir;
  fs::create_directories(dir.path() / "c" / "KVD");
  fs::create_symlink("/dev/zero", dir.path() / "c" / "KVD" / "TAXDATA.KVD");
  dir.write("e/KVD/TAXDATA.KVD", "Maine,ME,N");
  const StartUpResult r = startUpOn(dir);
  EXPECT_EQ(r.dataDirectory, "E:\\KVD\\") << "C:'s place holds a device, not a file";
  EXPECT_EQ(r.profile.name, "Maine");
}

// One way to fill the main program file's place. The maker gets the full path and may leave it
// empty; it is a plain function pointer, so the lambdas in the table cannot capture anything.
struct MainProgramCase {
  const char* name;
  void (*make)(const fs::path& file);
};

void PrintTo(const MainProgramCase& c, std::ostream* os) { *os << c.name; }

class MainProgramFile : public testing::TestWithParam<MainProgramCase> {};

TEST_P(MainProgramFile, OtherThanAPlainFileMeansMonochrome) {
  TempDir dir;
  // A complete environment file with a state and shading is in place, so the environment gives no
  // reason for monochrome. Writing it also creates folder c, which the makers rely on.
  dir.write("c/KVD/TAXDATA.KVD", "Ohio,OH,Y");
  GetParam().make(dir.path() / "c" / "ORBIDEX.EXE");
  EXPECT_EQ(startUpOn(dir).style.colourMode, 'N');
}

const MainProgramCase kMainProgramCases[] = {
    {"Missing", [](const fs::path&) {}},
    {"ReadOnly", [](const fs::path& f) {
       // The stream is a temporary object, so it is flushed and closed at the end of this
       // statement, before write permission is taken away.
       std::ofstream(f) << "MZ";
       fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     }},
    {"AFolder", [](const fs::path& f) { fs::create_directories(f); }},
};

INSTANTIATE_TEST_SUITE_P(Table, MainProgramFile, testing::ValuesIn(kMainProgramCases),
                         [](const testing::TestParamInfo<MainProgramCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The binary: command line, batch files, calculators

struct BinaryRun {
  // Stays -1 when the program could not be started for want of its path. Otherwise it is the exit
  // status, or 1000 plus the signal number if a signal ended the program.
  int status = -1;
  std::string out, err;
};

// Reads byte by byte through the stream buffer, so white space, NULs and line ends survive. A file
// that cannot be opened gives an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where standard input comes from: the text of the case, a folder, or nowhere.
enum class StandardInput { Text, Folder, Closed };

// Runs the program with the arguments, standard input from the text (or as
// given) and standard output to outPath (a temporary file unless given).
BinaryRun runBinary(const std::vector<std::string>& args, const std::string& input = "", const std::string& outPath = "",
                    StandardInput from = StandardInput::Text) {
  const char* binary = std::getenv("TAXES_BINARY");
  // The failure is recorded but does not stop the calling test; the -1 in the returned run makes
  // the status check fail as well.
  if (binary == nullptr) {
    ADD_FAILURE() << "TAXES_BINARY names the program (ctest sets it)";
    return {};
  }
  // The folder and the captured files must last until the output has been read back, so the
  // results are copied into strings before this goes out of scope.
  const TempDir dir;
  const fs::path in = dir.write("in", input), out = dir.path() / "out", err = dir.path() / "err";
  const std::string outFile = outPath.empty() ? out.string() : outPath;
  // Owns the argument texts that the child passes on as bare pointers. The first entry is the full
  // path of the program, which the help test below relies on.
  std::vector<std::string> argv = {binary};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t child = fork();
  if (child == 0) {
    // Opening a folder read-only succeeds on Linux and only reading from it fails. That is how the
    // folder cases reach the program's read error and not an open error.
    const int inFd = open(from == StandardInput::Folder ? dir.path().c_str() : in.c_str(), O_RDONLY);
    const int outFd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(inFd, 0);
    // Standard input is closed only after all three files are open. Were descriptor 0 free
    // earlier, the next open would take it, and the program would find a file there instead of
    // nothing.
    if (from == StandardInput::Closed) close(0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, which must not change between here and execv.
    // The null pushed afterwards marks the end of the list, as execv requires.
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    execv(binary, pointers.data());
    // Only reached when execv failed. 127 is the status shells use for a command that cannot be
    // found, and none of the cases expects it.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  BinaryRun run;
  // Exit statuses end at 255, so the 1000 keeps a crash apart from them: an abort, signal 6 on
  // Linux, gives 1006 and cannot pass for an expected status.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  // Output sent to a path of the caller's is not read back. With /dev/full that matters, since
  // reading it yields zeros without end.
  run.out = outPath.empty() ? readAll(out) : "";
  run.err = readAll(err);
  return run;
}

// The message may stand anywhere in standard error, but the output must match to the byte, so an
// empty out claims that nothing was printed. The source of standard input comes last with a
// default, which lets most rows leave it off.
struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;    // standard input
  int status;
  std::string message;  // a text standard error contains
  std::string out;      // standard output, exactly
  StandardInput from = StandardInput::Text;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class BadCommandInput : public testing::TestWithParam<CommandCase> {};

TEST_P(BadCommandInput, GetsItsMessageAndStatus) {
  const CommandCase& c = GetParam();
  const BinaryRun run = runBinary(c.args, c.input, "", c.from);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, c.out);
  // Every message says whose it is, and none carries a control byte.
  std::istringstream lines(run.err);
  // These two rules are checked line by line for every case in the table, so a new message is
  // covered as soon as a case triggers it.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("taxes: ", 0), 0u) << line;
    // The cast matters where char is signed: a byte above 127 would be negative there, fall below
    // 32 and be taken for a control code.
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }))
        << printable(line);
  }
}

// Codes are padded to three digits, so 7 becomes item007, 43 becomes item043 and 101 stays
// item101. This constant, the empty row and the command table are set up in the order they stand
// in, and the later ones use the earlier ones, so they must not be reordered.
const std::string kHeader = [] {
  std::string header = "id";
  for (int code : kResultCodes) header += ",item" + std::string(code < 10 ? "00" : code < 100 ? "0" : "") + std::to_string(code);
  return header + "\n";
}();

// The output row of a single return with one exemption and nothing else.
const std::string kEmptyReturnRow = [] {
  // Computed in process by the batch code itself and stripped of the header. The cases that use
  // this row therefore check that a good row still comes out unchanged next to a bad one, not that
  // its tax figures are right.
  std::istringstream in("status,exemptions\n1,1\n");
  std::ostringstream out, err;
  runCompute(in, out, err);
  return out.str().substr(kHeader.size());
}();

std::string rowNumbered(int line) { return std::to_string(line) + kEmptyReturnRow.substr(1); }

const CommandCase kCommandCases[] = {
    // Command line
    {"UnknownOption", {"--bogus"}, "", 2, "--bogus", ""},
    {"ExtraArgument", {"extra"}, "", 2, "extra", ""},
    {"DriveWithoutEquals", {"--drive", "C", "--keys", "-"}, "", 2, "taxes: --drive expects X=DIR", ""},
    {"DriveNotALetter", {"--drive", "1=/tmp", "--keys", "-"}, "", 2, "taxes: --drive expects X=DIR", ""},
    {"DriveNotAFolder", {"--drive", "D=/no/such/folder", "--keys", "-"}, "", 2, "taxes: --drive D: /no/such/folder: not a directory", ""},
    {"AttrsWithoutKeys", {"--attrs"}, "", 2, "taxes: --attrs needs --keys", ""},
    {"UnknownOptionShownSafely", {"--x\x1b[31m"}, "", 2, "taxes: The following argument was not expected: --x\\x1B[31m", ""},
    {"KeysFileMissing", {"--keys", "/no/such/script"}, "", 2, "taxes: --keys: cannot read /no/such/script", ""},
    {"KeysFileAFolder", {"--keys", "/tmp"}, "", 2, "taxes: --keys: cannot read /tmp", ""},
    {"KeysReadFails", {"--keys", "/proc/self/mem"}, "", 2, "taxes: --keys: cannot read /proc/self/mem", ""},
    {"KeysStandardInputAFolder", {"--keys", "-"}, "", 2, "taxes: --keys: cannot read standard input", "", StandardInput::Folder},
    {"KeysPathShownSafely", {"--keys", "/no/\x1b]0;T\a"}, "", 2, "taxes: --keys: cannot read /no/\\x1B]0;T\\x07", ""},
    {"KeysWithoutEndRefusedAtOnce", {"--keys", "/dev/zero"}, "", 2, "taxes: key script: character at offset 0 cannot be typed", ""},
    {"KeysScriptRefused", {"--keys", "-"}, "<Nope>", 2, "taxes: key script: unknown key name <Nope>", ""},
    {"InteractiveWithoutATerminal", {}, "", 2, "must be a terminal", ""},
    // Batch files
    {"BatchFileMissing", {"compute", "/no/such.csv"}, "", 2, "taxes: /no/such.csv: cannot open: No such file or directory", ""},
    {"BatchFileAFolder", {"compute", "/tmp"}, "", 2, "taxes: /tmp: cannot open: is a directory", ""},
    {"BatchFileNameShownSafely", {"compute", "x\x1b]0;T\a"}, "", 2, "taxes: x\\x1B]0;T\\x07: cannot open", ""},
    {"BatchStandardInputAFolder", {"compute"}, "", 2, "taxes: standard input: cannot read: Is a directory", "", StandardInput::Folder},
    {"BatchStandardInputClosed", {"compute"}, "", 2, "taxes: standard input: cannot read: Bad file descriptor", "", StandardInput::Closed},
    {"BatchEmpty", {"compute"}, "", 2, "taxes: the input is empty: a header row is needed", ""},
    {"BatchUnknownColumn", {"compute"}, "status,exemptions,salary\n1,1,5\n", 2, "taxes: line 1: salary: unknown column", ""},
    {"BatchItemNotTyped", {"compute"}, "status,exemptions,item101\n", 2, "item101: unknown column (not an item that is typed)", ""},
    {"BatchItemWithItsOwnColumn", {"compute"}, "status,exemptions,item007\n", 2, "(this item is entered as wages_h and wages_w)", ""},
    {"BatchColumnTwice", {"compute"}, "status,exemptions,STATUS\n", 2, "status: the column is named twice", ""},
    {"BatchColumnWithoutName", {"compute"}, "status,,exemptions\n", 2, "line 1: column 2: no column name", ""},
    {"BatchRequiredColumnMissing", {"compute"}, "status,wages_h\n1,5\n", 2, "exemptions: required column missing", ""},
    {"BatchQuoteInsideField", {"compute"}, "status,exemptions\n1,1\n1,a\"b\n", 2, "line 3: malformed CSV", kHeader + rowNumbered(2)},
    {"BatchTextAfterClosingQuote", {"compute"}, "status,exemptions\n1,\"1\"x\n", 2, "line 2: malformed CSV", kHeader},
    {"BatchUnclosedQuote", {"compute"}, "status,exemptions\n1,\"1\n", 2, "a quoted field is not closed", kHeader},
    {"BatchHugeField", {"compute"}, "status,exemptions\n\"" + std::string((1 << 20) + 70000, '1'), 2,
     "a field longer than 1048576 bytes", kHeader},
    {"BatchNotANumber", {"compute"}, "status,exemptions,wages_h\n1,1,12abc\n1,1,\n", 1, "line 2: wages_h: not a number",
     kHeader + rowNumbered(3)},
    {"BatchWrongSign", {"compute"}, "status,exemptions,item015\n1,1,500\n", 1, "line 2: item015: must be 0 or negative", kHeader},
    {"BatchNotA32BitAmount", {"compute"}, "status,exemptions,item008\n1,1,3E9\n", 1, "line 2: item008: does not fit a 32-bit amount", kHeader},
    {"BatchBadStatus", {"compute"}, "status,exemptions\nmarried,1\n", 1, "line 2: status: must be 1 or single", kHeader},
    {"BatchTooFewExemptions", {"compute"}, "status,exemptions\n3,1\n", 1, "line 2: exemptions: at least 2 on a joint return", kHeader},
    {"BatchTooManyExemptions", {"compute"}, "status,exemptions\n1,999999999\n", 1, "line 2: exemptions: too many", kHeader},
    {"BatchTooManyAgeBlind", {"compute"}, "status,exemptions,age_blind\n1,1,3\n", 1, "line 2: age_blind: at most 2", kHeader},
    {"BatchWifeNotJoint", {"compute"}, "status,exemptions,wages_w\n2,1,100\n", 1, "line 2: wages_w: a wife's amount needs a joint return", kHeader},
    {"BatchIraOverLimit", {"compute"}, "status,exemptions,ira_h,pension\n1,1,2001,N\n", 1, "line 2: ira_h: more than 2000", kHeader},
    {"BatchPrivateActivityAboveExempt", {"compute"}, "status,exemptions,item043,item046\n1,1,5,4\n", 1, "line 2: item043:", kHeader},
    {"BatchIraWithoutPensionAnswer", {"compute"}, "status,exemptions,ira_h\n1,1,100\n", 1, "line 2: pension: Y or N needed", kHeader},
    {"BatchMoreFieldsThanHeader", {"compute"}, "status,exemptions\n1,1,7\n", 1, "line 2: field 3: more fields than the header names", kHeader},
    {"BatchComputationOverflows", {"compute"}, "status,exemptions,wages_h,item008\n1,1,2000000000,2000000000\n1,1,,\n", 1,
     "line 2: compute: ", kHeader + rowNumbered(3)},
    {"ReportFileMissing", {"report", "/no/such.csv"}, "", 2, "taxes: /no/such.csv: cannot open: No such file or directory", ""},
    {"ReportStandardInputAFolder", {"report"}, "", 2, "taxes: standard input: cannot read: Is a directory", "", StandardInput::Folder},
    {"ReportBadRow", {"report"}, "status,exemptions\n1,0\n", 1, "line 2: exemptions: at least 1", ""},
    // Calculators
    {"CorporateMissingAmount", {"corporate"}, "", 2, "taxes: AMOUNT is required", ""},
    {"CorporateNotANumber", {"corporate", "12abc"}, "", 2, "AMOUNT: not a number", ""},
    {"CorporateGrouped", {"corporate", "1,000"}, "", 2, "AMOUNT: not a number", ""},
    {"CorporateDollarSign", {"corporate", "$5"}, "", 2, "AMOUNT: not a number", ""},
    {"CorporateTooLarge", {"corporate", "3E9"}, "", 2, "AMOUNT: does not fit a 32-bit amount", ""},
    {"EstateNegative", {"estate", "-1"}, "", 2, "AMOUNT: cannot be negative", ""},
    {"EstateYearNotAYear", {"estate", "1000000", "--year", "1E20"}, "", 2, "--year: not a year", ""},
    {"PlanYearTooEarly", {"estate-plan", "--spouse1", "1", "--spouse2", "1", "--first-death", "1992", "--second-death", "1993"},
     "", 2, "--first-death: must lie from 1993 through 2015", ""},
    {"PlanSecondBeforeFirst", {"estate-plan", "--spouse1", "1", "--spouse2", "1", "--first-death", "1995", "--second-death", "1994"},
     "", 2, "--second-death: must not be before --first-death", ""},
    {"PlanGrowthTooLow", {"estate-plan", "--spouse1", "1", "--spouse2", "1", "--first-death", "1993", "--second-death", "1993",
                          "--growth", "-100"}, "", 2, "--growth: must not be below -99", ""},
    {"PlanGrowthTooHigh", {"estate-plan", "--spouse1", "1", "--spouse2", "1", "--first-death", "1993", "--second-death", "1993",
                           "--growth", "16"}, "", 2, "--growth: must not exceed 15", ""},
    {"PlanGrowsTooLarge", {"estate-plan", "--spouse1", "2E9", "--spouse2", "2E9", "--first-death", "1993", "--second-death",
                           "1993"}, "", 2, "beyond a 32-bit amount", ""},
    {"PlanGrowthNotWhole", {"estate-plan", "--spouse1", "1", "--spouse2", "1", "--first-death", "1993", "--second-death", "1993",
                            "--growth", "6.5"}, "", 2, "taxes: --growth: must be a whole percent\n", ""},
    // A thread count that is no whole number from 0 up: one short line.
    {"JobsNegative", {"compute", "--jobs", "-1"}, "", 2, "taxes: --jobs: must be a whole number from 0 (one thread a core) to 2147483647\n", ""},
    {"JobsNotANumber", {"compute", "--jobs", "abc"}, "", 2, "taxes: --jobs: must be a whole number from 0", ""},
    {"JobsEmpty", {"report", "--jobs", ""}, "", 2, "taxes: --jobs: must be a whole number from 0", ""},
    {"JobsFraction", {"compute", "--jobs", "2.5"}, "", 2, "taxes: --jobs: must be a whole number from 0", ""},
    // compare always computes by both laws; a law named for it is refused, not ignored.
    {"CompareGivenALaw", {"--law", "enacted", "compare"}, "status,exemptions\n1,1\n", 2,
     "taxes: --law: compare computes every return by both laws\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, BadCommandInput, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

struct OutputCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string message;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputThatCannotBeWritten : public testing::TestWithParam<OutputCase> {};

// /dev/full can be opened, but writing to it fails for lack of space. Short output may sit in a
// buffer until the end, so the program passes only if it also notices a failure of the last flush.
TEST_P(OutputThatCannotBeWritten, IsAFailureWithAMessage) {
  const OutputCase& c = GetParam();
  const BinaryRun run = runBinary(c.args, c.input, "/dev/full");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

// One case for each kind of run that prints results: batch, headless, report and calculator. The
// input is valid in all of them, so the status can only come from the failed write.
const OutputCase kOutputCases[] = {
    {"Batch", {"compute"}, "status,exemptions\n1,1\n", "cannot write the results"},
    {"Headless", {"--keys", "-"}, "M<Enter>", "taxes: cannot write to standard output"},
    {"Report", {"report"}, "status,exemptions\n1,1\n", "cannot write the results"},
    {"Calculator", {"corporate", "5"}, "", "taxes: cannot write to standard output"},
};

INSTANTIATE_TEST_SUITE_P(Table, OutputThatCannotBeWritten, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST(BadCommandInput, AKeyScriptWithoutEndIsRefusedAtItsLimit) {
  const std::string binary = std::getenv("TAXES_BINARY");
  // The order of the redirections counts: standard error first goes to the captured output, then
  // standard output is thrown away. The other way round both would be lost. The status echoed is
  // that of the pipeline's last command, the program and not yes.
  const std::string out = shellOutput("yes | '" + binary + "' --keys - 2>&1 >/dev/null; echo status=$?");
  EXPECT_NE(out.find("taxes: key script: longer than 16777216 bytes (16 MiB) at offset 16777216"), std::string::npos) << out;
  EXPECT_NE(out.find("status=2"), std::string::npos) << out;
}

TEST(BadCommandInput, AFifoGivenToComputeIsReadAsItsInput) {
  const TempDir dir;
  const fs::path fifo = dir.path() / "returns";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string binary = std::getenv("TAXES_BINARY");
  // The writer runs in the background because opening a FIFO for writing waits for a reader; in
  // the foreground the shell would never get as far as starting the program.
  const std::string out = shellOutput("printf 'id,status,exemptions\\nfifo,1,1\\n' > '" + fifo.string() + "' & '" + binary +
                                      "' compute '" + fifo.string() + "'; echo status=$?");
  // The input names its own id, so the row after the header must begin with that text and not with
  // a line number.
  EXPECT_EQ(out.rfind(kHeader + "fifo,", 0), 0u) << out;
  EXPECT_NE(out.find("status=0"), std::string::npos) << out;
}

TEST(CommandLine, HelpNamesTheProgramTaxesWhereverItLies) {
  const BinaryRun run = runBinary({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Usage: taxes [OPTIONS]"), std::string::npos) << run.out;
  // The program is started under its full path, so help text that took the name from the first
  // argument would show that path here.
  EXPECT_EQ(run.out.find(std::getenv("TAXES_BINARY")), std::string::npos) << run.out;
}

// Each style flag gives the screen the override it names gives in process
// (no start-up files: monochrome and plain unless a flag says otherwise).
TEST(CommandLine, StyleFlagsReachTheScreen) {
  const TempDir empty;
  DriveMap drives;
  drives.map(empty.drive('C'));
  // The first override is colour and the second shading. Empty braces leave an override unset, so
  // each flag is tested for its own setting alone.
  const std::pair<const char*, StyleOverrides> flags[] = {
      {"--colour", {true, {}}}, {"--mono", {false, {}}}, {"--shaded", {{}, true}}, {"--plain", {{}, false}}};
  for (const auto& [flag, overrides] : flags) {
    std::ostringstream expected, err;
    // The expected screen comes from the same drive, the same script and attributes switched on,
    // matching the flags given to the binary below; without attributes a difference in colour
    // could not show.
    ASSERT_EQ(runHeadlessScript("<Screen>", true, drives, expected, err, overrides), 0) << err.str();
    const BinaryRun run = runBinary({"--drive", empty.drive('C'), flag, "--attrs", "--keys", "-"}, "<Screen>");
    EXPECT_EQ(run.status, 0) << flag << ": " << run.err;
    EXPECT_EQ(run.out, expected.str()) << flag;
  }
}

// The table above sends control bytes mostly through arguments. Here they come from the input, as
// a column name that the message has to repeat.
TEST(BadCommandInput, BatchMessagesShowControlBytesEscaped) {
  const BinaryRun run = runBinary({"compute"}, "status,exemptions,\x1b[31mred\n1,1\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "the escape sequence reached standard error raw";
}

// ---------------------------------------------------------------------------
// Replays of the fuzz targets' seeds and kept findings

struct Replay {
  std::string target;
  fs::path file;
  std::string name;
};

void PrintTo(const Replay& r, std::ostream* os) { *os << r.target << "/" << r.file.filename().string(); }

std::vector<Replay> replays() {
  // The folder is found from the path this source was compiled under, two levels up and then into
  // fuzz, so the source tree must still be there when the tests run.
  const fs::path fuzzDir = fs::path(__FILE__).parent_path().parent_path() / "fuzz";
  std::vector<Replay> all;
  for (const char* kind : {"corpus", "regressions"}) {
    for (const char* target : {"environment", "startup", "number", "batch", "keys"}) {
      // With an error code the iterator of a missing folder is simply empty instead of throwing,
      // so a target without kept findings needs no folder.
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(fuzzDir / kind / target, ec)) {
        std::string name = std::string(kind) + "_" + target + "_" + entry.path().filename().string();
        // googletest accepts only letters, digits and underscores in names, so a file a-1.txt in
        // corpus/number becomes corpus_number_a_1_txt. Two files of a target that differ only in
        // replaced characters would get the same name, which googletest does not accept.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        all.push_back({target, entry.path(), name});
      }
    }
  }
  // Directories are listed in no fixed order; sorting gives the same order of tests on each
  // machine.
  std::sort(all.begin(), all.end(), [](const Replay& a, const Replay& b) { return a.name < b.name; });
  return all;
}

class FuzzReplay : public testing::TestWithParam<Replay> {};

TEST_P(FuzzReplay, FindsNothing) {
  const Replay& r = GetParam();
  const std::string bytes = readAll(r.file);
  fuzz::Findings findings;
  // A target listed in replays() needs its own line here as well. Without one the findings stay as
  // constructed and its files are never checked.
  if (r.target == "environment") findings = fuzz::checkEnvironmentBytes(bytes);
  if (r.target == "startup") findings = fuzz::checkStartUpBytes(bytes);
  if (r.target == "number") findings = fuzz::checkNumberBytes(bytes);
  if (r.target == "batch") findings = fuzz::checkBatchBytes(bytes);
  if (r.target == "keys") findings = fuzz::checkKeyBytes(bytes);
  EXPECT_TRUE(findings.empty()) << r.file << ":\n" << findings.text();
}

// The list of files is built when the test program starts and sets up its tests, so a new seed or
// finding needs no change to the code.
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(replays()),
                         [](const testing::TestParamInfo<Replay>& info) { return info.param.name; });

}  // namespace
}  // namespace taxes
