#!/usr/bin/env python3
"""Writes a level map as Tiled 1.8 writes its JSON, so a map written here and one saved by Tiled diff cleanly.

    python3 tools/tmj.py FILE.tmj     rewrites FILE in Tiled's layout (a check that it round-trips)

Other scripts import dump(map) -> str.
"""
import json
import sys


def _scalar(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return json.dumps(v, ensure_ascii=False)


def _value(v, indent):
    if isinstance(v, dict):
        return _dict(v, indent + 7, False)
    if isinstance(v, list):
        if not v:
            return "[]"
        pad = " " * (indent + 7)
        parts = []
        for e in v:
            if isinstance(e, dict):
                parts.append(pad + _dict(e, indent + 7, False))
            else:
                parts.append(pad + _value(e, indent))
        return "[\n" + ", \n".join(parts) + "]"
    return _scalar(v)


def _dict(d, brace, top):
    keys = sorted(d.keys())
    ind = 1 if top else brace + 1
    lines = []
    for i, k in enumerate(keys):
        item = json.dumps(k, ensure_ascii=False) + ":" + _value(d[k], ind)
        lines.append(("{ " if top else "{\n" + " " * ind) + item if i == 0 else " " * ind + item)
    close = "\n}" if top else "\n" + " " * brace + "}"
    return ",\n".join(lines) + close


def dump(m):
    return _dict(m, 0, True)


if __name__ == "__main__":
    for f in sys.argv[1:]:
        with open(f, encoding="utf-8") as fh:
            m = json.load(fh)
        with open(f, "w", encoding="utf-8") as fh:
            fh.write(dump(m))
