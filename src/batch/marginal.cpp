/*
 * Parses the marginal columns asked for and gets each rate by a second computation. The caller
 * passes the tax of the accepted row; compute rebuilds that row with one amount moved, computes
 * its tax again and divides the difference by the step. The tax passed in must come from the same
 * row and law. From the division to the written text a rate is an integer in hundredths of a
 * point, so no floating-point rounding reaches the output.
 */
#include "batch/marginal.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace taxes {
namespace {

using Kind = InputColumn::Kind;

bool isAmountColumn(const InputColumn& column) { return column.kind > Kind::Exemptions; }

std::optional<std::int32_t> readDelta(std::string_view text) {
  std::int64_t value = 0;
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
  const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Zero is refused because rateHundredths divides by the step; stop != end refuses a tail, as in
  // "100x".
  if (begin == end || error != std::errc{} || stop != end || value == 0 ||
      value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

MarginalLookup parseMarginal(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const ColumnLookup lookup = findInputColumn(name);
  if (!lookup.column) {
    const std::string column = lookup.error.column.empty() ? std::string(name) : lookup.error.column;
    return {.column = std::nullopt, .error = column + ": " + lookup.error.reason};
  }
  if (!isAmountColumn(*lookup.column))
    return {.column = std::nullopt, .error = lookup.column->name + ": not an amount column"};
  MarginalColumn marginal{.column = *lookup.column, .delta = 100, .name = "marginal_" + lookup.column->name};
  // A colon with nothing after it is refused; the default of 100 stands only without a colon.
  if (colon != std::string_view::npos) {
    const std::optional<std::int32_t> delta = readDelta(text.substr(colon + 1));
    if (!delta)
      return {.column = std::nullopt,
              .error = lookup.column->name + ": the step must be a whole number of dollars other than 0, not '" +
                       std::string(text.substr(colon + 1)) + "'"};
    marginal.delta = *delta;
  }
  return {.column = std::move(marginal), .error = {}};
}

MarginalList parseMarginals(std::span<const std::string> texts) {
  MarginalList list;
  for (const std::string& text : texts) {
    MarginalLookup lookup = parseMarginal(text);
    if (!lookup.column) return {.columns = {}, .error = std::move(lookup.error)};
    const std::string& name = lookup.column->column.name;
    // The step does not count: one column with two steps would give two output columns of the same
    // name.
    if (std::any_of(list.columns.begin(), list.columns.end(),
                    [&](const MarginalColumn& earlier) { return earlier.column.name == name; }))
      return {.columns = {}, .error = name + ": a marginal rate asked for twice"};
    list.columns.push_back(std::move(*lookup.column));
  }
  return list;
}

std::int64_t rateHundredths(std::int64_t taxChange, std::int32_t delta) {
  // A tax change of 31 for a step of 100 gives 310000 / 100 = 3100, written "31.00".
  const std::int64_t numerator = taxChange * 10000;
  std::int64_t quotient = numerator / delta;
  const std::int64_t remainder = numerator % delta;
  const std::int64_t twice = 2 * std::abs(remainder);
  const std::int64_t step = std::abs(std::int64_t{delta});
  // The exact value's rest, remainder / delta, lies on the side of its sign.
  const std::int64_t away = (remainder < 0) == (delta < 0) ? 1 : -1;
  // Division truncates toward zero, so rounding moves away from it: 3 over 32 is 937.5 and becomes
  // 938, while 1 over 32 is 312.5 and stays 312.
  if (remainder != 0 && (twice > step || (twice == step && quotient % 2 != 0))) quotient += away;
  return quotient;
}

char* writeRate(char* to, std::int64_t hundredths) {
  // The sign is written apart because the whole part of -25 is 0 and would lose it: "-0.25".
  if (hundredths < 0) *to++ = '-';
  const std::uint64_t magnitude =
      hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
  to = std::to_chars(to, to + 20, magnitude / 100).ptr;
  const auto cents = static_cast<int>(magnitude % 100);
  *to++ = '.';
  *to++ = static_cast<char>('0' + cents / 10);
  *to++ = static_cast<char>('0' + cents % 10);
  return to;
}

std::int32_t netTaxLiability(const IncomeTaxResult& result) {
  return result.shown[static_cast<std::size_t>(codeOf(Item::NetTax))];
}

void MarginalRates::compute(const BatchReturn& row, const IncomeTaxLaw& law, std::int32_t tax,
                            std::span<MarginalRate> rates) {
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    const MarginalColumn& marginal = columns_[k];
    // Added in 64 bits, so a sum beyond 32 bits reaches finishChanged intact and is refused there.
    const std::int64_t moved = std::int64_t{ReturnBuilder::amountOf(row.entries, marginal.column)} + marginal.delta;
    rates[k] = std::nullopt;
    // Each call starts again from row, so the moves do not add up; the result points into changed_
    // and lasts until the next call.
    const BatchReturn* changed = changed_.finishChanged(row, marginal.column, moved);
    if (!changed) continue;
    try {
      const std::int32_t movedTax = netTaxLiability(computeReturn(*changed, law));
      rates[k] = rateHundredths(std::int64_t{movedTax} - tax, marginal.delta);
    } catch (const AmountOverflow&) {
      // The row moved would be refused: no rate.
    }
  }
}

}  // namespace taxes
