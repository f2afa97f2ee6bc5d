"""The 1993 federal income tax of a batch of returns, the corporate tax and
the estate planner, computed by the same code as the `taxes` program."""
from taxes._core import corporate_tax, estate_plan, estate_tax

__all__ = ["corporate_tax", "estate_plan", "estate_tax"]
