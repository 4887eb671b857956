#pragma once
// The parametric cylinder, cone or tube: a boolean object whose circle
// sketcher ("CirT") places and sizes the section and whose own tags choose
// the kind, the sides per quarter and the tube's offset. It builds downwards
// from its frame (the top at z = -H), faces pointing out of the solid.

#include "objects/BoolObj.h"

struct st_UV_OPTIONS;

class CylObj : public BoolObj {
    CELL_DECLARE_KEYS(BoolObj, "CylObj")
    // Built over an element set, never by name.
    static Cell* Create() { return nullptr; }

    enum : int { kTagCirT = BoolObj::kTagBool + 1, kTagPrim, kTagSides, kTagOffset, kTagShowDim, kTagCount };

    explicit CylObj(Elements& elems);

    // The bases' tags, then "CirT" (a circle sketcher), "Prim", "Sides",
    // "Offset", "ShowDim": each by count, when missing.
    void AllocTags() override;
    // "ShowDim" 0, "Offset" 0.1 m, "Sides" 4, "Prim" 0, then the defaults of
    // "CirT", "BoolOpt" and "UV".
    void DefaultTags() override;
    // When dirty: the geometry dropped and built again from the tags.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // The sketcher's guides (dimensions when "ShowDim" is set) and outline.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    const char* ChoiceName() const override { return "Cylinder"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    // The polygons with their UV maps, then the surfaces.
    void Write() override;
    // The tool places the frame.
    int CSysOwner() const override { return 0; }

    // From the tags: polygons of the sketcher's mode, radii and depth (when
    // "DepthType" is 3D) with "Prim", "Offset" and "Sides", UVs from "UV".
    bool AllocCylinder();
    // The generator's arguments (an ec_PolysType item, an ec_CylPrim item,
    // an ec_TCirMode item, ...), built with the top at z = -h; false, nothing
    // built, for the input the generator refuses.
    bool AllocCylinder(int type, int kind, int mode, double r, const double* r2, double h, double t,
                       int sides, int colour, const char* uvName, st_UV_OPTIONS& uv);
    bool AllocCylinderPolys(int kind, int mode, double r, const double* r2, double h, double t, int sides,
                            const char* uvName, st_UV_OPTIONS& uv);
    // Flat when h is exactly 0 (the face turned to -z); a cone's base turned
    // only when h < 0.
    bool AllocCylinderNurbs(int kind, int mode, double r, const double* r2, double h, double t);
};
