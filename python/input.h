// The input of compute and report: pandas columns (or a mapping of values)
// turned into values the batch calculator's ReturnBuilder takes, readable
// without the interpreter.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "text/printable.h"

namespace taxes::python {

// One value: nothing (an empty field), text, or a number.
struct Cell {
  enum class Kind : std::uint8_t { Empty, Text, Whole, Real };
  Kind kind = Kind::Empty;
  std::int64_t whole = 0;
  double real = 0;
  std::string_view text;  // UTF-8 owned by a Python string the caller keeps alive

  static Cell ofText(std::string_view text) { return {Kind::Text, 0, 0, text}; }
  static Cell ofWhole(std::int64_t whole) { return {Kind::Whole, whole, 0, {}}; }
  static Cell ofReal(double real) { return {Kind::Real, 0, real, {}}; }
};

// The Python objects the conversions compare with, looked up once a call.
struct PythonTypes {
  PythonTypes();
  pybind11::module_ numpy, pandas;
  pybind11::object missing;     // pandas.NA
  pybind11::object numpyBool;   // numpy.bool_
};

// The column a name stands for, by the batch reader's header rules; a name
// that is not text or not a column is refused. number counts from 1.
InputColumn inputColumn(pybind11::handle name, std::size_t number);

// A value of no type the column takes: why, for a TypeError that names
// where the value came from.
struct WrongType {
  std::string reason;
};

// A value of a column: text, a number, or None, NaN or pandas.NA (empty).
// Throws WrongType for anything else, and for a bool outside pension.
Cell cellOf(pybind11::handle value, const InputColumn& column, const PythonTypes& types);

void setCell(ReturnBuilder& builder, const InputColumn& column, const Cell& cell);

// One input column, read without the interpreter: a numeric column in place
// in its numpy array, a column of objects (text, mixed values) as cells, a
// range of rows at a time.
class ColumnValues {
 public:
  // types and index must outlive the column.
  ColumnValues(InputColumn column, pybind11::handle series, pybind11::handle index, const PythonTypes& types);

  const InputColumn& column() const { return column_; }

  // Reads rows [begin, end) of a column of objects into cells (nothing for a
  // numeric column); needs the interpreter. A value of a wrong type throws
  // TypeError naming its row and column.
  void readCells(std::size_t begin, std::size_t end);

  // The value of row, which for a column of objects lies in the rows read last.
  void setInto(ReturnBuilder& builder, std::size_t row) const;

 private:
  InputColumn column_;
  pybind11::object keep_;  // the array the values are read from
  const std::int64_t* wholes_ = nullptr;
  const double* reals_ = nullptr;
  PyObject* const* objects_ = nullptr;
  pybind11::handle index_;
  const PythonTypes* types_;
  std::size_t cellsBegin_ = 0;
  std::vector<Cell> cells_;
};

// A frame's returns: its columns other than id, checked as a header is
// checked (unknown, named twice, status or exemptions missing: ValueError).
struct FrameInput {
  std::size_t rows = 0;
  pybind11::object index;
  std::optional<pybind11::object> ids;  // the id column's values, as given
  std::vector<ColumnValues> columns;
};

// frame: a pandas DataFrame, or a mapping of column names to values that
// pandas.DataFrame takes.
FrameInput readFrame(pybind11::handle frame, const PythonTypes& types);

}  // namespace taxes::python
