#pragma once
// One face of a polygon set: corner point indices into the set's shared
// point table (closed: the last corner connects to the first), the host
// attributes it carries, and its box and bounding sphere. A face with holes
// is one list entering and leaving each hole through a bridge edge walked
// twice.
//
// So far the data and its construction; the 2-D projection cache and the
// face geometry come with the polygon operations.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/Points.h"

class Pol {
public:
    Points<double>* points = nullptr;  // not owned; must outlive the face
    int32_t elem = -1;                 // host element read from, -1 for a new face
    int32_t sketch = -1;               // sketch colour, -1 none
    int32_t mat = -1;                  // material, -1 none
    int32_t fourth = -1;               // carried along, never read here
    DynamicArray<int> corners;
    Box3<double> box;
    Bubble3<double> bubble;

    // The face over the listed points; fewer than two give an empty face.
    Pol(Points<double>& table, const DynamicArray<int>& idx) : points(&table) {
        AllocPol(idx.data, idx.Count());
    }
    Pol(Points<double>& table, const int* first, int count) : points(&table) { AllocPol(first, count); }
    // other's attributes, corners, box and sphere over table (same indices).
    Pol(Points<double>& table, const Pol& other)
        : points(&table),
          elem(other.elem),
          sketch(other.sketch),
          mat(other.mat),
          fourth(other.fourth),
          corners(other.corners),
          box(other.box),
          bubble(other.bubble) {}
    Pol(const Pol&) = delete;
    Pol& operator=(const Pol&) = delete;

    int Count() const { return corners.Count(); }

    // False, nothing changed, for fewer than two indices. A face that had
    // corners loses them and its attributes first. An index equal to the one
    // just stored is skipped; the box holds the corners in the table.
    bool AllocPol(const int* first, int count) {
        if (!first || count < 2)
            return false;
        if (corners.Count() > 0) {
            corners.ReAlloc(0);
            SetElemSketchMat(-1, -1, -1, -1);
        }
        corners.ReAllocMem(count);
        for (int i = 0; i < count; ++i)
            if (corners.Count() == 0 || corners[corners.Count() - 1] != first[i])
                corners.Add(first[i], count);
        box = Box3<double>();
        for (int i = 0; i < corners.Count(); ++i)
            if (points && points->IsPnt(corners[i]))
                box += points->Pos(corners[i]);
        if (box.set)
            bubble.SetBoxPersp(box);
        return true;
    }

    void SetElemSketchMat(int e, int s, int m, int f) {
        elem = e;
        sketch = s;
        mat = m;
        fourth = f;
    }
    void SetElemSketchMat(const Pol& other) {
        SetElemSketchMat(other.elem, other.sketch, other.mat, other.fourth);
    }
};
