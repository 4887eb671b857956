#!/usr/bin/python3
"""Reads DXF files with ezdxf (an independent reader), audits each and prints
its entity counts by type and colour, its line types and layers; exits 1
when a file does not read or its audit finds errors."""
import sys
from collections import Counter

import ezdxf
from ezdxf import recover


def check(path):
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
    return True


if __name__ == "__main__":
    ok = all([check(p) for p in sys.argv[1:]])
    sys.exit(0 if ok else 1)
