#!/usr/bin/python3
"""Reads DXF files with ezdxf (an independent reader), audits each and prints
its entity counts by type and colour, its line types and blocks; exits 1
when a file does not read or its audit finds errors. With --circle cx cy cz
r first, also how many SPLINE entities lie on that circle, as ezdxf
evaluates them."""
import sys
from collections import Counter

import ezdxf
from ezdxf import recover


def on_circle(spline, centre, r):
    import math
    tool = spline.construction_tool()
    pts = list(tool.points([tool.max_t * i / 16 for i in range(17)]))
    return all(abs(math.dist(tuple(p), centre) - r) <= 1e-9 * max(1.0, r) for p in pts)


def check(path, circle=None):
    try:
        doc, auditor = recover.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as e:
        print(f"dxf-check: {path}: not read: {e}", file=sys.stderr)
        return False
    if auditor.has_errors:
        for e in auditor.errors:
            print(f"dxf-check: {path}: {e.message}", file=sys.stderr)
        return False
    counts = Counter((e.dxftype(), e.dxf.color) for e in doc.modelspace())
    entities = " ".join(f"{t}/{c}:{n}" for (t, c), n in sorted(counts.items()))
    print(f"dxf: {path}: {sum(counts.values())} entities {entities}; "
          f"{len(doc.linetypes)} line types; blocks {len(doc.blocks)}")
    if circle:
        n = sum(1 for e in doc.modelspace() if e.dxftype() == "SPLINE" and on_circle(e, circle[:3], circle[3]))
        print(f"dxf: {path}: {n} splines on the circle")
    return True


if __name__ == "__main__":
    args = sys.argv[1:]
    circle = None
    if args[:1] == ["--circle"]:
        circle = [float(v) for v in args[1:5]]
        args = args[5:]
    ok = all([check(p, circle) for p in args])
    sys.exit(0 if ok else 1)
