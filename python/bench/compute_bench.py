#!/usr/bin/python3
"""taxes.compute on a DataFrame of returns against `taxes compute` on the
same rows as a CSV file. Run by hand, from a build:

    PYTHONPATH=build/python python/bench/compute_bench.py build/src/taxes [ROWS]

ROWS defaults to 1,000,000. Prints the median of five runs of each, in CPU
seconds (the processor time of this process, or of the program's process;
on a busy machine wall time says little) and in rows a second: compute on
numeric columns (status and pension as text), compute on a frame of text
(as pandas.read_csv(dtype=str) gives), and the program.
"""
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

import taxes


def returns(rows):
    """Returns of every filing status with wages, business and investment
    income, IRAs, benefits and itemized deductions, varied from row to row."""
    rng = np.random.default_rng(1993)
    status = rng.integers(1, 4, rows)
    joint = status == 3
    ira = np.where(rng.random(rows) < 0.3, rng.integers(0, 2001, rows), 0)

    def amounts(low, high, share=1.0):
        return np.where(rng.random(rows) < share, rng.integers(low, high, rows), 0)

    interest = amounts(0, 20000, 0.2)
    return pd.DataFrame({
        "id": [f"r{i}" for i in range(rows)],
        "status": np.array(["single", "hoh", "joint"], dtype=object)[status - 1],
        "exemptions": np.where(joint, rng.integers(2, 6, rows), rng.integers(1, 4, rows)),
        "age_blind": np.where(joint, rng.integers(0, 5, rows), rng.integers(0, 3, rows)),
        "wages_h": amounts(0, 250000), "wages_w": np.where(joint, amounts(0, 120000), 0),
        "se_h": amounts(0, 90000, 0.2), "se_w": np.where(joint, amounts(0, 40000, 0.1), 0),
        "ira_h": ira, "ira_w": np.where(joint, ira // 2, 0),
        "pension": np.array(["N", "Y"], dtype=object)[rng.integers(0, 2, rows)],
        "item008": amounts(0, 20000), "item009": amounts(0, 9000, 0.5), "item011": amounts(-30000, 80000, 0.2),
        "item015": -amounts(0, 40000, 0.3), "item020": amounts(0, 30000, 0.2), "item025": amounts(0, 15000),
        "item026": amounts(0, 12000), "item027": amounts(0, 20000), "item030": amounts(0, 5000, 0.3),
        "item043": interest // 2, "item046": interest, "item095": amounts(-10000, 60000, 0.2),
        "item119": amounts(0, 30000), "item120": amounts(0, 2000, 0.3),
    })


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def median_cpu(run):
    times = []
    for _ in range(5):
        start = time.process_time() + children_cpu()
        run()
        times.append(time.process_time() + children_cpu() - start)
    return statistics.median(times)


def main():
    program = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    frame = returns(rows)
    text = frame.astype(str)
    with tempfile.NamedTemporaryFile("w", suffix=".csv") as csv:
        frame.to_csv(csv.name, index=False)

        def program_run():
            subprocess.run([program, "compute", csv.name], stdout=subprocess.DEVNULL, check=True)

        results = {
            "taxes.compute, numeric columns": median_cpu(lambda: taxes.compute(frame)),
            "taxes.compute, text columns": median_cpu(lambda: taxes.compute(text)),
            "taxes compute FILE.csv": median_cpu(program_run),
        }
    for name, seconds in results.items():
        print(f"{name:32} {seconds:7.3f} s CPU  {rows / seconds:12,.0f} rows/s")


if __name__ == "__main__":
    main()
