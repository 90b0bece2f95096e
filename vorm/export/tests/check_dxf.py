#!/usr/bin/env python3
"""Reads an exported DXF file back with ezdxf and prints what the tests compare, one fact a line.

STRUCTURE ok | STRUCTURE <error>     the file loads as a DXF document
AUDIT_ERRORS n                       errors of ezdxf's audit
HANDSEED h / MAXHANDLE h / DUPLICATE_HANDLES n   from the file's own tags
LAYER name, STYLE name               table entries
VIEWDIR x y z                        direction of the active viewport
INSUNITS n                           the drawing's unit ($INSUNITS; "none" when not named)
<TYPE> handle layer ...              each entity of the modelspace, in file order; points in
                                     model co-ordinates, numbers with three decimals
"""
import sys

import ezdxf
from ezdxf.math import Vec3


def num(v):
    return "%.3f" % (0.0 if abs(v) < 5e-4 else v)


def vec(v):
    return " ".join(num(c) for c in v)


def raw_handles(path):
    """Handles (groups 5 and 105) and $HANDSEED as the file holds them."""
    with open(path, encoding="cp1252") as f:
        lines = f.read().split("\n")
    handles, seed, after_seed = [], None, False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code == "9":
            after_seed = value == "$HANDSEED"
            continue
        if code == "5" and after_seed:
            seed = int(value, 16)
            after_seed = False
            continue
        if code in ("5", "105"):
            handles.append(int(value, 16))
    return handles, seed


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # a structure error or an unreadable file
        print("STRUCTURE", type(e).__name__, e)
        return 1
    print("STRUCTURE ok")
    handles, seed = raw_handles(path)
    print("HANDSEED", "%x" % seed if seed is not None else "none")
    print("MAXHANDLE", "%x" % max(handles) if handles else "none")
    print("DUPLICATE_HANDLES", len(handles) - len(set(handles)))
    print("INSUNITS", doc.header.get("$INSUNITS", "none") if "$INSUNITS" in doc.header else "none")
    for layer in doc.layers:
        print("LAYER", layer.dxf.name)
    for style in doc.styles:
        print("STYLE", style.dxf.name)
    active = doc.viewports.get("*Active")
    if active:
        print("VIEWDIR", vec(active[0].dxf.direction))
    for e in doc.modelspace():
        kind, head = e.dxftype(), "%s %s" % (e.dxf.handle, e.dxf.layer)
        if kind == "LINE":
            print(kind, head, vec(e.dxf.start), vec(e.dxf.end))
        elif kind == "ARC":
            ocs = e.ocs()
            mid = (e.dxf.start_angle + e.dxf.end_angle) / 2.0
            print(kind, head, "r", num(e.dxf.radius), "extrusion", vec(e.dxf.extrusion),
                  "angles", num(e.dxf.start_angle), num(e.dxf.end_angle),
                  "centre", vec(ocs.to_wcs(Vec3(e.dxf.center))),
                  "mid", vec(list(e.vertices([mid]))[0]))
        elif kind == "TEXT":
            print(kind, head, e.dxf.text, "height", num(e.dxf.height))
        elif kind == "CIRCLE":
            print(kind, head, "centre", vec(e.ocs().to_wcs(Vec3(e.dxf.center))))
        else:
            print(kind, head)
    auditor = doc.audit()
    print("AUDIT_ERRORS", len(auditor.errors))
    for err in auditor.errors:
        print("AUDIT", err.message)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
