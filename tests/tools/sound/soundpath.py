"""Puts tools/sound/ on the import path for the tests beside this file."""
import os
import sys

TOOLS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "sound"))
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)
