#!/usr/bin/python3
"""Computes a CSV of returns of any size on a Dask cluster.

    dask_compute.py INPUT.csv OUTPUT_FOLDER [--scheduler tcp://HOST:8786]

The input has the columns of `taxes compute`. Dask cuts it into blocks of
whole lines; each block is read into one pandas DataFrame, computed by
taxes.compute and written as its own CSV file, all on whichever worker holds
the block, so no file has to fit in memory and no step runs on one worker
alone. OUTPUT_FOLDER receives part-00000.csv, part-00001.csv, ... in the
order of the input; read them back with one call:

    dask.dataframe.read_csv("OUTPUT_FOLDER/part-*.csv", dtype={"id": str, "error": str},
                            assume_missing=True)

(or pandas.concat of pandas.read_csv of each, sorted by name). Each part has
the columns of `taxes compute` and an `error` column: the rows where it is
empty are the rows `taxes compute` writes, with the same values; the others
carry the reason and no values (so the result columns read back as floats
unless the error rows are left out).

An amount column is read as numbers in a block where each of its cells is
empty or a whole number that fits 32 bits, which taxes.compute takes exactly
as it takes their text; elsewhere, and in the id, status, age_blind and
pension columns, the cells are read as text, exactly as `taxes compute`
reads them. A line end inside a quoted field cannot be cut at: such an input
needs one block (--blocksize larger than the file).

Without --scheduler the script starts a cluster of worker processes on this
machine (--workers); with it, the script runs on the cluster whose scheduler
is at that address. Every worker needs the taxes module installed and the
output folder reachable at the same path.
"""
import argparse
import io
import os

import dask
import numpy as np
import pandas as pd
from dask.bytes import read_bytes
from distributed import Client, LocalCluster

import taxes

# Columns whose text rules a number cannot stand for (a status name, one
# digit, Y or N, any id).
TEXT_COLUMNS = {"id", "status", "age_blind", "pension"}
LIMIT = 2**31


def header_of(source):
    with open(source, "rb") as file:
        line = file.readline()
    names = pd.read_csv(io.BytesIO(line), nrows=0).columns
    return line, list(names)


def read_block(data, header, names):
    """One block of whole lines as a DataFrame: amounts as numbers where the
    block allows, every other cell as its text."""
    text_columns = {name: str for name in names if name.strip().lower() in TEXT_COLUMNS}
    amounts = [name for name in names if name not in text_columns]
    # An empty amount is a missing number; an empty text stays "".
    frame = pd.read_csv(io.BytesIO(header + data), dtype=text_columns, keep_default_na=False,
                        na_values={name: [""] for name in amounts})
    as_text = [name for name in amounts if not exact_numbers(frame[name])]
    if as_text:
        texts = pd.read_csv(io.BytesIO(header + data), dtype=str, keep_default_na=False, usecols=as_text)
        for name in as_text:
            frame[name] = texts[name]
    return frame


def exact_numbers(column):
    """Whether the numbers stand for exactly what their text says: whole
    numbers well inside the 32-bit range (a fraction, or a number a text
    rule would refuse, is left to the text)."""
    if column.dtype.kind == "i":
        values = column.to_numpy()
    elif column.dtype.kind == "f":
        values = column.to_numpy()
        values = values[~np.isnan(values)]
        if not np.all(values == np.floor(values)):
            return False
    else:
        return False
    return values.size == 0 or bool(np.all(np.abs(values) < LIMIT))


def compute_block(data, header, names, target, law):
    """Computes one block and writes its part; returns the rows written."""
    if not data.strip():
        frame = pd.read_csv(io.BytesIO(header), dtype=str)
    else:
        frame = read_block(data, header, names)
    results = taxes.compute(frame, law=law, errors="mark")
    results.to_csv(target, index=False)
    return len(results)


def compute_file(source, target, blocksize, law):
    header, names = header_of(source)
    os.makedirs(target, exist_ok=True)
    # The first block begins with the header line, which is read once.
    _, blocks = read_bytes(source, delimiter=b"\n", blocksize=blocksize, sample=False)
    tasks = []
    for number, block in enumerate(blocks[0]):
        if number == 0:
            block = dask.delayed(lambda data: data[len(header):])(block)
        path = os.path.join(target, f"part-{number:05d}.csv")
        tasks.append(dask.delayed(compute_block)(block, header, names, path, law))
    return sum(dask.compute(*tasks))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", help="CSV of returns, with the columns of `taxes compute`")
    parser.add_argument("output", help="folder to write the CSV parts of the results into")
    parser.add_argument("--scheduler", help="address of the cluster's scheduler; without it, a local cluster")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster (2)")
    parser.add_argument("--blocksize", default="16MB", help="bytes of input a task reads (16MB)")
    parser.add_argument("--law", default="early-1993", help="the law to compute by: early-1993 (the default) or enacted")
    args = parser.parse_args()

    if args.scheduler:
        with Client(args.scheduler):
            compute_file(args.input, args.output, args.blocksize, args.law)
    else:
        with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                          host="127.0.0.1", dashboard_address=None) as cluster, Client(cluster):
            compute_file(args.input, args.output, args.blocksize, args.law)


if __name__ == "__main__":
    main()
