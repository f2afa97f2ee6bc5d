"""compute(marginal=...), compare and compare_table against `taxes compute
--marginal`, `taxes compare` and `taxes compare --table --csv` on the same
rows."""
import io

import numpy as np
import pandas as pd
import pytest

import taxes

MARGINAL = ["wages_h", "item011:-500"]


@pytest.fixture(scope="module")
def weighted_file(tmp_path_factory, returns_file):
    """The shared returns with a weight column, every seventh weight left
    empty (it counts 1)."""
    frame = pd.read_csv(returns_file, dtype=str, keep_default_na=False)
    frame["weight"] = [("" if n % 7 == 3 else f"{(n * 37) % 500 / 8:g}") for n in range(len(frame))]
    path = tmp_path_factory.mktemp("weighted") / "weighted.csv"
    frame.to_csv(path, index=False)
    return path


@pytest.fixture(scope="module")
def weighted(weighted_file):
    return pd.read_csv(weighted_file, dtype=str, keep_default_na=False)


def cli_csv(taxes_cli, *args):
    run = taxes_cli(*args)
    assert run.returncode in (0, 1), run.stderr
    return pd.read_csv(io.StringIO(run.stdout), dtype={"id": str}, keep_default_na=True)


def test_marginal_columns_are_those_of_taxes_compute(taxes_cli, weighted_file, weighted):
    args = [a for m in MARGINAL for a in ("--marginal", m)]
    expected = cli_csv(taxes_cli, "compute", "--law", "enacted", *args, str(weighted_file)).set_index("id")
    out = taxes.compute(weighted, law="enacted", marginal=MARGINAL, errors="mark")
    assert list(out.columns[-3:]) == ["marginal_wages_h", "marginal_item011", "error"]
    good = out[out["error"] == ""].set_index("id")
    assert good.index.equals(expected.index)
    for name in ("marginal_wages_h", "marginal_item011"):
        np.testing.assert_array_equal(good[name].to_numpy(), expected[name].to_numpy())
    assert good["marginal_wages_h"].notna().all()  # wages_h + 100 is always allowed
    assert out[out["error"] != ""]["marginal_wages_h"].isna().all()


def test_compare_is_taxes_compare(taxes_cli, weighted_file, weighted):
    args = [a for m in MARGINAL for a in ("--marginal", m)]
    expected = cli_csv(taxes_cli, "compare", *args, str(weighted_file)).set_index("id")
    out = taxes.compare(weighted, marginal=MARGINAL, errors="mark")
    assert list(out.columns) == ["id", *expected.columns, "error"]
    good = out[out["error"] == ""].drop(columns="error").set_index("id")
    for name in expected.columns:
        np.testing.assert_array_equal(good[name].astype("float64").to_numpy(), expected[name].to_numpy(), err_msg=name)
    with pytest.raises(ValueError, match=r"^row \d+: "):
        taxes.compare(weighted)


def test_compare_table_is_taxes_compare_table(taxes_cli, weighted_file, weighted):
    expected = cli_csv(taxes_cli, "compare", "--table", "--csv", "--marginal", "wages_h", str(weighted_file))
    out = taxes.compare_table(weighted, marginal="wages_h", errors="skip")
    assert list(out.columns) == list(expected.columns)
    assert list(out["agi_class"]) == list(expected["agi_class"])
    for name in ("net_tax_liability_early", "net_tax_liability_enacted", "change"):
        assert out[name].dtype == np.int64
        np.testing.assert_array_equal(out[name].to_numpy(), expected[name].to_numpy(), err_msg=name)
    # The command line writes the others to two decimals.
    for name in ("returns", "change_percent", "mean_marginal_wages_h_early", "mean_marginal_wages_h_enacted"):
        np.testing.assert_allclose(out[name].to_numpy(), expected[name].to_numpy(), atol=0.005 + 1e-9, err_msg=name)
    with pytest.raises(ValueError, match=r"^row \d+: "):
        taxes.compare_table(weighted)


@pytest.mark.parametrize("marginal,error", [
    (["wages_x"], ValueError), (["status"], ValueError), (["wages_h:0"], ValueError),
    (["wages_h", "wages_h:5"], ValueError), ([5], TypeError)])
def test_bad_marginal_arguments_are_refused(marginal, error):
    frame = pd.DataFrame({"status": [1], "exemptions": [1]})
    for function in (taxes.compute, taxes.compare, taxes.compare_table):
        with pytest.raises(error, match="^marginal: "):
            function(frame, marginal=marginal)
