#pragma once
// The floor object: a slab made from what the scene holds. It finds the
// outline of the background geometry in its lowest (floor) or highest
// (ceiling) plane along the ground axis, offsets it, fills it with faces or
// flat NURBS surfaces, gives it a thickness, repeats it over storeys and
// names its material. The outline search also gives the automatic roof the
// top outline of a building.
//
// Tags after the object-model tag "UV": "ObjPortAxis" (a PortAxisOpt),
// "Floor" (a FloorObjOpt), "ParentGeom" (a second FloorObjOpt) and
// "FreezeErr" (a distance, 0.05 m). Bodies: FloorObj.cpp (tags, the
// build), FloorObjOutline.cpp (the outline search).

#include "foundation/DynamicString.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "objects/gobj/GObj.h"

class FloorObjOpt;
struct st_UV_OPTIONS;

class FloorObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "FloorObj")

    // The object over elems (not owned) with its tags.
    explicit FloorObj(Elements& elems);

    const char* ChoiceName() const override { return "Floor"; }
    // Nothing: every build makes the slab anew.
    void Refresh() override {}
    // "UV" first when the object has no tag, then the four of its own;
    // nothing when it holds more than four already.
    void AllocTags() override;
    // "FreezeErr" 0.05 m, then the defaults of "ParentGeom", "Floor",
    // "ObjPortAxis" and "UV".
    void DefaultTags() override;
    int CSysOwner() const override { return 1; }
    // The owner's frame (ParentRCSys); true.
    bool CalcObjRCSys(CSys<double>& out) override;
    // The slab's faces with their UV maps and its surfaces through the
    // element set.
    void Write() override;

    // The "Floor" options, or null when the tag is missing or holds another
    // cell.
    FloorObjOpt* FloorOptM();

    // out's curves get the outline loops of background in the plane mode
    // selects (1 the highest along the ground axis, else the lowest): the
    // plane's faces and curves, cut at their crossings, walked as region
    // loops seen along cs's K, whose outlines (each loop's edges in walking
    // order, one curve per edge) are the outline. The faces and curves of
    // background read in cs's units. Returns background's box (of its faces
    // and curves); unset, nothing added, when K is no principal axis within
    // tol or background holds neither.
    static Box3<double> CalcFloorCurs(GObj& out, const GObj& background, int mode, const CSys<double>& cs,
                                      double tol);

    // The slab into this object's faces (polyType 0) or flat surfaces (1;
    // another type builds the outline alone): the outline of background
    // (CalcFloorCurs), offset by offset (offsetTol the offsets' shape
    // tolerance; straight runs merged with reduce), grown along the ground
    // axis by thickness (downwards for the floor mode 0, upwards for the
    // ceiling) when mode2D3D is 1, UV mapped in the plane with uv active,
    // then count times one storey apart (background's height / count),
    // from the bottom up for a floor and from the top down for a ceiling.
    // count is cut back into FloorObjOpt's range. The material follows
    // "CustMat" and "FloorMat". False when nothing could be built (no
    // outline, no principal axis, an outline the offset makes vanish), and
    // refused (Refusal) for an outline of no area and storeys thinner than
    // the slab.
    bool AllocFloor(const GObj& background, int polyType, int mode, bool reduce, int count, double offset,
                    int mode2D3D, double thickness, double freezeTol, double offsetTol, double tol,
                    const CSys<double>& cs, const char* uvName, st_UV_OPTIONS* uv);

    // Why the last AllocFloor built nothing, "" when it was no refusal (no
    // outline, no principal axis).
    const char* Refusal() const { return m_refusal.GetString(); }

    // Sizes of a background box's extent along axis c (0 x, 1 y, 2 z).
    static double BoxExtent(const Box3<double>& box, int c) { return box.max[c] - box.min[c]; }
    // Unset, or set with no point in it.
    static bool IsBoxEmpty(const Box3<double>& box) { return !box.set || box.min.x > box.max.x; }

private:
    DynamicString<char> m_refusal;
};
