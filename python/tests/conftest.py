"""Shared by the module's tests: the program they are compared with."""
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def taxes_cli():
    """Runs the `taxes` program (TAXES_BINARY) with arguments and optional
    standard input; returns the completed process, output as text."""
    binary = os.environ["TAXES_BINARY"]

    def run(*args, stdin=None):
        return subprocess.run([binary, *args], input=stdin, capture_output=True, text=True, check=False)

    return run
