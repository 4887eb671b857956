#!/usr/bin/env python3
"""Whether the faces of a Wavefront OBJ file close: every edge, its corners
taken by position (rounded to a nanometre), run as often one way as the
other. Lines and points are no faces and are passed over. Prints the edges
that do not close and exits 1 when there are any; 2 when the file does not
read."""

import sys
from collections import Counter


def read(path):
    vertices, faces = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "v":
                vertices.append(tuple(round(float(c) * 1e9) for c in words[1:4]))
            elif words[0] == "f":
                face = []
                for w in words[1:]:
                    i = int(w.split("/")[0])
                    face.append(i - 1 if i > 0 else len(vertices) + i)
                faces.append(face)
    return vertices, faces


def main():
    if len(sys.argv) != 2:
        print("usage: obj-closed.py <file.obj>", file=sys.stderr)
        return 2
    try:
        vertices, faces = read(sys.argv[1])
        runs = Counter()
        for face in faces:
            for k, i in enumerate(face):
                a, b = vertices[i], vertices[face[(k + 1) % len(face)]]
                if a != b:
                    runs[(a, b)] += 1
    except (OSError, ValueError, IndexError) as e:
        print(f"obj-closed: {sys.argv[1]}: {e}", file=sys.stderr)
        return 2
    open_edges = [(e, n) for e, n in runs.items() if runs[(e[1], e[0])] != n]
    if not faces:
        print(f"obj-closed: {sys.argv[1]}: no faces", file=sys.stderr)
        return 1
    for (a, b), n in open_edges[:10]:
        back = runs[(b, a)]
        print(f"obj-closed: {sys.argv[1]}: edge {a} -> {b} runs {n} times, back {back}", file=sys.stderr)
    if open_edges:
        print(f"obj-closed: {sys.argv[1]}: {len(open_edges)} edges do not close", file=sys.stderr)
        return 1
    print(f"obj-closed: {sys.argv[1]}: {len(faces)} faces close")
    return 0


if __name__ == "__main__":
    sys.exit(main())
