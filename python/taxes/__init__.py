"""The 1993 federal income tax of a batch of returns, the corporate tax and
the estate planner, computed by the same code as the `taxes` program."""
import functools

from taxes import _core

__all__ = ["compute", "report", "compare", "compare_table", "corporate_tax", "estate_tax", "estate_plan"]


def _exported(function):
    """The extension's function as a function of this module: Dask and
    multiprocessing send functions to other processes by name, which an
    extension's own functions do not allow."""

    @functools.wraps(function)
    def exported(*args, **kwargs):
        return function(*args, **kwargs)

    exported.__module__ = __name__
    exported.__qualname__ = function.__name__
    return exported


compute = _exported(_core.compute)
report = _exported(_core.report)
compare = _exported(_core.compare)
compare_table = _exported(_core.compare_table)
corporate_tax = _exported(_core.corporate_tax)
estate_tax = _exported(_core.estate_tax)
estate_plan = _exported(_core.estate_plan)
