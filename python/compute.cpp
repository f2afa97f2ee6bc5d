// compute and report: returns from pandas columns, computed by the batch
// calculator's code; the rows are built and computed with the interpreter
// released.
#include "compute.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/marginal.h"
#include "batch/report_writer.h"
#include "input.h"
#include "marginal_argument.h"
#include "law_argument.h"

namespace py = pybind11;

namespace taxes::python {
namespace {

constexpr std::size_t kResults = std::size(kResultCodes);
enum class OnError : std::uint8_t { Raise, Mark };

OnError onErrorOf(const std::string& errors) {
  if (errors == "raise") return OnError::Raise;
  if (errors == "mark") return OnError::Mark;
  throw py::value_error("errors: must be 'raise' or 'mark', not '" + printable(errors) + "'");
}

// row is the zero-based position in the frame, not the index label. Rows are handled in order, so
// a list of these is sorted by row.
struct BadRow {
  std::size_t row;
  RowError error;
};

// Rows are read and computed a block at a time: the cells of a block of
// text take memory, the interpreter is taken back only between blocks.
constexpr std::size_t kBlockRows = 4096;

// Where the results go: value k of row r at values[r * rowStride + k *
// columnStride]. Row after row for a frame of one block; column after
// column for the nullable columns, each then taken as it is.
struct ResultLayout {
  std::int32_t* values;
  std::size_t rowStride;
  std::size_t columnStride;
};

// The place of the net tax liability among the results.
constexpr std::size_t kNetTaxResult = static_cast<std::size_t>(
    std::find(kResultCodes.begin(), kResultCodes.end(), codeOf(Item::NetTax)) - kResultCodes.begin());

// Builds and computes rows [begin, end) into the layout and their marginal
// rates into rates (rows x columns, NaN for none), adding the rows refused
// to bad; with OnError::Raise it stops at the first. Runs without the
// interpreter: it touches no Python object.
void computeBlock(const FrameInput& input, std::size_t begin, std::size_t end, const Law& law,
                  const ResultLayout& layout, MarginalRates& marginal, double* rates, OnError onError,
                  std::vector<BadRow>& bad) {
  ReturnBuilder builder;
  std::array<std::int32_t, kResults> scratch{};
  std::vector<MarginalRate> rowRates(marginal.size());
  for (std::size_t row = begin; row < end; ++row) {
    builder.clear();
    for (const ColumnValues& column : input.columns) column.setInto(builder, row);
    const BatchReturn* accepted = builder.finish(static_cast<long long>(row));
    std::int32_t* const first = layout.values + row * layout.rowStride;
    const bool inPlace = layout.columnStride == 1;
    try {
      if (accepted) {
        std::int32_t* const results = inPlace ? first : scratch.data();
        computeResults(*accepted, std::span<std::int32_t, kResults>(results, kResults), *law.income);
        if (!inPlace)
          for (std::size_t k = 0; k < kResults; ++k) first[k * layout.columnStride] = results[k];
        if (!rowRates.empty()) {
          marginal.compute(*accepted, *law.income, results[kNetTaxResult], rowRates);
          storeRates(rowRates, rates + row * rowRates.size());
        }
      }
    } catch (const AmountOverflow& overflow) {
      builder.fail("compute", overflow.what());
      accepted = nullptr;
    }
    if (accepted) continue;
    bad.push_back({row, builder.error()});
    if (onError == OnError::Raise) return;
  }
}

std::vector<BadRow> computeRows(FrameInput& input, const Law& law, const ResultLayout& layout,
                                MarginalRates& marginal, double* rates, OnError onError) {
  std::vector<BadRow> bad;
  for (std::size_t begin = 0; begin < input.rows && (onError == OnError::Mark || bad.empty()); begin += kBlockRows) {
    // Ctrl-C between two blocks: KeyboardInterrupt, not a wait for the end.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    const std::size_t end = std::min(input.rows, begin + kBlockRows);
    for (ColumnValues& column : input.columns) column.readCells(begin, end);
    py::gil_scoped_release released;
    computeBlock(input, begin, end, law, layout, marginal, rates, onError, bad);
  }
  return bad;
}

std::string rowMessage(const RowError& error) { return error.column + ": " + error.reason; }

// The results as a DataFrame: id (when the input has one), the result
// columns, and with OnError::Mark the error column; bad rows' results are
// missing (pandas' nullable Int32). The values are rows x kResults for
// OnError::Raise, kResults x rows for OnError::Mark; neither is copied.
py::object resultFrame(const FrameInput& input, const py::array_t<std::int32_t>& values,
                       const std::vector<BadRow>& bad, OnError onError, const PythonTypes& types,
                       std::span<const MarginalColumn> marginal, const py::array_t<double>& rates) {
  py::list names;
  for (int code : kResultCodes) names.append(itemColumnName(code));
  py::object frame;
  if (onError == OnError::Raise) {
    frame = types.pandas.attr("DataFrame")(values, py::arg("index") = input.index, py::arg("columns") = names,
                                           py::arg("copy") = false);
  } else {
    py::array_t<bool> missing(static_cast<py::ssize_t>(input.rows));
    std::fill_n(missing.mutable_data(), input.rows, false);
    py::array errors = types.numpy.attr("full")(input.rows, py::str(""), py::arg("dtype") = py::str("object"));
    auto* messages = static_cast<PyObject**>(errors.mutable_data());
    for (const BadRow& row : bad) {
      missing.mutable_data()[row.row] = true;
      py::str message(rowMessage(row.error));
      Py_SETREF(messages[row.row], message.release().ptr());
    }
    py::dict columns;
    const py::object integers = types.pandas.attr("arrays").attr("IntegerArray");
    // Each column its own mask: pandas may change a mask in place.
    for (std::size_t k = 0; k < kResults; ++k)
      columns[names[k]] = integers(values[py::int_(k)], missing.attr("copy")(), py::arg("copy") = false);
    columns["error"] = errors;
    frame = types.pandas.attr("DataFrame")(columns, py::arg("index") = input.index, py::arg("copy") = false);
  }
  // The rates after the results (a refused row's are NaN), before the error column.
  const py::object allRows = py::slice(py::none(), py::none(), py::none());
  for (std::size_t k = 0; k < marginal.size(); ++k)
    frame.attr("insert")(kResults + k, marginal[k].name, rates[py::make_tuple(allRows, k)]);
  if (input.ids) frame.attr("insert")(0, "id", *input.ids);
  return frame;
}

py::object compute(py::handle source, const std::string& law, const std::string& errors, py::handle marginalNames) {
  const Law& chosen = lawArgument(law);
  const OnError onError = onErrorOf(errors);
  const std::vector<MarginalColumn> marginal = marginalArgument(marginalNames);
  const PythonTypes types;
  FrameInput input = readFrame(source, types);
  const auto rows = static_cast<py::ssize_t>(input.rows), results = static_cast<py::ssize_t>(kResults);
  const bool byRow = onError == OnError::Raise;
  py::array_t<std::int32_t> values(byRow ? std::vector<py::ssize_t>{rows, results} : std::vector<py::ssize_t>{results, rows});
  std::int32_t* out = values.mutable_data();
  std::fill_n(out, input.rows * kResults, 0);
  const ResultLayout layout = byRow ? ResultLayout{out, kResults, 1} : ResultLayout{out, 1, input.rows};
  py::array_t<double> rates({static_cast<py::ssize_t>(input.rows), static_cast<py::ssize_t>(marginal.size())});
  std::fill_n(rates.mutable_data(), input.rows * marginal.size(), std::numeric_limits<double>::quiet_NaN());
  MarginalRates marginalRates(marginal);
  const std::vector<BadRow> bad = computeRows(input, chosen, layout, marginalRates, rates.mutable_data(), onError);
  if (onError == OnError::Raise && !bad.empty()) {
    const std::string label = py::repr(input.index[py::int_(bad.front().row)]);
    throw py::value_error("row " + label + ": " + rowMessage(bad.front().error));
  }
  return resultFrame(input, values, bad, onError, types, marginal, rates);
}

std::string report(py::handle row, const std::string& law) {
  const Law& chosen = lawArgument(law);
  const PythonTypes types;
  if (!py::hasattr(row, "items"))
    throw py::type_error("row: a dict or a pandas Series is needed, not " +
                         std::string(py::str(py::type::handle_of(row).attr("__name__"))));
  ReturnBuilder builder;
  std::vector<std::string> seen;
  std::size_t number = 0;
  for (const py::handle item : row.attr("items")()) {
    const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
    const InputColumn column = inputColumn(pair[0], ++number);
    if (std::find(seen.begin(), seen.end(), column.name) != seen.end())
      throw py::value_error(printable(column.name) + ": the column is named twice");
    seen.push_back(column.name);
    if (column.kind == InputColumn::Kind::Id) continue;  // not part of the report
    try {
      setCell(builder, column, cellOf(pair[1], column, types));
    } catch (const WrongType& wrong) {
      throw py::type_error(printable(column.name) + ": " + wrong.reason);
    }
  }
  const BatchReturn* accepted = builder.finish(1);
  if (!accepted) throw py::value_error(rowMessage(builder.error()));
  try {
    return ReportText(*chosen.income).of(*accepted);
  } catch (const AmountOverflow& overflow) {
    throw py::value_error(std::string("compute: ") + overflow.what());
  }
}

}  // namespace

void addCompute(py::module_& module) {
  const std::string early(kLawEarly1993.name);
  module.def("compute", &compute, py::arg("frame"), py::arg("law") = early, py::arg("errors") = "raise",
             py::arg("marginal") = py::none(),
             "The batch calculator on a DataFrame of returns: a DataFrame of the results, indexed like frame.");
  module.def("report", &report, py::arg("row"), py::arg("law") = early,
             "The detailed income tax report of one return (a dict or Series of columns), as text.");
}

}  // namespace taxes::python
