"""`cmake --install` puts the package where the interpreter finds it."""
import os
import pathlib
import subprocess
import sys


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
