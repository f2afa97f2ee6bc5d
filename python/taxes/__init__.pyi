"""The 1993 federal income tax of a batch of returns, the corporate tax and
the estate planner, computed by the same code as the `taxes` program."""
from typing import Any, Literal, Mapping, TypedDict

import pandas as pd

__all__ = ["compute", "report", "corporate_tax", "estate_tax", "estate_plan"]

# early-1993: the law as known in March 1993; enacted: as enacted in August 1993.
Law = Literal["early-1993", "enacted"]
Number = int | float

def compute(
    frame: pd.DataFrame | Mapping[str, Any],
    law: Law = "early-1993",
    errors: Literal["raise", "mark"] = "raise",
) -> pd.DataFrame:
    """Computes every return (row) of frame as `taxes compute --law LAW`
    computes a CSV.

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
    ValueError("row LABEL: COLUMN: reason"), LABEL being the row's index
    label. errors="mark": every row is returned, with an error column
    holding "COLUMN: reason" for a refused row (its results missing, the
    result columns then of pandas' nullable Int32) and "" for the others.

    Raises ValueError for an unknown or repeated column or a missing
    required one ("COLUMN: reason", as `taxes compute` words it), and
    TypeError for a column or value that is neither a number nor text.
    Every function refuses another law with ValueError("law: must be
    early-1993 or enacted"). The rows are computed in C++ with the
    interpreter released.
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
