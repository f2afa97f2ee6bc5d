"""Shared by the module's tests: the program they are compared with, and a
file of returns to compare on."""
import io
import os
import random
import re
import subprocess

import pandas as pd
import pytest


@pytest.fixture(scope="session")
def taxes_cli():
    """Runs the `taxes` program (TAXES_BINARY) with arguments and optional
    standard input; returns the completed process, output as text."""
    binary = os.environ["TAXES_BINARY"]

    def run(*args, stdin=None):
        return subprocess.run([binary, *args], input=stdin, capture_output=True, text=True, check=False)

    return run


COLUMNS = ["id", "status", "exemptions", "age_blind", "wages_h", "wages_w", "se_h", "se_w", "ira_h", "ira_w",
           "pension", "item008", "item009", "item011", "item012", "item015", "item016", "item020", "item021",
           "item025", "item026", "item027", "item030", "item036", "item043", "item046", "item095", "item119",
           "item120"]

# Rows the entry dialogs could not have produced, one fault each, and a row
# whose tax does not fit a 32-bit amount.
FAULTS = [
    {"wages_h": "abc"}, {"item008": '"30,000"'}, {"item009": "$5"}, {"wages_h": "-1"}, {"item015": "200"},
    {"wages_h": "1e12"}, {"status": "4"}, {"status": ""}, {"exemptions": ""}, {"exemptions": "0"},
    {"status": "joint", "exemptions": "1"}, {"age_blind": "5"}, {"age_blind": "x"},
    {"status": "single", "wages_w": "100"}, {"status": "single", "ira_h": "2001", "pension": "N"},
    {"status": "joint", "exemptions": "2", "ira_h": "2251", "pension": "N"},
    {"item043": "500", "item046": "100"}, {"ira_h": "1000", "pension": "", "item021": "0"},
    {"pension": "maybe"}, {"status": "joint", "exemptions": "2", "wages_h": "2147483647", "wages_w": "2147483647"},
]


def amount(rng, low, high, forms=True):
    """An amount in one of the forms the batch reader takes."""
    value = rng.randint(low, high)
    if not forms:
        return str(value)
    form = rng.random()
    if form < 0.1:
        return ""
    if form < 0.2:
        return f"{value}.5"
    if form < 0.25:
        return f"{value / 1000:g}E3"
    if form < 0.3:
        return f" {value} "
    return str(value)


def good_row(rng, number, forms=True):
    status = rng.choice(["1", "single", "2", "hoh", "3", "joint", "JOINT"])
    joint = status in ("3", "joint", "JOINT")
    row = {name: "" for name in COLUMNS}
    row.update(id=f"r{number}", status=status, exemptions=str(rng.randint(2 if joint else 1, 6)),
               age_blind=str(rng.randint(0, 4 if joint else 2)), wages_h=amount(rng, 0, 250000, forms),
               se_h=amount(rng, 0, 90000, forms), item008=amount(rng, 0, 20000, forms), item009=amount(rng, 0, 9000, forms),
               item011=amount(rng, -30000, 80000, forms), item012=amount(rng, -5000, 20000, forms),
               item015=str(-rng.randint(0, 40000)), item016=amount(rng, -3000, 9000, forms),
               item020=amount(rng, 0, 30000, forms), item025=amount(rng, 0, 15000, forms), item026=amount(rng, 0, 12000, forms),
               item027=amount(rng, 0, 20000, forms), item030=amount(rng, 0, 5000, forms), item036=amount(rng, 0, 3000, forms),
               item095=amount(rng, -10000, 60000, forms), item119=amount(rng, 0, 30000, forms), item120=amount(rng, 0, 2000, forms))
    if joint:
        row.update(wages_w=amount(rng, 0, 120000, forms), se_w=amount(rng, 0, 40000, forms))
    if rng.random() < 0.4:
        row.update(ira_h=str(rng.randint(0, 2000)), pension=rng.choice(["Y", "N", "y", "n"]))
        if joint and rng.random() < 0.5:
            row["ira_w"] = str(rng.randint(0, 2000))
    if rng.random() < 0.1:
        row["item021"] = str(rng.randint(1, 30000))
    if rng.random() < 0.2:
        interest = rng.randint(0, 20000)
        row.update(item046=str(interest), item043=str(rng.randint(0, interest)))
    return row


def returns_csv(rows, seed=1993, bad_every=17, forms=True):
    """A CSV of rows of every filing status (and, with forms, every input
    form of an amount), every bad_every-th row spoiled by one of the faults
    above."""
    rng = random.Random(seed)
    out = io.StringIO()
    out.write(",".join(COLUMNS) + "\n")
    for number in range(rows):
        row = good_row(rng, number, forms)
        if number % bad_every == bad_every - 1:
            row.update(FAULTS[(number // bad_every) % len(FAULTS)])
        out.write(",".join(row[name] for name in COLUMNS) + "\n")
    return out.getvalue()


@pytest.fixture(scope="session")
def returns_file(tmp_path_factory):
    path = tmp_path_factory.mktemp("returns") / "returns.csv"
    path.write_text(returns_csv(10000))  # more rows than compute reads in one block
    return path


class Expected:
    """What `taxes compute` makes of a file: the results (indexed by id) and
    the reasons of the rows it left out (by id, "COLUMN: reason")."""

    def __init__(self, results, errors):
        self.results = results
        self.errors = errors


def expected_of(taxes_cli, path, law):
    run = taxes_cli("compute", "--law", law, str(path))
    assert run.returncode in (0, 1), run.stderr
    results = pd.read_csv(io.StringIO(run.stdout), dtype={"id": str}).set_index("id")
    ids = pd.read_csv(path, dtype=str, keep_default_na=False)["id"]
    errors = {}
    for line in run.stderr.splitlines():
        number, reason = re.fullmatch(r"taxes: line (\d+): (.*)", line).groups()
        errors[ids[int(number) - 2]] = reason
    return Expected(results, errors)


@pytest.fixture(scope="session")
def expected_by_law(taxes_cli, returns_file):
    """What `taxes compute --law LAW` makes of the returns file."""
    cache = {}

    def of(law):
        if law not in cache:
            cache[law] = expected_of(taxes_cli, returns_file, law)
        return cache[law]

    return of


@pytest.fixture(scope="session")
def expected(expected_by_law):
    return expected_by_law("early-1993")
