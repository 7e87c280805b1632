"""Lets the tests import the picture tools, which live as plain scripts in tools/art/."""
import os
import sys

TOOLS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/art"))
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)
