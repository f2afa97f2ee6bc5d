#!/usr/bin/python3
"""Computes a CSV of returns of any size on a Dask cluster.

    dask_compute.py INPUT.csv OUTPUT.csv [--scheduler tcp://HOST:8786]

The input has the columns of `taxes compute`. Dask reads it in blocks; each
block is one pandas DataFrame, computed by taxes.compute on whichever worker
holds it, and the results are appended to OUTPUT.csv block by block, so
neither file has to fit in memory. Every cell is read as text, exactly as
`taxes compute` reads it. The output has the columns of `taxes compute`
and an `error` column: the rows where it is empty are the rows `taxes
compute` writes, with the same values; the others carry the reason.

Without --scheduler the script starts a cluster of worker processes on this
machine (--workers); with it, the script runs on the cluster whose scheduler
is at that address. Every worker needs the taxes module installed.
"""
import argparse

import dask.dataframe as dd
from distributed import Client, LocalCluster

import taxes


def compute_file(source, target, blocksize, law):
    frame = dd.read_csv(source, dtype=str, keep_default_na=False, blocksize=blocksize)
    # The result of an empty block gives Dask the columns and types.
    meta = taxes.compute(frame._meta, law=law, errors="mark")
    results = frame.map_partitions(taxes.compute, law=law, errors="mark", meta=meta)
    results.to_csv(target, single_file=True, index=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", help="CSV of returns, with the columns of `taxes compute`")
    parser.add_argument("output", help="CSV of results to write")
    parser.add_argument("--scheduler", help="address of the cluster's scheduler; without it, a local cluster")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster (2)")
    parser.add_argument("--blocksize", default="64MB", help="bytes of input a task reads (64MB)")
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
