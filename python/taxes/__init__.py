"""The 1993 federal income tax of a batch of returns, the corporate tax and
the estate planner, computed by the same code as the `taxes` program."""
from taxes._core import compute, corporate_tax, estate_plan, estate_tax, report

__all__ = ["compute", "report", "corporate_tax", "estate_tax", "estate_plan"]
