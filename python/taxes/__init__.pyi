"""The 1993 federal income tax of a batch of returns, the corporate tax and
the estate planner, computed by the same code as the `taxes` program."""
from typing import Any, Literal, Mapping, Sequence, TypedDict

import pandas as pd

__all__ = ["compute", "report", "compare", "compare_table", "corporate_tax", "estate_tax", "estate_plan"]

# early-1993: the law as known in March 1993; enacted: as enacted in August 1993.
Law = Literal["early-1993", "enacted"]
Number = int | float
# Amount columns and their steps in dollars, as `--marginal COLUMN[:DELTA]`:
# "wages_h", "item011:-1000"; one text or a list of them.
Marginal = str | Sequence[str] | None

def compute(
    frame: pd.DataFrame | Mapping[str, Any],
    law: Law = "early-1993",
    errors: Literal["raise", "mark"] = "raise",
    marginal: Marginal = None,
) -> pd.DataFrame:
    """Computes every return (row) of frame as `taxes compute --law LAW`
    computes a CSV.

    marginal adds, after item097, a float64 column marginal_COLUMN for each
    amount column named ("wages_h", or "wages_h:1000" for a step other than
    100 dollars, which may be negative): 100 x (T(x + DELTA) - T(x)) / DELTA
    with T the net tax liability, as `taxes compute --marginal` writes it;
    NaN where the row could not hold the moved amount (and for a refused
    row). An unknown column or a bad step raises ValueError("marginal:
    COLUMN: reason").

    frame is a DataFrame, or a dict of columns that pandas.DataFrame takes,
    with the columns of `taxes compute`: status and exemptions (required),
    id, age_blind, wages_h, wages_w, se_h, se_w, ira_h, ira_w, pension and
    the typed items as itemNNN. Names are matched without regard to case;
    the same rules and defaults apply to every value. A column may hold
    numbers (int, float: NaN is an empty cell, a float is rounded to whole
    dollars as the amount dialog rounds, ties to even), text read exactly as
    the CSV field would be (status as 1/single, 2/hoh, 3/joint; pension as
    Y/N), None or pandas.NA (empty), or pandas' nullable and categorical
    types; pension also takes True and False.

    Returns a DataFrame indexed like frame: id (when frame has one, its
    values as given), then item007 ... item097, the values `taxes compute`
    writes, as int32.

    errors="raise": the first row the batch calculator refuses raises
    ValueError("row LABEL: COLUMN: reason"), LABEL being the repr of the
    row's index label (row 'a': ..., row 3: ...). errors="mark": every row is returned, with an error column
    holding "COLUMN: reason" for a refused row (its results missing, the
    result columns then of pandas' nullable Int32) and "" for the others.

    Raises ValueError for an unknown or repeated column or a missing
    required one ("COLUMN: reason", as `taxes compute` words it), and
    TypeError for a column or value that is neither a number nor text.
    Every function refuses another law with ValueError("law: must be
    early-1993 or enacted"). The rows are computed in C++ with the
    interpreter released.
    """

def compare(
    frame: pd.DataFrame | Mapping[str, Any],
    marginal: Marginal = None,
    errors: Literal["raise", "mark"] = "raise",
) -> pd.DataFrame:
    """Computes every return of frame by the early 1993 law and as enacted,
    as `taxes compare` computes a CSV.

    Returns a DataFrame indexed like frame with the columns `taxes compare`
    writes: id (when frame has one), agi, taxable_income, regular_tax,
    alternative_minimum_tax and net_tax_liability each as NAME_early and
    NAME_enacted (int32), net_tax_liability_change (int64, enacted less
    early), then for each marginal column marginal_COLUMN_early and
    marginal_COLUMN_enacted (float64, NaN where there is no rate). frame
    and errors as for compute: with errors="mark" a refused row's integers
    are missing (pandas' nullable Int32 and Int64) and an error column
    follows.
    """

def compare_table(
    frame: pd.DataFrame | Mapping[str, Any],
    marginal: Marginal = None,
    errors: Literal["raise", "skip"] = "raise",
) -> pd.DataFrame:
    """The distribution table of `taxes compare --table --csv` for the
    returns of frame: one row a class of adjusted gross income under the
    early law, then "all".

    Columns: agi_class ("under 10000", "10000 to 20000", ..., "500000 and
    over", "all"), returns (float64, the weighted count), net_tax_liability_early,
    net_tax_liability_enacted and change (int64, whole dollars), change_percent
    (float64, NaN where the early total is 0), then for each marginal column
    mean_marginal_COLUMN_early and _enacted (float64, NaN where no return of
    the class has a rate). The percents and means are not rounded; the
    dollars are rounded as the command line rounds them. A weight column
    (numbers 0 or more; empty is 1) weights every figure. errors="raise":
    the first refused row raises ValueError("row LABEL: COLUMN: reason");
    errors="skip": refused rows count nowhere, as on the command line.
    """

def report(row: Mapping[str, Any] | pd.Series, law: Law = "early-1993") -> str:
    """The detailed income tax report of one return, the text `taxes report`
    (with --law LAW) prints for it after the line naming its row: 92 lines,
    each ending in a line feed, trailing blanks removed.

    row maps the column names of compute to values (a dict, or one row of a
    DataFrame as a Series) by the same rules. A return the batch calculator
    refuses raises ValueError("COLUMN: reason").
    """

def corporate_tax(amount: Number, personal_service: bool = False, law: Law = "early-1993") -> int:
    """The federal corporate income tax on a taxable income, in whole dollars,
    as `taxes corporate AMOUNT [--personal-service] --law LAW` prints it.

    amount is rounded to whole dollars (ties to even) and may be negative.
    Raises ValueError("amount: does not fit a 32-bit amount") or, for NaN,
    ValueError("amount: not a number"); TypeError for what is not a number.
    """

def estate_tax(amount: Number, year: Number = 1993, law: Law = "early-1993") -> int:
    """The federal estate tax on a taxable estate for a death in year, in
    whole dollars, as `taxes estate AMOUNT --year YEAR --law LAW` prints it
    (under the early law, 1992 and earlier take the 1992 top rates).

    Raises ValueError with the command line's reason: "amount: cannot be
    negative", "amount: does not fit a 32-bit amount", "year: not a year".
    """

class EstatePlan(TypedDict):
    survivor_assets: int
    trust_amount: int
    estate1: int
    estate2: int
    tax1: int
    tax2: int
    savings: int

def estate_plan(
    spouse1: Number,
    spouse2: Number,
    first_death: Number,
    second_death: Number,
    growth: Number = 6,
    law: Law = "early-1993",
) -> EstatePlan:
    """The estate tax at the second death without (tax1) and with (tax2) a
    bypass trust, as `taxes estate-plan` prints it, by the same names.

    spouse1 and spouse2 are the net worths as of 1993 (spouse1 dies first),
    first_death and second_death the years of death (1993 through 2015, the
    second not before the first), growth the yearly growth of the assets in
    whole percent (-99 to 15). Raises ValueError with the command line's
    reason, the argument named as here ("first_death: must lie from 1993
    through 2015", "spouse1/spouse2/growth: the estates grow beyond a 32-bit
    amount (2147483647 dollars)").
    """
