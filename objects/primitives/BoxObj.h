#pragma once
// The parametric box: a boolean object whose parameters are its tags, the
// rectangle sketch tool that places it ("RecT", its depth the height), the
// rectangle's size ("Size", which the tool's own "Size" forwards to) and
// the box options ("Data": box or pyramid). A change marks it dirty and
// the next refresh builds it anew as polygons, the solid below its base
// (the top at -depth). The box tool's build calls the generator copy
// directly with option values.

#include "objects/BoolObj.h"

class BoxObjOpt;
class PopupRectToolSize;

class BoxObj : public BoolObj {
    CELL_DECLARE_KEYS(BoolObj, "BoxObj")
    // Built over an element set, never by name.
    static Cell* Create() { return nullptr; }

    enum : int { kTagRecT = BoolObj::kTagBool + 1, kTagSize, kTagData, kTagCount };

    explicit BoxObj(Elements& elems);

    // The bases' tags, then the missing ones of "RecT" (a rectangle tool
    // made by class key), "Size", "Data" in order; the tool's "Size" is
    // bound to the object's.
    void AllocTags() override;
    // "Data", "Size", "RecT", then "BoolOpt" and "UV" to their defaults.
    void DefaultTags() override;
    // When dirty: the tool and the tags refreshed, the geometry dropped and
    // built again from the tags.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // The tool's guides (dimensions with "ShowDim") and its outline.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    const char* ChoiceName() const override { return "Box"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    // The faces with their UV maps, then the surfaces, to the object's
    // element set.
    void Write() override;
    // The tool places the frame.
    int CSysOwner() const override { return 0; }

    // From the tags: polygons of the kind in "Data", X and Y from "Size",
    // the height the tool's "Depth" when its "DepthType" is 1 ("3D"), else
    // 0; false for a library kind, which builds nothing.
    bool AllocBox();
    // The generator's box with its top at -Z: sides |X| or |Y| up to 1e-10
    // (or not finite) build nothing. True when something was built.
    bool AllocBox(int type, int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                  st_UV_OPTIONS& uv);
    bool AllocBoxPolys(int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                       st_UV_OPTIONS& uv);
    bool AllocBoxNurbs(int kind, double X, double Y, double Z, int sketchColor);

    PopupRectToolSize* SizeM();
    BoxObjOpt* DataM();
};
