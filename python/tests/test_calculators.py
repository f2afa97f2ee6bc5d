"""corporate_tax, estate_tax and estate_plan against `taxes corporate`,
`taxes estate` and `taxes estate-plan`: the same results for the same
arguments, and the same reasons for the same bad arguments."""
import re

import numpy as np
import pytest

import taxes


def corporate_args(amount, personal_service=False):
    return ["corporate", str(amount)] + (["--personal-service"] if personal_service else [])


def estate_args(amount, year=None):
    return ["estate", str(amount)] + ([] if year is None else ["--year", str(year)])


def plan_args(spouse1, spouse2, first_death, second_death, growth=None):
    args = ["estate-plan", "--spouse1", str(spouse1), "--spouse2", str(spouse2),
            "--first-death", str(first_death), "--second-death", str(second_death)]
    return args + ([] if growth is None else ["--growth", str(growth)])


def call(function, args, law=None):
    """The module's function on positional arguments, trailing Nones left to
    the defaults, and the law when one is given."""
    while args and args[-1] is None:
        args = args[:-1]
    return function(*args) if law is None else function(*args, law=law)


LAWS = [None, "early-1993", "enacted"]


CALCULATORS = {
    "corporate": (taxes.corporate_tax, corporate_args),
    "estate": (taxes.estate_tax, estate_args),
    "plan": (taxes.estate_plan, plan_args),
}

GOOD = [
    ("corporate", (-5000,)), ("corporate", (0,)), ("corporate", (50000,)), ("corporate", (75000,)),
    ("corporate", (100001,)), ("corporate", (335000,)), ("corporate", (10_000_000,)),
    ("corporate", (18_333_334,)), ("corporate", (2**31 - 1,)), ("corporate", (75000, True)),
    # a typed amount is rounded to whole dollars, ties to even
    ("corporate", (75000.5,)), ("corporate", (75001.5,)), ("corporate", (-0.4,)),
    ("estate", (0,)), ("estate", (600000,)), ("estate", (1_000_000,)), ("estate", (3_000_001,)),
    ("estate", (25_000_000, 1992)), ("estate", (25_000_000, 1980)), ("estate", (25_000_000, 2010)),
    ("estate", (2**31 - 1,)), ("estate", (1234567.5, 1993.4)),
    ("plan", (1_000_000, 1_000_000, 1995, 2000)), ("plan", (0, 0, 1993, 1993)),
    ("plan", (3_000_000, 250_000, 1993, 2015, 15)), ("plan", (5_000_000, 5_000_000, 2000, 2001, -99)),
    ("plan", (700_000.5, 900_000, 1994.6, 1995, 6.0)),
]


def plan_output(text):
    return {name: int(value) for name, value in (line.split() for line in text.splitlines())}


@pytest.mark.parametrize("law", LAWS)
@pytest.mark.parametrize("calculator,args", GOOD)
def test_results_match_the_command_line(taxes_cli, calculator, args, law):
    function, cli_args = CALCULATORS[calculator]
    run = taxes_cli(*cli_args(*args), *([] if law is None else ["--law", law]))
    assert run.returncode == 0, run.stderr
    expected = plan_output(run.stdout) if calculator == "plan" else int(run.stdout)
    assert call(function, list(args), law) == expected


def test_numpy_scalars_are_numbers():
    assert taxes.corporate_tax(np.int64(75000)) == taxes.corporate_tax(75000)
    assert taxes.estate_tax(np.float64(1e6), year=np.int32(1993)) == taxes.estate_tax(1_000_000)
    assert taxes.estate_plan(spouse1=1e6, spouse2=1e6, first_death=1995, second_death=2000) == \
        taxes.estate_plan(1_000_000, 1_000_000, 1995, 2000, 6)


def cli_reason(stderr):
    """The command line's first message line without the program's name, its
    argument spelled as the module's parameter (--first-death as first_death,
    AMOUNT as amount)."""
    first = stderr.splitlines()[0].removeprefix("taxes: ")
    first = re.sub(r"--([a-z0-9-]+)", lambda m: m.group(1).replace("-", "_"), first)
    return first.replace("AMOUNT", "amount")


BAD = [
    ("corporate", (2**31,)), ("corporate", (-2**31 - 1,)), ("corporate", (1e12,)), ("corporate", (2**70,)),
    ("corporate", (float("nan"),)),
    ("estate", (-1,)), ("estate", (-0.4,)), ("estate", (1e10,)), ("estate", (100, 2**40)),
    ("estate", (100, 1e10)),
    ("plan", (-1, 0, 1995, 2000)), ("plan", (0, 3e9, 1995, 2000)),
    ("plan", (0, 0, 1992, 2000)), ("plan", (0, 0, 1992.9, 2000)), ("plan", (0, 0, 1995, 2016)),
    ("plan", (0, 0, 1995, 2015.1)), ("plan", (0, 0, 1995, 1994)), ("plan", (0, 0, 1995.6, 1995.2)),
    ("plan", (0, 0, 1995, 2000, 16)), ("plan", (0, 0, 1995, 2000, -99.6)), ("plan", (0, 0, 1995, 2000, 6.5)),
    ("plan", (1_500_000_000, 1_000_000_000, 2014, 2015)),
    ("plan", (200_000_000, 200_000_000, 1993, 2015, 15)),
]


@pytest.mark.parametrize("calculator,args", BAD)
def test_bad_arguments_are_refused_for_the_command_lines_reason(taxes_cli, calculator, args):
    function, cli_args = CALCULATORS[calculator]
    run = taxes_cli(*cli_args(*args))
    assert run.returncode == 2
    with pytest.raises(ValueError) as refused:
        call(function, list(args))
    assert str(refused.value) == cli_reason(run.stderr)


@pytest.mark.parametrize("call_with", [
    lambda: taxes.corporate_tax("75000"),
    lambda: taxes.corporate_tax(True),
    lambda: taxes.estate_tax(None),
    lambda: taxes.estate_tax(100, year="1993"),
    lambda: taxes.estate_plan(1, 1, [1995], 2000),
])
def test_a_value_that_is_not_a_number_is_a_type_error(call_with):
    with pytest.raises(TypeError, match="must be a number"):
        call_with()


@pytest.mark.parametrize("calculator,args", [("corporate", (1000,)), ("estate", (1000,)), ("plan", (0, 0, 1995, 2000))])
def test_an_unknown_law_is_refused_for_the_command_lines_reason(taxes_cli, calculator, args):
    function, cli_args = CALCULATORS[calculator]
    run = taxes_cli(*cli_args(*args), "--law", "1992")
    assert run.returncode == 2
    with pytest.raises(ValueError) as refused:
        call(function, list(args), "1992")
    assert str(refused.value) == cli_reason(run.stderr)
