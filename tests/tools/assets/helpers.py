"""Lets the tests import the asset tools, which live as plain scripts in tools/assets/."""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../.."))
TOOLS = os.path.join(ROOT, "tools/assets")
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)
