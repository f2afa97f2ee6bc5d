// Building a return from column values without CSV text: the same rules as
// the reader for text and for numbers, and rows that do not leak into each
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "batch/batch.h"
#include "support/batch_run.h"

namespace taxes {
namespace {

// Puts single values into a `ReturnBuilder` without CSV text and checks what comes out of
// `finish`: the value kept or the refusal. Column names are resolved first, then each value goes
// in as text or as a number depending on the type it holds, so one table can test both routes
// against the same rules. Later tests use one builder for two rows with `clear` between them, and
// compare results computed from a built row with the output of a `compute` run on the same values
// as CSV. An unknown name fails the test but does not stop it, as a default column is used
// instead.
InputColumn column(std::string_view name) {
  const ColumnLookup lookup = findInputColumn(name);
  EXPECT_TRUE(lookup.column) << name;
  return lookup.column.value_or(InputColumn{});
}

using Value = std::variant<std::string_view, std::int64_t, double>;

void set(ReturnBuilder& builder, std::string_view name, const Value& value) {
  const InputColumn target = column(name);
  std::visit(
      [&](const auto& v) {
        // `v` is a const reference, so its type has to be decayed before the comparison. Without
        // that the test would be false for text too, and strings would go to `setNumber`.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>)
          builder.setText(target, v);
        else
          builder.setNumber(target, v);
      },
      value);
}

// A single return with one exemption and the value under test: either the
// message "COLUMN: reason" or the value kept, read back from the entries.
std::string outcome(std::string_view name, const Value& value) {
  // The two required columns are filled first so that the value under test can replace them. With
  // `exemptions` set to NaN, the 1 stored here must give way and the row is refused as "required".
  ReturnBuilder builder;
  set(builder, "status", std::string_view("single"));
  set(builder, "exemptions", std::int64_t{1});
  set(builder, name, value);
  // Refusals are not looked at when a value is set. They have to show here, as a null row with the
  // column and reason left in `error()`.
  const BatchReturn* row = builder.finish(2);
  if (!row) return builder.error().column + ": " + builder.error().reason;
  const InputColumn target = column(name);
  // The kind decides where the kept value is read. Kinds without a case of their own fall to the
  // default and are read by item code, so testing a column such as `wages_w` here needs a new case
  // first.
  switch (target.kind) {
    case InputColumn::Kind::Status: return std::to_string(row->entries.filingStatus);
    case InputColumn::Kind::Exemptions: return std::to_string(row->entries.exemptionCount);
    case InputColumn::Kind::AgeBlind: return std::to_string(row->ageBlindAnswers);
    // Yes is kept as 1 and no as -1, which leaves 0 for a question not answered.
    case InputColumn::Kind::Pension: return std::to_string(row->pensionAnswer);
    case InputColumn::Kind::WagesHusband: return std::to_string(row->entries.wagesHusband);
    case InputColumn::Kind::Id: return std::string(row->id);
    default: return std::to_string(row->entries.item(target.itemCode));
  }
}

struct ValueCase {
  const char* column;
  Value value;
  const char* expected;
};

TEST(ReturnBuilder, NumbersFollowTheRulesOfText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The sign is judged before
  // rounding, so -0.25 is refused although it would round to 0, while -0.0 passes. The 32-bit
  // range is judged after rounding: -2147483648.4 becomes the lowest amount and is kept, but
  // 2147483647.5 would become 2147483648 and is refused. NaN counts as an empty field, 0 for an
  // item and an error for a required column.
  const ValueCase cases[] = {
      {"item008", std::int64_t{1500}, "1500"},
      {"item008", std::string_view("1500"), "1500"},
      {"item008", 2.5, "2"},
      {"item008", 3.5, "4"},
      {"item008", std::string_view("3.5"), "4"},
      {"item008", std::int64_t{-1}, "item008: cannot be negative"},
      {"item008", -0.25, "item008: cannot be negative"},
      {"item008", -0.0, "0"},
      {"item015", 0.25, "item015: must be 0 or negative"},
      {"item015", std::int64_t{-400}, "-400"},
      {"item011", std::int64_t{-2147483648}, "-2147483648"},
      {"item011", std::int64_t{-2147483649}, "item011: does not fit a 32-bit amount"},
      {"item011", std::int64_t{1} << 40, "item011: does not fit a 32-bit amount"},
      {"item011", -2147483648.4, "-2147483648"},
      {"item011", 2147483647.5, "item011: does not fit a 32-bit amount"},
      {"item011", infinity, "item011: does not fit a 32-bit amount"},
      {"item011", std::string_view("1e10"), "item011: does not fit a 32-bit amount"},
      {"item008", nan, "0"},
      {"exemptions", nan, "exemptions: required"},
      {"exemptions", 2.0, "2"},
      {"wages_h", std::string_view(" 30000 "), "30000"},
      {"wages_h", std::string_view("30,000"), "wages_h: not a number"},
      {"wages_h", std::string_view("+-5"), "wages_h: not a number"},
      {"status", std::int64_t{2}, "2"},
      {"status", 2.0, "2"},
      {"status", std::int64_t{4}, "status: must be 1 or single, 2 or hoh, 3 or joint"},
      {"status", 1.5, "status: must be 1 or single, 2 or hoh, 3 or joint"},
      {"status", std::string_view("HoH"), "2"},
      {"age_blind", std::int64_t{2}, "2"},
      {"age_blind", std::int64_t{3}, "age_blind: at most 2 yes answers on a return other than joint"},
      {"age_blind", std::int64_t{10}, "age_blind: must be the number of yes answers, 0 to 4"},
      {"age_blind", -1.0, "age_blind: must be the number of yes answers, 0 to 4"},
      {"pension", std::int64_t{1}, "1"},
      {"pension", std::int64_t{0}, "-1"},
      {"pension", 1.0, "1"},
      {"pension", std::string_view("n"), "-1"},
      {"pension", std::int64_t{2}, "pension: must be Y, N or empty"},
      {"pension", std::string_view("yes"), "pension: must be Y, N or empty"},
      {"id", std::int64_t{-17}, "-17"},
      {"id", 12345.0, "12345"},
      {"id", std::string_view(" r 1 "), "r 1"},
  };
  for (const auto& c : cases) {
    // The index tells apart the many cases of one column. The subtraction works only because `c`
    // is a reference into the array; a copy would have an unrelated address.
    SCOPED_TRACE(std::string(c.column) + " case " + std::to_string(&c - cases));
    EXPECT_EQ(outcome(c.column, c.value), c.expected);
  }
}

TEST(ReturnBuilder, ColumnsByNameAsTheHeaderNamesThem) {
  EXPECT_EQ(column(" Wages_H\t").kind, InputColumn::Kind::WagesHusband);
  EXPECT_EQ(column("ITEM120").itemCode, 120);
  // Items entered through other columns are refused with the names to use instead, so these
  // messages are part of what is tested.
  EXPECT_EQ(findInputColumn("item019").error.reason, "unknown column (this item is entered as ira_h and ira_w)");
  EXPECT_EQ(findInputColumn("item047").error.reason, "unknown column (this item is entered as pension)");
  EXPECT_EQ(findInputColumn("item007").error.reason, "unknown column (this item is entered as wages_h and wages_w)");
  EXPECT_EQ(findInputColumn("item101").error.column, "item101");
  EXPECT_EQ(findInputColumn(" ").error.reason, "no column name");
  // Every listed name is a column, and each names itself.
  for (const std::string& name : inputColumnNames()) EXPECT_EQ(column(name).name, name);
  // The list has to leave out what the lookup refuses: `item007` is absent because it is entered
  // as `wages_h` and `wages_w`.
  const std::vector<std::string> names = inputColumnNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "item120"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "item007"), names.end());
  // An item's column names its code in three digits.
  for (const auto& [code, name] : {std::pair{8, "item008"}, {45, "item045"}, {177, "item177"}})
    EXPECT_EQ(itemColumnName(code), name);
}

TEST(ReturnBuilder, ANewRowKeepsNothingOfTheLast) {
  // With `true`, the row reports an id column even if no id was set, which is why the second row
  // expects `hasId` with an empty id.
  ReturnBuilder builder(true);
  set(builder, "status", std::int64_t{3});
  set(builder, "exemptions", std::int64_t{4});
  set(builder, "wages_w", std::int64_t{25000});
  set(builder, "item017", std::int64_t{900});
  set(builder, "pension", std::string_view("Y"));
  set(builder, "id", std::string_view("first"));
  ASSERT_NE(builder.finish(2), nullptr);

  builder.clear();
  set(builder, "status", std::int64_t{1});
  set(builder, "exemptions", std::int64_t{1});
  const BatchReturn* second = builder.finish(3);
  ASSERT_NE(second, nullptr);

  // A separate builder gives the reference row, so `second` stays untouched while the two are
  // compared.
  ReturnBuilder fresh(true);
  set(fresh, "status", std::int64_t{1});
  set(fresh, "exemptions", std::int64_t{1});
  const BatchReturn* expected = fresh.finish(3);
  ASSERT_NE(expected, nullptr);
  // Comparing the whole array catches any item left over, such as the 900 in `item017`. The wife's
  // wages and the pension answer are kept outside it and need their own checks.
  EXPECT_EQ(second->entries.itemValues, expected->entries.itemValues);
  EXPECT_EQ(second->entries.wagesWife, 0);
  EXPECT_EQ(second->pensionAnswer, 0);
  EXPECT_TRUE(second->hasId);
  EXPECT_EQ(second->id, "");
}

TEST(ReturnBuilder, ResultsAreTheValuesComputeWrites) {
  ReturnBuilder builder;
  // The same values as the CSV row below, but in mixed types: 28500.4 is a double here and text
  // there, and the pension answer 0 stands for N.
  const std::pair<const char*, Value> fields[] = {
      {"status", std::string_view("joint")}, {"exemptions", std::int64_t{3}}, {"wages_h", std::int64_t{61000}},
      {"wages_w", 28500.4},                  {"item008", std::int64_t{1200}}, {"item011", std::int64_t{-4000}},
      {"item033", std::int64_t{7400}},       {"ira_h", std::int64_t{2000}},    {"pension", std::int64_t{0}}};
  for (const auto& [name, value] : fields) set(builder, name, value);
  const BatchReturn* row = builder.finish(2);
  ASSERT_NE(row, nullptr);
  std::array<std::int32_t, std::size(kResultCodes)> values{};
  computeResults(*row, values);

  const Outcome run = compute(
      "status,exemptions,wages_h,wages_w,item008,item011,item033,ira_h,pension\n"
      "joint,3,61000,28500.4,1200,-4000,7400,2000,N\n");
  ASSERT_EQ(run.err, "");
  // Without an id column the output row begins with 2, the line of the input on which the row
  // stands below its header.
  std::string line = "2";
  for (std::int32_t value : values) line += "," + std::to_string(value);
  // Everything after the header line must equal this one row, so an extra row fails too. If the
  // output had no newline, `npos + 1` wraps to 0 and the whole text is compared.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), line + "\n");
  EXPECT_NE(values[0], 0);  // the wages line: the row was really computed
}

}  // namespace
}  // namespace taxes
