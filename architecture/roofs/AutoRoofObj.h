#pragma once
// The automatic roof: the top outline of the geometry below (the floor
// object's outline search in ceiling mode) roofed by the roof skeleton at
// one slope, each outline's flat face kept as the roof's underside, all
// written as faces.
//
// Tags: "UV" (of the object model), "Data" (an AutoRoofObjOpt: material
// switch, material, cycle limit) and "Roof" (a RoofOpt, whose "SideSlope"
// is the slope).

#include "foundation/CSys.h"
#include "objects/gobj/GObj.h"

class AutoRoofObjOpt;
class RoofOpt;

class AutoRoofObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "AutoRoofObj")

    // What a build did: outlines roofed (one flat outline each), the faces
    // their segments make, the faces written, and the outlines whose
    // skeleton did not close within the cycle limit.
    struct Report {
        int outlines = 0;
        int faces = 0;
        int written = 0;
        int unclosed = 0;
        // Why nothing was built, null when it was no refusal (nothing
        // selected to stand on).
        const char* refusal = nullptr;
    };

    // The object over elems (not owned) with its tags.
    explicit AutoRoofObj(Elements& elems);

    const char* ChoiceName() const override { return "Roof"; }
    // Nothing: every build makes the roof anew.
    void Refresh() override {}
    // The object model's tags when there are none, then "Data" and "Roof",
    // each only when missing.
    void AllocTags() override;
    void DefaultTags() override;
    // As a scene object does, then the curves in colour 3 in the object's
    // frame.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    int CSysOwner() const override { return 1; }
    // The owner's frame (ParentRCSys); true.
    bool CalcObjRCSys(CSys<double>& out) override;
    // The faces and then the surfaces through the element set.
    void Write() override;

    AutoRoofObjOpt* DataOptM();
    RoofOpt* RoofOptM();

    // The roof over parent's top outline seen in frame (K up): the outline
    // curves joined within tol (curved pieces first made lines within
    // freezeTol), one flat surface per closed outline; an outline lying
    // inside another (a courtyard's building, an inner ring) is left out, so
    // that each roof and its underside close together. Each outline gets
    // the roof skeleton at slope (clamped to flat..vertical; a vertical
    // slope builds nothing) run at most cycleLimit steps (none below 1), its
    // faces that closed and its flat surface turned down as the underside;
    // then everything becomes faces, with the material of "Data". polyKind
    // is not read. False, nothing made, when the outline cannot be found or
    // the slope is vertical.
    bool AllocAutoRoof(const GObj& parent, int polyKind, double slope, int cycleLimit, double freezeTol,
                       double tol, const CSys<double>& frame, Report* report = nullptr);
};
