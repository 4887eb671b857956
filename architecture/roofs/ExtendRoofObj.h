#pragma once
// The extended roof: the sloped faces of a roof already in the mesh made
// into a slab of a thickness whose free edges stand out by an overhang.
// Its parameters are an extend-roof option set under the tag "Data" after
// the object-model tags; the build's result replaces the faces it took.

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "objects/gobj/GObj.h"

class ExtendRoofObjOpt;

class ExtendRoofObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "ExtendRoofObj")

    // Faces within this angle (radians) of the ground or of upright are not
    // sloped; strips within it of upright are vertical.
    static constexpr double kAngleTol = 0.001;

    // The object over elems (not owned) with its tags.
    explicit ExtendRoofObj(Elements& elems);

    // "UV", then "Data" (an ExtendRoofObjOpt), each appended when missing.
    void AllocTags() override;
    // Both sets back to their defaults (the material's name and colour
    // stay).
    void DefaultTags() override;
    // Nothing depends on other cells.
    void Refresh() override {}
    const char* ChoiceName() const override { return "Roof"; }
    int CSysOwner() const override { return 1; }
    // The parent's frame (the ground frame without an owner).
    bool CalcObjRCSys(CSys<double>& out) override;
    // The object-model drawing, then its curves in its frame.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // The faces with their UV maps, then the surfaces, through the element
    // set; the count the set refused.
    int WriteRoof();
    void Write() override { WriteRoof(); }

    // The options, or null when the tag is missing or holds another cell.
    ExtendRoofObjOpt* DataM();

    // The slab from source's sloped faces: those whose normal makes an
    // angle strictly between kAngleTol and pi/2 - kAngleTol with ground's K
    // (an axis direction within the single-precision 1e-5). The faces taken
    // (their indices in source's polygon model) go to used; they are
    // thickened by thickness along their point normals, the strips along
    // their free edges are pushed out by extend (the sloped strips first,
    // then the vertical ones together with the sides the first push made
    // upright), and with reduce coplanar neighbours are merged. The
    // material rule of the roofs follows "Data". An overhang below 1e-10
    // pushes nothing. False, nothing built, when ground's K is no axis,
    // source has no sloped face, the thickness is below 1e-10 or the values
    // are not finite.
    bool AllocExtendRoof(DynamicArray<int>& used, GObj& source, double extend, double thickness, bool reduce,
                         const CSys<double>& ground);
};
