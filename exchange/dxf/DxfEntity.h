#pragma once
// One imported DXF entity in the program's terms, and the named blocks of
// them: curve segments, a vertex list or a reference to a block, each with
// an optional coordinate system placing it in its parent. Build makes the
// entity's geometry in the object of its layer, block references resolved
// with their stacked coordinate systems.

#include <memory>
#include <string>
#include <vector>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/segments/NurbsSegment.h"

class GObj;
struct DxfBlock;

// A spline as read: its degree ((DXF degree + 4) mod 4, the true remainder)
// and weighted control points; the file's knots are never taken.
struct DxfSpline {
    int degree = 3;
    std::vector<Vec4<double>> cps;  // x·w, y·w, z·w, w
};

// What one Build reports past its geometry.
struct DxfBuildNotes {
    // Block references cut because they reached a block being built (or
    // went deeper than kDxfMaxBlockDepth).
    int cutInserts = 0;
    // Splines of fewer than two control points.
    int skippedSplines = 0;
};

// Block references nested deeper are cut.
inline constexpr int kDxfMaxBlockDepth = 64;

struct DxfEntity {
    enum Kind { kCurve, kVertices, kBlockRef };

    int layer = 0;
    std::unique_ptr<CSys<double>> cs;
    Kind kind = kCurve;
    Container<NurbsSegment<double>> segments;  // curve
    std::unique_ptr<DxfSpline> spline;         // curve read from a SPLINE
    bool closed = false;                       // curve: Build closes it
    bool closedOnce = false;                   // its closing segment is added
    std::vector<Vec3<double>> vertices;        // vertex list
    std::string blockName;                     // block reference

    DxfEntity(int layer, bool closed, const CSys<double>* cs);
    DxfEntity(int layer, std::vector<Vec3<double>> vertices, const CSys<double>* cs);
    DxfEntity(int layer, const std::string& blockName, const CSys<double>* cs);

    // The entity into objects[layer] (an index outside makes nothing) with
    // sketch colour colour; stack holds the enclosing references' systems,
    // outermost first. Block references search blocks in file order.
    void Build(Container<GObj>& objects, const Container<DxfBlock>& blocks,
               DynamicArray<const CSys<double>*> stack, int colour, DxfBuildNotes& notes);

private:
    void BuildCurve(GObj& obj, const DynamicArray<const CSys<double>*>& stack, int colour,
                    DxfBuildNotes& notes);
    void BuildVertices(GObj& obj, const DynamicArray<const CSys<double>*>& stack, int colour);
    void BuildInsert(Container<GObj>& objects, const Container<DxfBlock>& blocks,
                     DynamicArray<const CSys<double>*> stack, int colour, DxfBuildNotes& notes);
};

struct DxfBlock {
    std::string name;
    Container<DxfEntity> entities;
    // Set while its entities are built, so a block reaching itself is cut.
    bool building = false;

    explicit DxfBlock(const std::string& n) : name(n) {}
};
