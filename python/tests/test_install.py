"""The package: `cmake --install` puts it where the interpreter finds it,
and its stub describes what the module has."""
import ast
import os
import pathlib
import re
import subprocess
import sys

import taxes


def test_the_installed_package_imports_and_computes(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run([os.environ["TAXES_CMAKE"], "--install", os.environ["TAXES_BUILD"], "--prefix", str(prefix)],
                   check=True, capture_output=True)
    site = prefix / os.environ["TAXES_PYTHON_INSTALL_DIR"]
    assert sorted(p.name for p in (site / "taxes").iterdir() if not p.name.startswith("_core")) == \
        ["__init__.py", "__init__.pyi", "py.typed"]
    script = "import taxes; print(taxes.__file__); print(taxes.corporate_tax(75000))"
    env = dict(os.environ, PYTHONPATH=str(site))
    run = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True, check=True)
    location, tax = run.stdout.split()
    assert pathlib.Path(location).parent == site / "taxes"
    assert tax == "13750"


def stub_signatures():
    stub = pathlib.Path(__file__).resolve().parents[1] / "taxes" / "__init__.pyi"
    tree = ast.parse(stub.read_text())
    signatures = {}
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            args = node.args.args
            defaults = [None] * (len(args) - len(node.args.defaults)) + [ast.literal_eval(d) for d in node.args.defaults]
            signatures[node.name] = [(a.arg, d) for a, d in zip(args, defaults)]
    return signatures


def runtime_signature(function):
    """Parameter names and defaults from the extension's signature line,
    e.g. "estate_tax(amount: handle, year: handle = 1993) -> int"."""
    line = function.__doc__.splitlines()[0]
    params = re.fullmatch(r"\w+\((.*)\) -> .*", line).group(1).split(", ")
    parsed = (re.fullmatch(r"(\w+): [\w.]+(?: = (.*))?", p).groups() for p in params)
    return [(name, None if default is None else ast.literal_eval(default)) for name, default in parsed]


def test_the_stub_gives_every_function_with_its_parameters_and_defaults():
    signatures = stub_signatures()
    assert sorted(signatures) == sorted(taxes.__all__)
    for name, params in signatures.items():
        assert params == runtime_signature(getattr(taxes._core, name)), name
