// The CSV splitter's two ways through a record: plain records (no quotes, no
// carriage returns) eight bytes at a time, every other byte by byte. Carriage
// returns end records as line feeds do, so the same text with CR line ends
// takes the byte path and must give the same records and fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "batch/csv_split.h"

namespace taxes {
namespace {

// Each field trimmed of blanks (the readers of fields trim them), "|" after
// each record, and how the splitting ended.
struct Recorder {
  std::string seen;
  bool field(std::string_view text) {
    while (!text.empty() && csv::isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && csv::isBlank(text.back())) text.remove_suffix(1);
    seen += "[" + std::string(text) + "]";
    return true;
  }
  bool record() {
    seen += "|";
    return true;
  }
};

std::string split(const std::string& text, bool final) {
  Recorder recorder;
  std::string unquoted;
  const csv::SplitResult result = csv::splitRecords(text, final, recorder, unquoted);
  return recorder.seen + " end " + std::to_string(static_cast<int>(result.end)) + " at " +
         std::to_string(result.position);
}

TEST(CsvSplit, PlainRecordsSplitAsTheBytePathSplitsThem) {
  const std::string longField(csv::kLongestField + 1, 'x');
  const std::string texts[] = {
      "a,b,c\n",
      "-1,-2,-3,--,-\n",
      "id,status,exemptions\nr1,1,2\nr2,3,4\n",
      "  a , b\t,\t\n",
      ",,\n,\n",
      "1,2\n\n  \n\t\n3,4\n",
      "12345678,1234567,123456789\n",
      "1234567\n12345678\n123456789\n",
      "abcdefghijklmnopqrstuvwxyz,0123456789abcdef0123456789\nshort\n",
      "first,row\nno line feed at the end",
      "x\n" + longField + ",y\n",
      "x\n" + longField,
      "a,b\nc,\"quoted\",d\ne,f\n",
  };
  // The eight-byte path needs whole words up to the line feed: a record near
  // the end of the text takes the byte path either way, so each text is
  // also split with more records after it.
  const std::string more = "\nsome,more,records\nto,follow,it\n";
  for (const std::string& shortText : texts) {
    for (const std::string& text : {shortText, shortText + more}) {
      std::string returns = text;
      std::replace(returns.begin(), returns.end(), '\n', '\r');
      for (bool final : {true, false}) {
        SCOPED_TRACE(text.substr(0, 60) + (final ? " (final)" : ""));
        EXPECT_EQ(split(text, final), split(returns, final));
      }
    }
  }
}

struct RecordCounter {
  long long records = 0;
  bool field(std::string_view) { return true; }
  bool record() {
    ++records;
    return true;
  }
};

long long recordsIn(std::string_view text) {
  RecordCounter counter;
  std::string unquoted;
  csv::splitRecords(text, true, counter, unquoted);
  return counter.records;
}

// A chunk is cut after its last line end and counts the records before the
// cut as the splitter finds them: random texts of blanks, fields and blank
// lines, crossing the eight-byte words at every offset, with line feeds only
// (the eight-byte count) and with carriage returns too (the byte path).
TEST(CsvSplit, ACutCountsTheRecordsBeforeIt) {
  const std::vector<std::string> plain = {"a", "12", " ", "\t", "\n", ",", "  \n", "xyzxyzxyz", "\n\n", "\t \t\n"};
  std::vector<std::string> returns(plain);
  for (const char* piece : {"\r", "\r\n", " \r"}) returns.push_back(piece);
  std::mt19937 random(1993);
  for (const std::vector<std::string>* pieces : {&plain, &std::as_const(returns)}) {
    for (int n = 0; n < 3000; ++n) {
      std::string text;
      for (int k = static_cast<int>(random() % 40); k > 0; --k) text += (*pieces)[random() % pieces->size()];
      SCOPED_TRACE(testing::PrintToString(text));
      const csv::RecordCut cut = csv::findRecordCut(text);
      const std::size_t lastEnd = text.find_last_of("\r\n");
      ASSERT_EQ(cut.cut, lastEnd == std::string::npos ? 0 : lastEnd + 1);
      ASSERT_EQ(cut.records, recordsIn(std::string_view(text).substr(0, cut.cut)));
      ASSERT_EQ(cut.rowAfter, recordsIn(std::string_view(text).substr(cut.cut)) == 1);
      // With fewer records allowed, the cut comes just after the last of them.
      const long long most = 1 + static_cast<long long>(random() % 4);
      const csv::RecordCut capped = csv::findRecordCut(text, most);
      ASSERT_EQ(capped.records, std::min(most, cut.records));
      ASSERT_EQ(recordsIn(std::string_view(text).substr(0, capped.cut)), capped.records);
      if (capped.records == most && capped.cut > 0) {
        const std::size_t lastEnd = std::string_view(text).substr(0, capped.cut - 1).find_last_of("\r\n");
        ASSERT_EQ(recordsIn(std::string_view(text).substr(0, lastEnd == std::string::npos ? 0 : lastEnd + 1)), most - 1);
      }
    }
  }
}

}  // namespace
}  // namespace taxes
