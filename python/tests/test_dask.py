"""examples/dask_compute.py on a local cluster of two worker processes: the
file read in several blocks gives what `taxes compute` gives, in one part
file a block, whether its amounts are read as text or as numbers."""
import importlib.util
import io
import os
import pathlib
import subprocess
import sys

import dask.dataframe as dd
import pandas as pd
import pytest

from conftest import expected_of, returns_csv

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "dask_compute.py"


def load_example():
    found = importlib.util.spec_from_file_location("dask_compute", EXAMPLE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


@pytest.fixture(scope="session")
def whole_amounts_file(tmp_path_factory):
    """Amounts written as plain whole numbers only, so that most of each
    block's amount columns are read as numbers."""
    path = tmp_path_factory.mktemp("whole") / "returns.csv"
    path.write_text(returns_csv(10000, seed=25, forms=False))
    return path


@pytest.mark.parametrize("source", ["returns_file", "whole_amounts_file"])
def test_the_dask_example_computes_the_file_as_taxes_compute_does(source, request, taxes_cli, tmp_path):
    returns = request.getfixturevalue(source)
    expected = expected_of(taxes_cli, returns, "early-1993")
    output = tmp_path / "results"
    # Small blocks: the rows are read and computed as several partitions.
    run = subprocess.run([sys.executable, str(EXAMPLE), str(returns), str(output), "--workers", "2",
                          "--blocksize", "200KB"], capture_output=True, text=True, timeout=240, env=os.environ)
    assert run.returncode == 0, run.stderr
    parts = sorted(output.glob("part-*.csv"))
    assert len(parts) > 3
    # The folder reads back in one call, the rows in input order.
    out = dd.read_csv(str(output / "part-*.csv"), dtype={"id": str, "error": str}, assume_missing=True).compute()
    out = out.fillna({"error": ""})
    assert list(out["id"]) == list(pd.read_csv(returns, dtype=str, keep_default_na=False)["id"])
    good = out[out["error"] == ""]
    results = good.drop(columns="error").set_index("id").astype("int64")
    pd.testing.assert_frame_equal(results, expected.results)
    bad = out[out["error"] != ""]
    assert dict(zip(bad["id"], bad["error"])) == expected.errors


def test_amounts_are_numbers_only_where_each_cell_is_a_whole_number():
    example = load_example()
    header = b"id,status,exemptions,wages_h,wages_w,item008,item009,item011,pension\n"
    names = header.decode().strip().split(",")
    data = b"a,1,1,20000,,7,1.5,-3000,Y\nb,joint,2,2147483648,0,8,2,1e3,\n"
    frame = example.read_block(data, header, names)
    kinds = {name: frame[name].dtype.kind for name in names}
    # Whole numbers (a missing one empty), the sign kept: numbers.
    assert kinds["exemptions"] in "if" and kinds["wages_w"] in "if" and kinds["item008"] in "if"
    assert kinds["item011"] in "if"
    # A fraction, a number beyond 32 bits, and the text columns: text.
    assert frame["item009"].tolist() == ["1.5", "2"]
    assert frame["wages_h"].tolist() == ["20000", "2147483648"]
    assert frame["status"].tolist() == ["1", "joint"] and frame["pension"].tolist() == ["Y", ""]
    assert frame["id"].tolist() == ["a", "b"]
