"""Writing helpers for the scripts that generate the characters' assets
(make_characters.py, make_character_templates.py): `from assetjson import dumps, write`.

The layout `dumps` gives is what the checked-in files have: keep it as it is, the written
assets are compared byte for byte after a change.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def dumps(o, ind=0):
    """JSON with whatever fits in a line on one line."""
    one = json.dumps(o)
    if len(one) + ind <= 110 or not isinstance(o, (dict, list)):
        return one
    pad = " " * (ind + 2)
    if isinstance(o, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, ind + 2) for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    items = [pad + dumps(v, ind + 2) for v in o]
    return "[\n" + ",\n".join(items) + "\n" + " " * ind + "]"


def write(rel, text):
    """Writes `text` to `rel`, a path from the repository root."""
    with open(os.path.join(ROOT, rel), "w") as f:
        f.write(text)
