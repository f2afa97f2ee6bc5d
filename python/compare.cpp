// compare and compare_table: returns from pandas columns computed by both
// laws with the batch calculator's code, the rows built and computed with
// the interpreter released, a block at a time.
#include "compare.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "batch/compare.h"
#include "batch/distribution_table.h"
#include "input.h"
#include "marginal_argument.h"

namespace py = pybind11;

namespace taxes::python {
namespace {

// Sets how much cell data is held at once and how long the interpreter stays released. 10000 rows
// run as 0 to 4095, 4096 to 8191 and 8192 to 9999.
constexpr std::size_t kBlockRows = 4096;

// row is the position in the frame, counted from 0, not its index label. The error is kept by
// value, since the builder is cleared for the next row.
struct BadRow {
  std::size_t row;
  RowError error;
};

std::string rowMessage(const RowError& error) { return error.column + ": " + error.reason; }

// What a block does with each row it accepts and computes.
using Take = std::function<void(std::size_t row, const BatchReturn& accepted, const ComparedReturn& compared)>;

// Builds and compares every row, a block at a time; stops at the first bad
// row unless every one is wanted.
std::vector<BadRow> compareRows(FrameInput& input, std::span<const MarginalColumn> marginal, bool everyBadRow,
                                const Take& take) {
  std::vector<BadRow> bad;
  LawComparison comparison(marginal);
  ReturnBuilder builder;
  for (std::size_t begin = 0; begin < input.rows && (everyBadRow || bad.empty()); begin += kBlockRows) {
    const std::size_t end = std::min(input.rows, begin + kBlockRows);
    // Reading cells needs the interpreter, so a block's cells are fetched before the release
    // below; setInto then works from what was read.
    for (ColumnValues& column : input.columns) column.readCells(begin, end);
    // Lasts to the end of this pass of the outer loop, also when an exception leaves it, so the
    // interpreter is held again before the next readCells. Until then neither this code nor take
    // may touch a Python object.
    py::gil_scoped_release released;
    for (std::size_t row = begin; row < end; ++row) {
      // One builder serves all rows; without this, values or an error of the previous row could
      // carry over.
      builder.clear();
      for (const ColumnValues& column : input.columns) column.setInto(builder, row);
      const BatchReturn* accepted = builder.finish(static_cast<long long>(row));
      try {
        // compare finishes before take is called, so a row whose comparison overflows never
        // reaches take and its outputs keep their fill values.
        if (accepted) take(row, *accepted, comparison.compare(*accepted));
      } catch (const AmountOverflow& overflow) {
        // Recording the overflow in the builder lets the code below report it like any other
        // refused row, as "compute: " and the reason.
        builder.fail("compute", overflow.what());
        accepted = nullptr;
      }
      if (accepted) continue;
      bad.push_back({row, builder.error()});
      // Leaves only the row loop; the outer loop then ends because bad is no longer empty.
      if (!everyBadRow) break;
    }
  }
  return bad;
}

void raiseFirst(const FrameInput& input, const std::vector<BadRow>& bad) {
  if (bad.empty()) return;
  // Turns the position into the caller's own label: with the index ['a', 'b'], position 1 is
  // reported as row 'b'.
  const std::string label = py::repr(input.index[py::int_(bad.front().row)]);
  throw py::value_error("row " + label + ": " + rowMessage(bad.front().error));
}

// True means that bad rows are kept and the work goes on. The second accepted word differs by
// caller: "mark" for compare, "skip" for compareTable.
bool markErrors(const std::string& errors, const char* other) {
  if (errors == "raise") return false;
  if (errors == other) return true;
  throw py::value_error("errors: must be 'raise' or '" + std::string(other) + "', not '" + printable(errors) + "'");
}

// A new numpy array has undefined contents, so it is filled at once; rows that are refused later
// keep this value.
template <class T>
py::array_t<T> column(std::size_t rows, T fill) {
  py::array_t<T> values(static_cast<py::ssize_t>(rows));
  std::fill_n(values.mutable_data(), rows, fill);
  return values;
}

py::object compare(py::handle source, py::handle marginalNames, const std::string& errors) {
  // The options are checked before the frame is read, so a misspelt one fails without that work.
  const bool mark = markErrors(errors, "mark");
  const std::vector<MarginalColumn> marginal = marginalArgument(marginalNames);
  const PythonTypes types;
  FrameInput input = readFrame(source, types);
  const std::size_t rows = input.rows;
  std::vector<py::array_t<std::int32_t>> figures;
  // Two columns for each compared figure, early law at 2k and enacted at 2k + 1: figure 1 fills
  // columns 2 and 3.
  for (std::size_t k = 0; k < 2 * kCompared; ++k) figures.push_back(column<std::int32_t>(rows, 0));
  // 64 bits, because the difference of two 32-bit amounts can need 33.
  py::array_t<std::int64_t> change = column<std::int64_t>(rows, 0);
  std::vector<py::array_t<double>> rates;
  for (std::size_t k = 0; k < 2 * marginal.size(); ++k)
    rates.push_back(column<double>(rows, std::numeric_limits<double>::quiet_NaN()));
  // Plain pointers are taken while the interpreter is held, so the callback can write without it.
  // They stay valid because the arrays live on and are not resized.
  std::vector<std::int32_t*> figureData;
  for (auto& f : figures) figureData.push_back(f.mutable_data());
  std::vector<double*> rateData;
  for (auto& r : rates) rateData.push_back(r.mutable_data());
  std::int64_t* changeData = change.mutable_data();
  const std::vector<BadRow> bad =
      compareRows(input, marginal, mark, [&](std::size_t row, const BatchReturn&, const ComparedReturn& c) {
        for (std::size_t k = 0; k < kCompared; ++k) {
          figureData[2 * k][row] = c.early[k];
          figureData[2 * k + 1][row] = c.enacted[k];
        }
        changeData[row] = c.change();
        for (std::size_t k = 0; k < marginal.size(); ++k) {
          double pair[2];
          const MarginalRate both[] = {c.earlyRates[k], c.enactedRates[k]};
          // Turns the two rates into doubles, NaN where there is none. They go through pair
          // because the two laws' columns are separate arrays.
          storeRates(both, pair);
          rateData[2 * k][row] = pair[0];
          rateData[2 * k + 1][row] = pair[1];
        }
      });
  // Throws before any frame is built, so with "raise" the code below only sees an empty bad.
  if (!mark) raiseFirst(input, bad);
  // The names are handed out by position below, so the order there must stay figures, change,
  // rates.
  const std::vector<std::string> names = comparedColumnNames(marginal);
  py::dict columns;
  py::array_t<bool> missing = column<bool>(rows, false);
  py::array messages = types.numpy.attr("full")(rows, py::str(""), py::arg("dtype") = py::str("object"));
  for (const BadRow& row : bad) {
    missing.mutable_data()[row.row] = true;
    py::str message(rowMessage(row.error));
    // The array owns a reference to each of its objects. release() hands over the new text's
    // reference and Py_SETREF drops that of the old one; a plain assignment would leak it.
    Py_SETREF(static_cast<PyObject**>(messages.mutable_data())[row.row], message.release().ptr());
  }
  // A refused row's integers are missing: pandas' nullable types, each
  // column its own mask (pandas may change a mask in place).
  const py::object integers = types.pandas.attr("arrays").attr("IntegerArray");
  const auto integerColumn = [&](const py::object& values) -> py::object {
    // With "raise" no row can be missing here, so the plain integer array is enough.
    return mark ? integers(values, missing.attr("copy")()) : values;
  };
  std::size_t name = 0;
  for (const auto& f : figures) columns[py::str(names[name++])] = integerColumn(f);
  columns[py::str(names[name++])] = integerColumn(change);
  for (const auto& r : rates) columns[py::str(names[name++])] = r;
  if (mark) columns["error"] = messages;
  py::object frame = types.pandas.attr("DataFrame")(columns, py::arg("index") = input.index);
  // Inserted last but at position 0, so id leads the columns while error, if present, stays at the
  // end.
  if (input.ids) frame.attr("insert")(0, "id", *input.ids);
  return frame;
}

py::object compareTable(py::handle source, py::handle marginalNames, const std::string& errors) {
  const bool skip = markErrors(errors, "skip");
  const std::vector<MarginalColumn> marginal = marginalArgument(marginalNames);
  const PythonTypes types;
  FrameInput input = readFrame(source, types);
  DistributionTable table(marginal.size());
  const std::vector<BadRow> bad =
      compareRows(input, marginal, skip, [&](std::size_t, const BatchReturn& accepted, const ComparedReturn& c) {
        // Runs without the interpreter and may do so because table is a plain C++ object. Rows
        // come one after another on one thread, so it needs no lock. Refused rows never get here
        // and do not count in the table.
        table.add(accepted.weight, c);
      });
  if (!skip) raiseFirst(input, bad);
  const std::vector<std::string> names = tableColumnNames(marginal);
  // One list per numeric column; names[0] belongs to the class names, hence one fewer.
  std::vector<std::vector<double>> numbers(names.size() - 1);
  py::list classes;
  for (std::size_t line = 0; line < kTableLines; ++line) {
    classes.append(py::str(std::string(tableLineName(line))));
    const TableFigures f = table.figures(line);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // This order must match tableColumnNames after its first name, and the five figures plus the
    // mean rates must number names.size() - 1, or the loop below would run past numbers. A missing
    // percentage or rate becomes NaN.
    std::vector<double> row = {f.returns, f.earlyTax, f.enactedTax, f.change, f.changePercent.value_or(nan)};
    for (const auto& rate : f.meanRates) row.push_back(rate.value_or(nan));
    for (std::size_t k = 0; k < row.size(); ++k) numbers[k].push_back(row[k]);
  }
  py::dict columns;
  columns[py::str(names[0])] = classes;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    py::array_t<double> values(static_cast<py::ssize_t>(numbers[k].size()), numbers[k].data());
    // The dollars are whole: as int64 (float64 only past its range).
    const bool dollars = k >= 1 && k <= 3;
    // 2^62 stays well inside int64's 2^63. NaN and infinity fail the comparison too, so a column
    // holding one stays float64 instead of being cast.
    const bool fits = std::all_of(numbers[k].begin(), numbers[k].end(), [](double v) { return std::abs(v) < 0x1p62; });
    columns[py::str(names[k + 1])] = dollars && fits ? values.attr("astype")("int64") : py::object(values);
  }
  return types.pandas.attr("DataFrame")(columns);
}

}  // namespace

// frame and marginal arrive as unconverted Python objects, so compare and compareTable do the
// checking themselves. The errors default "raise" suits both, though their other word differs.
void addCompare(py::module_& module) {
  module.def("compare", &compare, py::arg("frame"), py::arg("marginal") = py::none(), py::arg("errors") = "raise",
             "Every return of frame by the early 1993 law and as enacted, side by side: the columns of taxes compare.");
  module.def("compare_table", &compareTable, py::arg("frame"), py::arg("marginal") = py::none(),
             py::arg("errors") = "raise",
             "The distribution table of taxes compare --table for the returns of frame, as a DataFrame.");
}

}  // namespace taxes::python
