// Start-up: the environment file, the drive search, the colour probe, the
// screen style, and the unexpected-error path.
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

#include "console/headless_console.h"
#include "ui/program.h"
#include "app/headless_run.h"
#include "app/startup.h"
#include "support/headless_run.h"

namespace taxes {
namespace {

// Checks what start-up settles from given inputs, and how a run ends when something throws. Text
// streams go straight to the field reader, while temporary directories mapped as drives go through
// settleStartUp, which gives the attempts, the data directory, the profile and the style in one
// result. A drive's files are written before that call, because the search reads them during it.
// The last tests use a console whose key polls throw, so that a failure is followed from the poll
// to the message on the screen.
struct FieldCase {
  const char* name;
  std::string content;
  bool complete;
  EnvironmentFields expected;
};

class EnvironmentFieldsTest : public testing::TestWithParam<FieldCase> {};

TEST_P(EnvironmentFieldsTest, ReadsTheThreeFields) {
  const FieldCase& c = GetParam();
  std::istringstream in(c.content);
  // Filled in place, so the checks after the catch also see what was read before a failure. With
  // "Ohio,OH\n" the reader throws for the third field, yet stateName and stateCode must already
  // hold Ohio and OH.
  EnvironmentFields fields;
  bool complete = true;
  try {
    readEnvironmentFields(in, fields);
  } catch (const FileError& e) {
    complete = false;
    EXPECT_EQ(e.number, kInputPastEnd);
  }
  EXPECT_EQ(complete, c.complete);
  EXPECT_EQ(fields.stateName, c.expected.stateName);
  EXPECT_EQ(fields.stateCode, c.expected.stateCode);
  EXPECT_EQ(fields.shading, c.expected.shading);
}

// A field ends at a comma or a line end, and a comma inside quotes belongs to the text. A quote
// left open loses its own field and ends the read, but keeps the fields before it. An empty field
// between commas is valid; only running out of input is a failure. The last case fixes the length
// limit: of 100,000 characters 80 are kept, and the next two fields are still found.
INSTANTIATE_TEST_SUITE_P(
    Fields, EnvironmentFieldsTest,
    testing::Values(
        FieldCase{"QuotedOnOneLine", "\"Ohio\",\"OH\",\"Y\"\n", true, {"Ohio", "OH", "Y"}},
        FieldCase{"OneFieldPerLine", "Ohio\r\nOH\r\nY\r\n", true, {"Ohio", "OH", "Y"}},
        FieldCase{"QuotedComma", "\"Washington, D.C.\",DC,N", true, {"Washington, D.C.", "DC", "N"}},
        FieldCase{"LeadingBlanksSkipped", "   Texas,   TX,   Y", true, {"Texas", "TX", "Y"}},
        FieldCase{"RestIgnored", "Iowa,IA,Yes,more,fields\n", true, {"Iowa", "IA", "Yes"}},
        FieldCase{"TwoFieldsOnly", "Ohio,OH\n", false, {"Ohio", "OH", ""}},
        FieldCase{"Empty", "", false, {"", "", ""}},
        FieldCase{"UnclosedQuoteInTheFirstField", "\"Ohio,OH,Y", false, {"", "", ""}},
        FieldCase{"UnclosedQuoteInTheSecondField", "Ohio,\"OH,Y\n", false, {"Ohio", "", ""}},
        FieldCase{"UnclosedQuoteInTheThirdField", "Ohio,OH,\"Y\n", false, {"Ohio", "OH", ""}},
        FieldCase{"TextAfterClosingQuoteIgnored", "\"Ohio\"xx,OH,Y", true, {"Ohio", "OH", "Y"}},
        FieldCase{"EmptyFirstField", ",XY,Y", true, {"", "XY", "Y"}},
        FieldCase{"LongFieldCut", std::string(100000, 'A') + ",B,C", true, {std::string(80, 'A'), "B", "C"}}),
    [](const auto& info) { return info.param.name; });

TEST(EnvironmentFieldsTest, BinaryContentIsReadWithoutFailure) {
  std::string binary;
  // 37 and 256 share no factor, so each block of 256 steps yields every byte value once, and 4096
  // steps yield each 16 times. Quotes, commas, line ends and zero bytes are therefore all among
  // the input.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
  std::istringstream in(binary);
  EnvironmentFields fields;
  // Either ending is accepted here, a complete read or a FileError; another exception type would
  // fail the test.
  try {
    readEnvironmentFields(in, fields);
  } catch (const FileError&) {
  }
  EXPECT_LE(fields.stateName.size(), 80u);
}

TEST(DriveSearchTest, FileOnDriveEOnly) {
  TempDir dir;
  // The name is in lower case here and in upper case in other tests; the search must find both.
  dir.write("e/KVD/taxdata.kvd", "\"Maine\",\"ME\",\"Y\"");
  DriveMap drives;
  drives.map(dir.drive('C', "c"));
  drives.map(dir.drive('d', "d"));
  drives.map(dir.drive('E', "e"));
  const StartUpResult result = settleStartUp(drives);
  // The search begins at C, so C, D and E make three attempts.
  EXPECT_EQ(result.attempts, 3);
  EXPECT_EQ(result.dataDirectory, "E:\\KVD\\");
  EXPECT_EQ(result.profile.name, "Maine");
  EXPECT_EQ(result.profile.code, "ME");
}

TEST(DriveSearchTest, NoFileAnywhereMakesTwentySixAttempts) {
  TempDir dir;
  // Gives the colour probe something to find. Without it the 'N' expected below would not show
  // that a failed search overrides the probe.
  dir.write("ORBIDEX.EXE", "MZ");
  DriveMap drives;
  drives.map(dir.drive('C'));
  const StartUpResult result = settleStartUp(drives);
  // Only C is mapped, so letters without a drive count as attempts too, one for each of the 26.
  EXPECT_EQ(result.attempts, 26);
  EXPECT_EQ(result.dataDirectory, "");
  EXPECT_EQ(result.profile.name, "NOT FOUND");
  EXPECT_EQ(result.profile.code, "XX");
  EXPECT_EQ(result.style.colourMode, 'N');  // even though the probe found colour
  EXPECT_EQ(result.style.fillChar, 32);
  EXPECT_EQ(result.style.shadowChar, 32);
}

TEST(DriveSearchTest, StateNameIsCutToWhatTheNoteCanShow) {
  TempDir dir;
  // 60 characters pass the field reader's limit of 80, so the cut to 27 has to happen later, in
  // settleStartUp.
  dir.write("KVD/TAXDATA.KVD", std::string(60, 'N') + ",NN,Y");
  DriveMap drives;
  drives.map(dir.drive('C'));
  EXPECT_EQ(settleStartUp(drives).profile.name, std::string(27, 'N'));
}

TEST(DriveSearchTest, DriveAIsSearchedWithoutTheFolder) {
  TempDir dir;
  dir.write("a/TAXDATA.KVD", "Utah,UT,N");
  DriveMap drives;
  drives.map(dir.drive('C', "c"));
  drives.map(dir.drive('A', "a"));
  const StartUpResult result = settleStartUp(drives);
  // The 24 letters C to Z come first, which makes A the 25th attempt.
  EXPECT_EQ(result.attempts, 25);
  EXPECT_EQ(result.dataDirectory, "A:");
  EXPECT_EQ(result.profile.name, "Utah");
}

TEST(DriveSearchTest, ShortFileFailsOnItsDriveAndTheSearchGoesOn) {
  TempDir dir;
  // The third field is missing, so this drive fails after Ohio and OH have been read. The profile
  // must then come from D alone, with nothing left over from C.
  dir.write("c/KVD/TAXDATA.KVD", "Ohio,OH");
  dir.write("d/KVD/TAXDATA.KVD", "Iowa,IA,Y");
  DriveMap drives;
  drives.map(dir.drive('C', "c"));
  drives.map(dir.drive('D', "d"));
  const StartUpResult result = settleStartUp(drives);
  EXPECT_EQ(result.attempts, 2);
  EXPECT_EQ(result.profile.name, "Iowa");
}

// One drive set-up and the style it must settle to. orbidexMode holds permission bits and matters
// only when orbidex is true; an empty file text means that no TAXDATA.KVD is written at all.
struct StyleCase {
  const char* name;
  bool orbidex;
  mode_t orbidexMode;
  std::string file;
  ScreenStyle expected;
  StyleOverrides overrides = {};  // --colour/--mono, --shaded/--plain
};

class ScreenStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(ScreenStyleTest, SettlesTheStyle) {
  const StyleCase& c = GetParam();
  TempDir dir;
  if (c.orbidex) ::chmod(dir.write("orbidex.exe", "MZ").c_str(), c.orbidexMode);
  if (!c.file.empty()) dir.write("KVD/TAXDATA.KVD", c.file);
  DriveMap drives;
  drives.map(dir.drive('C'));
  const ScreenStyle style = settleStartUp(drives, c.overrides).style;
  EXPECT_EQ(style.colourMode, c.expected.colourMode);
  EXPECT_EQ(style.shadePattern, c.expected.shadePattern);
  EXPECT_EQ(style.fillChar, c.expected.fillChar);
  EXPECT_EQ(style.shadowChar, c.expected.shadowChar);
}

// Shading gives 176 and 178 in either colour mode; without it the fill is 32 and the shadow is 219
// in colour, 32 in mono. Colour needs a writable orbidex.exe and a state name that is not empty,
// and shading needs exactly "Y". Overrides replace one setting each: {true, {}} forces colour and
// leaves the shading as settled without it.
INSTANTIATE_TEST_SUITE_P(
    Styles, ScreenStyleTest,
    testing::Values(StyleCase{"ColourShaded", true, 0644, "Ohio,OH,Y", {'Y', 'Y', 176, 178}},
                    StyleCase{"ColourPlain", true, 0644, "Ohio,OH,N", {'Y', 'N', 32, 219}},
                    StyleCase{"MonoShaded", false, 0, "Ohio,OH,Y", {'N', 'Y', 176, 178}},
                    StyleCase{"MonoPlain", false, 0, "Ohio,OH,N", {'N', 'N', 32, 32}},
                    StyleCase{"ReadOnlyMainProgramIsMono", true, 0444, "Ohio,OH,N", {'N', 'N', 32, 32}},
                    StyleCase{"LowerCaseYIsPlain", true, 0644, "Ohio,OH,y", {'Y', 'N', 32, 219}},
                    StyleCase{"LongerWordIsPlain", true, 0644, "Ohio,OH,Yes", {'Y', 'N', 32, 219}},
                    StyleCase{"EmptyStateNameIsMono", true, 0644, ",OH,Y", {'N', 'Y', 176, 178}},
                    StyleCase{"ColourWithoutAnyFile", false, 0, "", {'Y', 'N', 32, 219}, {true, {}}},
                    StyleCase{"MonoOverTheProbe", true, 0644, "Ohio,OH,N", {'N', 'N', 32, 32}, {false, {}}},
                    StyleCase{"PlainOverTheFile", true, 0644, "Ohio,OH,Y", {'Y', 'N', 32, 219}, {{}, false}},
                    StyleCase{"ShadedOverTheFile", false, 0, "Ohio,OH,N", {'N', 'Y', 176, 178}, {{}, true}},
                    StyleCase{"ColourAndShadedWithoutAnyFile", false, 0, "", {'Y', 'Y', 176, 178}, {true, true}}),
    [](const auto& info) { return info.param.name; });

TEST(StyleOverridesTest, ChangeTheLookAndNothingElse) {
  const TempDir empty;
  DriveMap drives;
  drives.map(empty.drive('C'));
  // Both overrides are set, yet the search still tries all 26 letters and the profile stays that
  // of a failed search.
  const StartUpResult result = settleStartUp(drives, {true, true});
  EXPECT_EQ(result.profile.name, "NOT FOUND");
  EXPECT_EQ(result.profile.code, "XX");
  EXPECT_EQ(result.attempts, 26);
  // Without the files, --colour --shaded shows what the suite's files give.
  const StyledDrive suite(true, true);
  DriveMap suiteDrives;
  suiteDrives.map(suite.options.drives[0]);
  std::ostringstream overridden, fromFiles, err;
  // ASSERT, because comparing the two outputs means something only if both runs succeeded. The
  // script is the same, so the drives and the overrides are the only difference.
  ASSERT_EQ(runHeadlessScript("<Screen>", true, drives, overridden, err, {true, true}), 0) << err.str();
  ASSERT_EQ(runHeadlessScript("<Screen>", true, suiteDrives, fromFiles, err), 0) << err.str();
  EXPECT_EQ(overridden.str(), fromFiles.str());
}

TEST(DriveMapTest, RefusesBadAssignments) {
  DriveMap drives;
  // In turn: no equals sign, two letters, a colon in its place, a digit as the letter, a directory
  // that does not exist, and no letter.
  for (const char* bad : {"C", "CC=/tmp", "C:/tmp", "1=/tmp", "C=/no/such/directory/at/all", "=/tmp"}) {
    EXPECT_THROW(drives.map(bad), std::invalid_argument) << bad;
  }
}

// A console whose key reads fail as a run-time failure would.
class FailingConsole : public HeadlessConsole {
 public:
  explicit FailingConsole(std::ostream& out) : HeadlessConsole({}, out, false) {}
  // Thrown at the first poll, whatever the program is waiting for. runProgram has to turn this
  // exception type into error number 6.
  KeyText pollKey() override { throw std::overflow_error("overflow"); }
};

TEST(StopWithErrorTest, AnyFailureAfterStartUpEndsWithTheMessage) {
  std::ostringstream out;
  FailingConsole console(out);
  Session session;
  TempDir dir;
  DriveMap drives;
  drives.map(dir.drive('C'));
  // The empty drive does not stop start-up, so the failure comes from the key poll. runProgram
  // reports it in the outcome instead of letting the exception out.
  const ProgramOutcome outcome = runProgram(console, session, drives);
  EXPECT_EQ(outcome.kind, EndKind::Error);
  EXPECT_EQ(outcome.errorNumber, 6);
  EXPECT_EQ(out.str(), "delay 3\n");
  // Written where the cursor was, after the F1 label on row 25; ending the
  // line there scrolls the screen up by one row.
  EXPECT_EQ(console.screen().rowText(24).substr(18, 27), "UNRECOVERABLE ERROR -- # 6 ");
}

TEST(StopWithErrorTest, HeadlessRunReportsTheError) {
  std::ostringstream out;
  FailingConsole console(out);
  // Leaves the cursor just after the x, in column 21. rowText counts from 0, so the message is
  // looked for at offset 20.
  console.screen().write(10, 20, "x", {7, 0});
  // stopWithError leaves by throwing and does not return. If it polled a key first, this console
  // would throw overflow_error instead and the check would fail.
  EXPECT_THROW(stopWithError(console, 6), ProgramStopped);
  EXPECT_EQ(console.screen().rowText(10).substr(20, 27), "UNRECOVERABLE ERROR -- # 6 ");
  // Row 10 is not the bottom row, so ending the line moves the cursor down without scrolling.
  EXPECT_EQ(console.screen().cursorRow(), 11);
  EXPECT_EQ(console.screen().cursorCol(), 1);
}

}  // namespace
}  // namespace taxes
