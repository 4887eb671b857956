#pragma once
// The fence object: column shapes at the points of a chain and fence-panel
// shapes stretched along its segments between them, both library shapes
// (fence kind 5, column kind 6). The Fence tool makes one for every build
// (AllocFence) and writes its polygons and instances; nothing refreshes it
// on its own.

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "foundation/ObjectArray.h"
#include "objects/gobj/GObj.h"

class FenceObjOpt;
class Shape3D;
class Tag;

class FenceObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "FenceObj")
    static Cell* Create() { return nullptr; }

    using V3 = Vec3<double>;
    using V4 = Vec4<double>;

    explicit FenceObj(Elements& elems);

    // The GObj tags, then "NetT" (a chain tool), "Data" (FenceObjOpt),
    // "LastSeg" and "Terrain" (false), each appended only when missing.
    void AllocTags() override;
    // "Terrain" and "LastSeg" false, the nested sets restored.
    void DefaultTags() override;
    // The fence is made only by AllocFence.
    void Refresh() override {}
    SSlave<Cell> ProcessObj(const Cell& /*message*/) override { return SSlave<Cell>(); }
    bool IsTool() const override { return true; }
    const char* ChoiceName() const override { return "Fence"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    // The faces with their UV maps and the surfaces, then the base's.
    void Write() override;
    int CSysOwner() const override { return 0; }

    FenceObjOpt* DataM();

    // The fence of the chain pts (x, y, z, weight; local Z up) added to the
    // object's polygon set: a column (scaled to its size, y replaced by
    // columnSize when not 0) at every chain point, a fence shape fitted
    // along every segment between them (y replaced by fenceSize when not
    // 0). Start and end tell whether the first and the last point get a
    // column; lastOnly builds the last segment alone; endVecs, when it holds
    // exactly two vectors, turns the end columns across them; mode 0 writes
    // polygons, 1 instances. Either shape may be null (or not ready). The
    // step values of the two shapes go into stepDist and stepOffset (their
    // distance cells). False when a segment's pattern was held to
    // Shape3D::kMaxFenceRepeats.
    bool AllocFence(Tag* stepDist, Tag* stepOffset, const VectorArray<V4, double>& pts,
                    const VectorArray<V3, double>* endVecs, Shape3D* column, Shape3D* fence,
                    double columnSize, double fenceSize, bool start, bool end, bool lastOnly, int mode);
};
