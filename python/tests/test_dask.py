"""examples/dask_compute.py on a local cluster of two worker processes: the
file read in several blocks gives what `taxes compute` gives."""
import os
import pathlib
import subprocess
import sys

import pandas as pd

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "dask_compute.py"


def test_the_dask_example_computes_the_file_as_taxes_compute_does(returns_file, expected, tmp_path):
    output = tmp_path / "results.csv"
    # Small blocks: the rows are read and computed as several partitions.
    run = subprocess.run([sys.executable, str(EXAMPLE), str(returns_file), str(output), "--workers", "2",
                          "--blocksize", "200KB"], capture_output=True, text=True, timeout=240, env=os.environ)
    assert run.returncode == 0, run.stderr
    out = pd.read_csv(output, dtype={"id": str}).fillna({"error": ""})
    assert len(out) == len(expected.results) + len(expected.errors)
    good = out[out["error"] == ""]
    results = good.drop(columns="error").set_index("id").astype("int64")
    pd.testing.assert_frame_equal(results, expected.results)
    bad = out[out["error"] != ""]
    assert dict(zip(bad["id"], bad["error"])) == expected.errors
