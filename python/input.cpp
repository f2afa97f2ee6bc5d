// Reading pandas columns for the batch calculator's ReturnBuilder: numeric
// columns are read in place, other columns into cells a block of rows at a
// time; then the rows can be built with the interpreter released.
#include "input.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace py = pybind11;

namespace taxes::python {
namespace {

std::string typeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

// numpy.bool_ does not derive from Python's bool, so PyBool_Check alone would miss the scalars a
// numpy array hands out.
bool isBool(py::handle value, const PythonTypes& types) {
  return PyBool_Check(value.ptr()) || py::isinstance(value, types.numpyBool);
}

// Booleans are answers, not amounts: only pension takes them (True is Y).
void checkBoolColumn(const InputColumn& column) {
  if (column.kind != InputColumn::Kind::Pension)
    throw WrongType{"a bool is neither a number nor text (only pension takes True and False)"};
}

// Takes the new reference PyNumber_Index returned; null means that call raised, and its exception
// goes on from here. An integer outside int64 becomes an infinity of its sign: for 2**63 overflow
// is 1 and the cell holds +infinity, for -2**63 - 1 it is -1 and the cell holds -infinity.
Cell wholeCell(py::handle integer) {
  if (!integer) throw py::error_already_set();
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
  if (overflow != 0) return Cell::ofReal(overflow * std::numeric_limits<double>::infinity());
  // -1 is both a legal value and the error mark, so only a pending exception tells them apart.
  if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
  return Cell::ofWhole(value);
}

// Accepts whatever fills the nb_float slot, such as numpy.float32 or Decimal, not just float and
// its subclasses. Complex numbers are excluded by type, so that they end as WrongType.
bool isFloatLike(py::handle value) {
  const PyNumberMethods* number = Py_TYPE(value.ptr())->tp_as_number;
  return PyFloat_Check(value.ptr()) || (number && number->nb_float && !PyComplex_Check(value.ptr()));
}

}  // namespace

// numpy and pandas are declared first in the class and so are initialised before the two members
// looked up in them.
PythonTypes::PythonTypes()
    : numpy(py::module_::import("numpy")),
      pandas(py::module_::import("pandas")),
      missing(pandas.attr("NA")),
      numpyBool(numpy.attr("bool_")) {}

InputColumn inputColumn(py::handle name, std::size_t number) {
  if (!py::isinstance<py::str>(name))
    throw py::type_error("column " + std::to_string(number) + ": a column name must be text, not " + typeName(name));
  ColumnLookup lookup = findInputColumn(name.cast<std::string>());
  if (lookup.column) return std::move(*lookup.column);
  // An error that carries no column name is located by its position instead, as in "column 3".
  const std::string column =
      lookup.error.column.empty() ? "column " + std::to_string(number) : printable(lookup.error.column);
  throw py::value_error(column + ": " + lookup.error.reason);
}

// The order of the tests matters. A Python bool is also an int, so it must be caught before the
// index test; integers come before floats because a double would round 2**53 + 1 to 2**53. A NaN
// leaves as a Real cell, not an Empty one.
Cell cellOf(py::handle value, const InputColumn& column, const PythonTypes& types) {
  if (value.is_none() || value.is(types.missing)) return {};
  if (PyUnicode_Check(value.ptr())) {
    Py_ssize_t size = 0;
    // The UTF-8 is cached inside the string object, so the cell's view lasts as long as that
    // object. Text that cannot be encoded, such as a lone surrogate, raises.
    const char* text = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (!text) throw py::error_already_set();
    return Cell::ofText(std::string_view(text, static_cast<std::size_t>(size)));
  }
  if (isBool(value, types)) {
    checkBoolColumn(column);
    return Cell::ofWhole(PyObject_IsTrue(value.ptr()));
  }
  if (PyIndex_Check(value.ptr())) return wholeCell(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())));
  if (isFloatLike(value)) {
    const double real = PyFloat_AsDouble(value.ptr());
    if (real == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return Cell::ofReal(real);
  }
  throw WrongType{"a " + typeName(value) + " is neither a number nor text"};
}

void setCell(ReturnBuilder& builder, const InputColumn& column, const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return builder.setText(column, {});
    case Cell::Kind::Text: return builder.setText(column, cell.text);
    case Cell::Kind::Whole: return builder.setNumber(column, cell.whole);
    case Cell::Kind::Real: return builder.setNumber(column, cell.real);
  }
}

// Sets exactly one of wholes_, reals_ and objects_, which readCells and setInto then test to know
// the column's form. index is held without a reference of its own.
ColumnValues::ColumnValues(InputColumn column, py::handle series, py::handle index, const PythonTypes& types)
    : column_(std::move(column)), index_(index), types_(&types) {
  const py::object dtype = series.attr("dtype");
  // An extension type (nullable integers, strings, categories) gives its
  // values as objects, pandas.NA where one is missing.
  const char kind =
      py::isinstance(dtype, types.numpy.attr("dtype")) ? dtype.attr("kind").cast<std::string>().front() : 'O';
  // The type settles the matter for the whole column, so this error names no row; a bool among
  // objects is found value by value in readCells.
  if (kind == 'b') {
    try {
      checkBoolColumn(column_);
    } catch (const WrongType& wrong) {
      throw py::type_error(printable(column_.name) + ": " + wrong.reason);
    }
  }
  // Unsigned types under 8 bytes fit int64: the largest uint32 is 4294967295.
  if (kind == 'b' || kind == 'i' || (kind == 'u' && dtype.attr("itemsize").cast<std::size_t>() < 8)) {
    // c_style makes the values contiguous, copying if they are strided or of another width, so
    // that a plain pointer can be indexed by row.
    auto wholes = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(series.attr("to_numpy")());
    if (!wholes) throw py::error_already_set();
    wholes_ = wholes.data();
    // Moving the array hands over the reference, not the buffer, so the pointer taken above stays
    // valid.
    keep_ = std::move(wholes);
  } else if (kind == 'f' || kind == 'u') {
    // 64-bit unsigned values as doubles: those beyond int64 fit no amount either.
    auto reals = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(series.attr("to_numpy")());
    if (!reals) throw py::error_already_set();
    reals_ = reals.data();
    keep_ = std::move(reals);
  } else if (kind == 'O' || kind == 'U') {
    // Fixed-width text becomes str objects here, and the array's references keep alive the strings
    // that the cells view.
    auto objects = py::array::ensure(series.attr("to_numpy")(py::arg("dtype") = py::str("object")), py::array::c_style);
    if (!objects) throw py::error_already_set();
    objects_ = static_cast<PyObject* const*>(objects.data());
    keep_ = std::move(objects);
  } else {
    // Dates (kind M) and complex numbers (kind c) end here.
    throw py::type_error(printable(column_.name) + ": " + std::string(py::str(dtype)) +
                         " values are neither numbers nor text");
  }
}

void ColumnValues::readCells(std::size_t begin, std::size_t end) {
  if (!objects_) return;
  // Cells are numbered from the block's start: after reading rows 1000 to 1500, row 1200 is
  // cells_[200].
  cellsBegin_ = begin;
  cells_.resize(end - begin);
  for (std::size_t row = begin; row < end; ++row) {
    try {
      cells_[row - begin] = cellOf(objects_[row], column_, *types_);
    } catch (const WrongType& wrong) {
      // The label is looked up only on failure, by position in the index; repr puts quotes around
      // a text label.
      const std::string label = py::repr(index_[py::int_(row)]);
      throw py::type_error("row " + label + ": " + printable(column_.name) + ": " + wrong.reason);
    }
  }
}

// Uses only raw pointers and cells already read, no Python call, which lets rows be built with the
// interpreter released.
void ColumnValues::setInto(ReturnBuilder& builder, std::size_t row) const {
  if (wholes_)
    builder.setNumber(column_, wholes_[row]);
  else if (reals_)
    builder.setNumber(column_, reals_[row]);
  else
    setCell(builder, column_, cells_[row - cellsBegin_]);
}

FrameInput readFrame(py::handle source, const PythonTypes& types) {
  py::object frame;
  if (py::isinstance(source, types.pandas.attr("DataFrame")))
    frame = py::reinterpret_borrow<py::object>(source);
  else if (py::isinstance(source, py::module_::import("collections.abc").attr("Mapping")))
    frame = types.pandas.attr("DataFrame")(py::dict(py::reinterpret_borrow<py::object>(source)));
  else
    throw py::type_error("frame: a pandas DataFrame or a dict of columns is needed, not " + typeName(source));

  FrameInput input;
  // input owns the index whose bare handle every ColumnValues keeps, so the columns must not
  // outlive it.
  input.index = frame.attr("index");
  input.rows = py::len(input.index);
  const py::object names = frame.attr("columns");
  const py::object byPosition = frame.attr("iloc");
  std::vector<std::string> seen;
  for (std::size_t k = 0; k < py::len(names); ++k) {
    InputColumn column = inputColumn(names[py::int_(k)], k + 1);
    // Compares the names the lookup returned, not the labels as the frame spells them.
    if (std::find(seen.begin(), seen.end(), column.name) != seen.end())
      throw py::value_error(printable(column.name) + ": the column is named twice");
    // Copied before the column is moved from below; the id column is recorded too, so a second one
    // is refused.
    seen.push_back(column.name);
    // Equivalent to frame.iloc[:, k], which needs no lookup by label.
    const py::object series = byPosition[py::make_tuple(py::slice(py::none(), py::none(), py::none()), k)];
    if (column.kind == InputColumn::Kind::Id)
      input.ids = series.attr("array");
    else
      input.columns.emplace_back(std::move(column), series, input.index, types);
  }
  for (std::string_view required : kRequiredColumns)
    if (std::find(seen.begin(), seen.end(), required) == seen.end())
      throw py::value_error(std::string(required) + ": required column missing");
  return input;
}

}  // namespace taxes::python
