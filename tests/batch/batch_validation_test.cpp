// What `taxes compute` accepts: exactly the rows the entry dialogs could have
// produced. Bad rows are reported and skipped; a bad header or input stops.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "batch/batch.h"
#include "support/batch_run.h"

namespace taxes {
namespace {

// Counts the line feeds in the output and takes one off for the header, so "header\nrow\n" gives 2
// - 1 = 1. Empty output gives 0 rather than -1, and a header alone also gives 0, so a test that
// must tell those two apart has to look at the text itself. A line feed inside a quoted field
// would count as one more row.
long long outputRows(const std::string& out) {
  long long lines = 0;
  for (char c : out) lines += c == '\n';
  return lines == 0 ? 0 : lines - 1;
}

struct RowErrorCase {
  const char* name;
  const char* csv;  // a header and one row
  const char* error;
};

TEST(BatchValidation, RowsTheDialogsCouldNotProduce) {
  // Several pairs pin the order of rounding and checking. The sign is judged on the number as
  // typed: 0.4 in item015 is refused as positive and -0.5 in item008 as negative, though 0.4 would
  // round to 0. Exemptions are judged after rounding, so 0.4 is "at least 1", not a negative. For
  // item042, -2147483648.6 rounds to -2147483649, one below the smallest 32-bit amount.
  const RowErrorCase cases[] = {
      {"no status", "status,exemptions\n,1\n", "status: required"},
      {"unknown status", "status,exemptions\nmarried,1\n", "status: must be 1 or single, 2 or hoh, 3 or joint"},
      {"no exemptions", "status,exemptions\n1,\n", "exemptions: required"},
      {"zero exemptions", "status,exemptions\n1,0\n", "exemptions: at least 1"},
      {"exemptions rounding to 0", "status,exemptions\n1,0.4\n", "exemptions: at least 1"},
      {"one exemption on a joint return", "status,exemptions\njoint,1\n", "exemptions: at least 2 on a joint return"},
      {"negative exemptions", "status,exemptions\n1,-1\n", "exemptions: cannot be negative"},
      {"exemption amount beyond 32 bits", "status,exemptions\n1,1000000\n",
       "exemptions: too many: the exemption amount does not fit a 32-bit amount"},
      {"three yes answers, single", "status,exemptions,age_blind\n1,1,3\n",
       "age_blind: at most 2 yes answers on a return other than joint"},
      {"five yes answers, joint", "status,exemptions,age_blind\n3,2,5\n", "age_blind: at most 4 yes answers"},
      {"age_blind not a count", "status,exemptions,age_blind\n1,1,Y\n", "age_blind: must be the number of yes answers, 0 to 4"},
      {"negative wages", "status,exemptions,wages_h\n1,1,-100\n", "wages_h: cannot be negative"},
      {"grouped digits", "status,exemptions,wages_h\n1,1,\"30,000\"\n", "wages_h: not a number"},
      {"dollar sign", "status,exemptions,item008\n1,1,$5\n", "item008: not a number"},
      {"trailing text", "status,exemptions,item008\n1,1,12abc\n", "item008: not a number"},
      {"exponent without digits", "status,exemptions,item008\n1,1,1e\n", "item008: not a number"},
      {"positive rental loss", "status,exemptions,item015\n1,1,0.4\n", "item015: must be 0 or negative"},
      {"negative interest", "status,exemptions,item008\n1,1,-0.5\n", "item008: cannot be negative"},
      {"beyond 32 bits", "status,exemptions,item017\n1,1,1e10\n", "item017: does not fit a 32-bit amount"},
      {"just beyond 32 bits", "status,exemptions,item042\n1,1,-2147483648.6\n", "item042: does not fit a 32-bit amount"},
      {"wife's wages, single", "status,exemptions,wages_w\n1,1,100\n", "wages_w: a wife's amount needs a joint return"},
      {"wife's income, head of household", "status,exemptions,se_w\nhoh,1,100\n", "se_w: a wife's amount needs a joint return"},
      {"wife's IRA, single", "status,exemptions,ira_w,pension\n1,1,100,Y\n", "ira_w: a wife's amount needs a joint return"},
      {"IRA above 2000, single", "status,exemptions,ira_h,pension\n1,1,2001,Y\n", "ira_h: more than 2000"},
      {"IRA above 2250, joint", "status,exemptions,ira_h,pension\n3,2,2251,Y\n", "ira_h: more than 2250"},
      {"husband above 2000 beside the wife's IRA", "status,exemptions,ira_h,ira_w,pension\n3,2,2250,100,Y\n",
       "ira_h: more than 2000 while the other spouse has an IRA"},
      {"wife above 2000 beside the husband's IRA", "status,exemptions,ira_h,ira_w,pension\n3,2,500,2100,N\n",
       "ira_w: more than 2000 while the other spouse has an IRA"},
      {"private activity above tax-exempt", "status,exemptions,item046,item043\n1,1,500,600\n",
       "item043: private activity bond interest above the tax-exempt interest (item046)"},
      {"IRA without a pension answer", "status,exemptions,wages_h,ira_h\n1,1,30000,1000\n",
       "pension: Y or N needed with an IRA contribution and no Keogh amount (item021)"},
      {"pension not Y or N", "status,exemptions,pension\n1,1,yes\n", "pension: must be Y, N or empty"},
      {"more fields than columns", "status,exemptions\n1,1,5\n", "field 3: more fields than the header names"},
      {"growth below -99", "status,exemptions,item177\n1,1,-100\n", "item177: a growth rate from -99 to 15"},
      {"growth above 15", "status,exemptions,item177\n1,1,16\n", "item177: a growth rate from -99 to 15"},
      {"first bad field wins", "status,exemptions,item008,item009\n1,1,-1,x\n", "item008: cannot be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = compute(c.csv);
    // One bad row gives this status even when it is the whole input; kRunStopped is kept for
    // errors that end the run.
    EXPECT_EQ(run.status, kSomeRowsFailed);
    // The whole error text is compared, so a second message for the same row would fail the test.
    // That is what gives "first bad field wins" its meaning: the row has both -1 and x, and x must
    // go unreported.
    EXPECT_EQ(run.err, std::string("line 2: ") + c.error + "\n");
    EXPECT_EQ(outputRows(run.out), 0);
  }
}

TEST(BatchValidation, RowsTheDialogsCouldProduce) {
  // These rows sit just inside the limits of the refused ones. For item042, -2147483648.4 rounds
  // to -2147483648, which still fits. A wife's column on a single return is accepted when it holds
  // 0 or nothing, and -0 does not count as negative. Signs, decimals and blanks around a quoted
  // number are read as the same 150.
  const char* const accepted[] = {
      // The wife's wages typed after the husband's 2,250 IRA.
      "status,exemptions,wages_h,wages_w,ira_h,pension\n3,2,30000,30000,2250,Y\n",
      // The wife's 2,250 with no IRA for the husband, whose wages came later.
      "status,exemptions,wages_h,ira_w,pension\njoint,2,40000,2250,N\n",
      "status,exemptions,wages_h,wages_w,ira_h,ira_w,pension\n3,2,30000,30000,2000,2000,y\n",
      // A Keogh amount answers the pension question.
      "status,exemptions,se_h,ira_h,item021\n1,1,30000,2000,500\n",
      "status,exemptions,age_blind\n3,2,4\n",
      "status,exemptions,pension\n1,1,N\n",
      "status,exemptions,item011,item095,item042,item045,item012,item016\n1,1,-5000,-300,-100,-50,-1,-7\n",
      "status,exemptions,wages_w,se_w,ira_w\nsingle,1,0,,0\n",
      "status,exemptions,item008,item009,item017\n1,1,+150,150.00,\" 150 \"\n",
      "status,exemptions,item008\n1,1,-0\n",
      "status,exemptions,item046,item043\n1,1,500,500\n",
      "status,exemptions,item042\n1,1,-2147483648.4\n",
      // The growth rates the estate planner takes, at both ends.
      "status,exemptions,item177\n1,1,-99\n",
      "status,exemptions,item177\n1,1,15\n",
      // 2.5 exemptions is typed as 2, ties to even.
      "status,exemptions\n3,2.5\n",
  };
  for (const char* csv : accepted) {
    SCOPED_TRACE(csv);
    const Outcome run = compute(csv);
    // Compared ahead of the status so that a row wrongly refused shows its message first in the
    // failure output.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, kAllRowsComputed);
    EXPECT_EQ(outputRows(run.out), 1);
  }
}

TEST(BatchValidation, BadRowsAreSkippedAndTheRestComputed) {
  // Row b has an unknown status and row c has no exemptions; a and d are good and stand on either
  // side of them, so the run must carry on past a bad row.
  const Outcome run = compute("id,status,exemptions\na,1,1\nb,4,1\nc,1,0\nd,2,1\n");
  EXPECT_EQ(run.status, kSomeRowsFailed);
  EXPECT_EQ(run.err,
            "line 3: status: must be 1 or single, 2 or hoh, 3 or joint\n"
            "line 4: exemptions: at least 1\n");
  EXPECT_EQ(outputRows(run.out), 2);
  // The line feed before and the comma after tie the id to the start of an output row, so a letter
  // inside the header cannot match.
  EXPECT_NE(run.out.find("\na,"), std::string::npos);
  EXPECT_NE(run.out.find("\nd,"), std::string::npos);
}

TEST(BatchValidation, LinesCountRecordsNotTextLines) {
  const Outcome run = compute("id,status,exemptions\n\n\"two\nlines\",1,1\n\nx,1,0\n");
  EXPECT_EQ(run.err, "line 3: exemptions: at least 1\n");
}

// Here the message is complete except for the final line feed, with its own "line N: " where there
// is one, since the empty-input errors name no line. rowsBefore is the number of good rows already
// written when the run stops.
struct StopCase {
  const char* name;
  const char* csv;
  const char* message;
  long long rowsBefore;
};

TEST(BatchValidation, HeaderAndInputErrorsStopTheRun) {
  const StopCase cases[] = {
      {"empty input", "", "the input is empty: a header row is needed", 0},
      {"blank lines only", "\n\n", "the input is empty: a header row is needed", 0},
      {"unknown column", "status,exemptions,income\n", "line 1: income: unknown column", 0},
      {"item with its own column", "status,exemptions,item007\n",
       "line 1: item007: unknown column (this item is entered as wages_h and wages_w)", 0},
      {"item that is computed", "status,exemptions,item101\n", "line 1: item101: unknown column (not an item that is typed)", 0},
      {"column named twice", "status,exemptions,Status\n", "line 1: status: the column is named twice", 0},
      {"missing required column", "id,status\n", "line 1: exemptions: required column missing", 0},
      {"empty column name", "status,,exemptions\n", "line 1: column 2: no column name", 0},
      {"text after a closing quote", "status,exemptions\n1,1\n1,\"1\"x\n",
       "line 3: malformed CSV: a quote inside a field that is not quoted, or text after a closing quote", 1},
      {"quote inside a field", "status,exemptions\n1,1\n1,1\"\n",
       "line 3: malformed CSV: a quote inside a field that is not quoted, or text after a closing quote", 1},
      {"quote never closed", "status,exemptions\n1,1\n1,\"1\n", "line 3: a quoted field is not closed", 1},
      {"control bytes in a column name are shown, not sent", "status,exemptions,\x1b[31mred\n",
       "line 1: \\x1B[31mred: unknown column", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = compute(c.csv);
    EXPECT_EQ(run.status, kRunStopped);
    EXPECT_EQ(run.err, std::string(c.message) + "\n");
    EXPECT_EQ(outputRows(run.out), c.rowsBefore);
    // outputRows gives 0 for a lone header as well as for nothing, so the empty output needs its
    // own check.
    if (c.rowsBefore == 0) {
      EXPECT_EQ(run.out, "");  // the header was refused: nothing written
    }
  }
}

TEST(BatchValidation, AnOverlongFieldStopsBeforeItTakesTheMemory) {
  // The field holds 3 << 20 = 3145728 bytes, past the field limit of 1048576 but below the row
  // limit of 4194304, so the field limit is the one reported. The quote is left open, yet the
  // length error must come before the one for an unclosed field.
  const std::string csv = "id,status,exemptions\n\"" + std::string(3 << 20, 'x');
  const Outcome run = compute(csv);
  EXPECT_EQ(run.status, kRunStopped);
  EXPECT_EQ(run.err, "line 2: a field longer than 1048576 bytes (an unclosed quote?)\n");
}

// Endless short fields would otherwise be held until the row ends.
TEST(BatchValidation, AnOverlongRowStopsBeforeItTakesTheMemory) {
  std::string csv = "status,exemptions\n1,0\n1,1";
  while (csv.size() < (5 << 20)) csv += ",1";
  const Outcome run = compute(csv + "\n1,1\n");
  EXPECT_EQ(run.status, kRunStopped);
  EXPECT_EQ(run.err, "line 2: exemptions: at least 1\nline 3: a row longer than 4194304 bytes\n");
  // The good row after the overlong one must not be computed, because the run has stopped by then.
  EXPECT_EQ(outputRows(run.out), 0);
}

}  // namespace
}  // namespace taxes
