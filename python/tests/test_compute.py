"""compute and report against `taxes compute` and `taxes report`: the same
values for the same rows, whatever types the columns come in, and the
batch calculator's reasons for the rows it refuses."""
import concurrent.futures
import io
import os
import signal
import threading
import time
import tracemalloc

import numpy as np
import pandas as pd
import pytest

import taxes


@pytest.fixture(scope="module")
def as_text(returns_file):
    """The file with every cell as its text, as `taxes compute` reads it."""
    return pd.read_csv(returns_file, dtype=str, keep_default_na=False)


@pytest.fixture(scope="module")
def as_inferred(returns_file):
    """The file as pandas reads it by default: numbers where a column holds
    only numbers (NaN for empty cells), text elsewhere."""
    return pd.read_csv(returns_file)


@pytest.mark.parametrize("reading,law", [("as_text", "early-1993"), ("as_inferred", "early-1993"),
                                         ("as_text", "enacted")])
def test_marked_results_are_those_of_taxes_compute(request, expected_by_law, reading, law):
    frame = request.getfixturevalue(reading)
    expected = expected_by_law(law)
    out = taxes.compute(frame, law=law, errors="mark")
    assert out.index.equals(frame.index)
    assert list(out.columns) == ["id", *expected.results.columns, "error"]
    good = out[out["error"] == ""]
    assert good[expected.results.columns].isna().sum().sum() == 0
    results = good.drop(columns="error").set_index("id").astype("int64")
    pd.testing.assert_frame_equal(results, expected.results)
    bad = out[out["error"] != ""]
    assert dict(zip(bad["id"], bad["error"])) == expected.errors
    assert bad[expected.results.columns].isna().all().all()


@pytest.mark.parametrize("good_rows", [0, 6000])
def test_raise_names_the_first_bad_rows_label_and_reason(as_text, expected, good_rows):
    # good_rows: the bad rows among the first rows left out, so that the first
    # bad row comes after the first block of rows computed
    keep = ~as_text["id"].isin(expected.errors) | (as_text.index >= good_rows)
    frame = as_text[keep].set_index(as_text["id"][keep].str.upper())
    first_bad = next(i for i in frame["id"] if i in expected.errors)
    with pytest.raises(ValueError) as refused:
        taxes.compute(frame)
    assert str(refused.value) == f"row {first_bad.upper()!r}: {expected.errors[first_bad]}"


def test_raise_without_a_bad_row_returns_int32_results_indexed_like_the_input(as_inferred, expected):
    good = as_inferred[~as_inferred["id"].isin(expected.errors)]
    frame = good.set_index("id")  # no id column: the index is the only identity
    out = taxes.compute(frame)
    assert out.index.equals(frame.index)
    assert list(out.columns) == list(expected.results.columns)
    assert (out.dtypes == np.int32).all()
    pd.testing.assert_frame_equal(out.astype("int64"), expected.results)


def test_an_empty_frame_gives_the_columns_and_types_of_a_result(as_text):
    for errors in ("raise", "mark"):
        empty, full = (taxes.compute(as_text.head(n), errors=errors) for n in (0, 3))
        assert len(empty) == 0
        assert empty.dtypes.equals(full.dtypes)


# One return, its columns given in many forms: each must compute as the
# canonical CSV row below.
CANONICAL = ("status,exemptions,age_blind,wages_h,wages_w,ira_h,pension,item008,item015,item043,item046\n"
             "joint,3,1,52000,31000,2000,N,1200,-4000,0,0\n")
FORMS = {
    "text": {"status": ["joint"], "exemptions": ["3"], "age_blind": ["1"], "wages_h": ["52000"],
             "wages_w": ["31000"], "ira_h": ["2000"], "pension": ["N"], "item008": ["1200"], "item015": ["-4000"]},
    "text with blanks and case": {"Status": [" JOINT "], "EXEMPTIONS": ["3 "], "age_blind": ["1"],
                                  " wages_h": ["5.2E4"], "wages_w": ["31000.0"], "ira_h": ["2000"],
                                  "pension": ["n"], "item008": ["1200"], "item015": ["-4000"]},
    "int": {"status": [3], "exemptions": [3], "age_blind": [1], "wages_h": [52000], "wages_w": [31000],
            "ira_h": [2000], "pension": ["N"], "item008": [1200], "item015": [-4000]},
    "narrow ints": {"status": np.array([3], np.int8), "exemptions": np.array([3], np.uint16),
                    "age_blind": np.array([1], np.uint64), "wages_h": np.array([52000], np.int32),
                    "wages_w": np.array([31000], np.uint32), "ira_h": np.array([2000], np.int16),
                    "pension": [False], "item008": np.array([1200], np.uint64),
                    "item015": np.array([-4000], np.int64)},
    "float, rounded as the amount dialog rounds": {
        "status": [3.0], "exemptions": [3.4], "age_blind": [1.0], "wages_h": [52000.5], "wages_w": [30999.5],
        "ira_h": [np.float32(2000)], "pension": [0.0], "item008": [1199.6], "item015": [-4000.2]},
    "missing optional columns and values": {
        "status": ["3"], "exemptions": [3], "age_blind": [1], "wages_h": [52000], "wages_w": [31000],
        "ira_h": [2000], "pension": ["N"], "item008": [1200], "item015": [-4000], "item043": [np.nan],
        "item046": [None], "se_h": [pd.NA], "item120": [""]},
    "pandas nullable and categorical": {
        "status": pd.Categorical(["joint"]), "exemptions": pd.array([3], dtype="Int64"),
        "age_blind": pd.array([1], dtype="UInt8"), "wages_h": pd.array([52000], dtype="Float64"),
        "wages_w": pd.array(["31000"], dtype="string"), "ira_h": pd.array([2000], dtype="Int32"),
        "pension": pd.array([False], dtype="boolean"), "item008": [1200], "item015": [-4000],
        "item046": pd.array([None], dtype="Int64")},
    "objects of mixed types": {"status": np.array([np.int64(3)], dtype=object), "exemptions": [np.float64(3)],
                               "age_blind": np.array([np.uint8(1)], dtype=object), "wages_h": [52000], "wages_w": [31000],
                               "ira_h": ["2000"], "pension": np.array(["N"]), "item008": [1200],
                               "item015": [-4000]},
}


@pytest.fixture(scope="module")
def canonical(taxes_cli):
    run = taxes_cli("compute", "-", stdin=CANONICAL)
    assert run.returncode == 0, run.stderr
    return pd.read_csv(io.StringIO(run.stdout)).drop(columns="id").iloc[0]


@pytest.mark.parametrize("form", FORMS)
def test_input_types_compute_as_the_csv_text(canonical, form):
    for frame in (FORMS[form], pd.DataFrame(FORMS[form])):
        out = taxes.compute(frame)
        assert out.iloc[0].astype("int64").equals(canonical.astype("int64")), form


ROW = {"status": ["single"], "exemptions": [1], "wages_h": [40000]}
BAD_COLUMNS = [
    (dict(ROW, wages=[1]), ValueError, "wages: unknown column"),
    (dict(ROW, item004=[1]), ValueError, r"item004: unknown column \(this item is entered as exemptions\)"),
    (dict(ROW, item044=[1]), ValueError, r"item044: unknown column \(not an item that is typed\)"),
    (dict(ROW, Wages_H=[1]), ValueError, "wages_h: the column is named twice"),
    ({"status": ["single"], "wages_h": [1]}, ValueError, "exemptions: required column missing"),
    ({"status": ["single"], "exemptions": [1], "": [0]}, ValueError, "column 3: no column name"),
    ({"status": ["single"], "exemptions": [1], "wages\x1b[2J": [0]}, ValueError,
     r"^wages\\x1B\[2j: unknown column$"),
    (pd.DataFrame([["single", 1, 2]], columns=["status", "exemptions", 7]), TypeError,
     "column 3: a column name must be text, not int"),
    (dict(ROW, item008=pd.to_datetime(["1993-04-15"])), TypeError,
     r"item008: datetime64\[ns\] values are neither numbers nor text"),
    (dict(ROW, item008=[1 + 2j]), TypeError, "item008: complex128 values are neither numbers nor text"),
    (dict(ROW, item008=[True]), TypeError, "item008: a bool is neither a number nor text"),
    (pd.DataFrame(dict(ROW, item009=[[5]]), index=["smith"]), TypeError,
     "row 'smith': item009: a list is neither a number nor text"),
    (dict(ROW, status=[b"single"]), TypeError, "row 0: status: a bytes is neither a number nor text"),
    ([["single", 1]], TypeError, "a pandas DataFrame or a dict of columns is needed, not list"),
]


@pytest.mark.parametrize("frame,error,message", BAD_COLUMNS)
def test_a_wrong_type_or_an_unknown_column_is_a_clear_error(frame, error, message):
    with pytest.raises(error, match=message):
        taxes.compute(frame)


def test_an_unknown_error_mode_is_refused():
    with pytest.raises(ValueError, match="errors: must be 'raise' or 'mark', not 'ignore'"):
        taxes.compute(ROW, errors="ignore")


@pytest.mark.parametrize("law", ["early-1993", "enacted"])
def test_report_is_the_text_of_taxes_report(taxes_cli, as_text, as_inferred, expected, law):
    rows = as_text[~as_text["id"].isin(expected.errors)].head(6)
    run = taxes_cli("report", "--law", law, "-", stdin=rows.to_csv(index=False))
    assert run.returncode == 0, run.stderr
    reports = run.stdout.split("\f")
    assert len(reports) == len(rows)
    inferred = as_inferred.loc[rows.index]
    for (_, text_row), (_, inferred_row), report in zip(rows.iterrows(), inferred.iterrows(), reports):
        id_line, _, text = report.partition("\n")
        assert id_line == f"id: {text_row['id']}"
        assert taxes.report(text_row, law=law) == text
        assert taxes.report(inferred_row.to_dict(), law=law) == text


@pytest.mark.parametrize("law,basis", [("early-1993", "                 (BASED ON 1993 TAX LAWS AS OF 03/93)"),
                                       ("enacted", "               (BASED ON 1993 TAX LAWS AS ENACTED 8/93)")])
def test_report_names_the_law_of_its_figures(law, basis):
    row = {"id": "x", "status": "single", "exemptions": 1, "wages_h": 300000}
    assert taxes.report(row, law=law).split("\n")[3] == basis


def test_report_refuses_a_bad_row_for_the_batch_calculators_reason(as_text, expected):
    for row_id in list(expected.errors)[:20]:
        row = as_text[as_text["id"] == row_id].iloc[0]
        with pytest.raises(ValueError) as refused:
            taxes.report(row)
        assert str(refused.value) == expected.errors[row_id]


def test_threads_compute_side_by_side_as_one_does_alone(as_text):
    # The interpreter is released while rows are computed: calls from two
    # threads overlap and must not disturb each other.
    parts = [as_text.iloc[i::4] for i in range(4)]
    alone = [taxes.compute(part, errors="mark") for part in parts]
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        together = list(pool.map(lambda part: taxes.compute(part, errors="mark"), parts * 3))
    for k, out in enumerate(together):
        assert out.equals(alone[k % 4])


@pytest.mark.parametrize("call_with", [lambda: taxes.compute(ROW, law="1992"), lambda: taxes.report(ROW, law="")])
def test_an_unknown_law_is_refused_for_the_command_lines_reason(taxes_cli, call_with):
    run = taxes_cli("compute", "--law", "1992", "-", stdin="status,exemptions\n1,1\n")
    assert run.returncode == 2
    with pytest.raises(ValueError) as refused:
        call_with()
    assert str(refused.value) == run.stderr.splitlines()[0].removeprefix("taxes: --")


def test_a_marked_results_columns_are_independent():
    out = taxes.compute({"status": ["single", "x"], "exemptions": [1, 1], "wages_h": [1000, 2]}, errors="mark")
    out.loc[1, "item007"] = 5
    assert out.loc[1, "item007"] == 5
    assert out.drop(columns=["item007", "error"]).loc[1].isna().all()


def numeric_returns(rows):
    return pd.DataFrame({"status": np.ones(rows, np.int64), "exemptions": np.ones(rows, np.int64),
                         "wages_h": np.arange(rows) % 100_000})


def test_marked_results_cost_about_what_raised_ones_do():
    # The nullable columns are made on the computed values, not copies of them.
    frame = numeric_returns(200_000)
    peaks = {}
    for errors in ("raise", "mark"):
        tracemalloc.start()
        taxes.compute(frame, errors=errors)
        peaks[errors] = tracemalloc.get_traced_memory()[1]
        tracemalloc.stop()
    assert peaks["mark"] < 1.5 * peaks["raise"], peaks


def test_ctrl_c_stops_compute_within_a_block_of_rows():
    frame = numeric_returns(1_000_000)
    start = time.monotonic()
    taxes.compute(frame)
    whole = time.monotonic() - start
    # Ctrl-C a tenth of the way in: the interrupt comes long before the end.
    timer = threading.Timer(whole / 10, os.kill, (os.getpid(), signal.SIGINT))
    start = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        taxes.compute(frame)
    stopped = time.monotonic() - start
    timer.join()
    assert stopped < whole / 2, (stopped, whole)
