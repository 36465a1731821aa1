"""The book built once with silent audio (--fast), shared by the tests that read the built book."""
import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_book = None


def fast_book():
    """Builds the pack into a temporary folder on first use and returns its book.json, parsed."""
    global _book
    if _book is None:
        tmp = tempfile.mkdtemp(prefix="tiravel-fast-pack-")
        atexit.register(shutil.rmtree, tmp, True)
        out = os.path.join(tmp, "pack")
        r = subprocess.run([sys.executable, os.path.join(CONTENT, "build.py"), "--out", out, "--fast",
                            "--cache", os.path.join(tmp, "cache")], capture_output=True, text=True)
        if r.returncode != 0:
            raise AssertionError(r.stderr)
        with open(os.path.join(out, "book.json"), encoding="utf-8") as f:
            _book = json.load(f)
    return _book
