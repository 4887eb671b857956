#pragma once
// The parametric sphere: a boolean object whose parameters are its tags,
// the circle sketch tool that places it ("CirT": mode, radii and depth),
// the sides a quarter circle ("Sides") and whether the radius is shown
// ("ShowRad"). A change marks it dirty and the next refresh builds it anew
// as polygons, each face turned relative to the generator's. The sphere
// tool's build calls the generator copy directly with option values.

#include "objects/BoolObj.h"

class SphObj : public BoolObj {
    CELL_DECLARE_KEYS(BoolObj, "SphObj")
    // Built over an element set, never by name.
    static Cell* Create() { return nullptr; }

    enum : int { kTagCirT = BoolObj::kTagBool + 1, kTagSides, kTagShowRad, kTagCount };

    explicit SphObj(Elements& elems);

    // The bases' tags, then the missing ones of "CirT" (a circle tool made
    // by class key), "Sides" (4), "ShowRad" (0) in order.
    void AllocTags() override;
    // "ShowRad" and "Sides", then "CirT", "BoolOpt" and "UV" to their
    // defaults.
    void DefaultTags() override;
    // When dirty: the tool and the tags refreshed, the geometry dropped and
    // built again from the tags.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // The tool's guides (the radius with "ShowRad") and its outline.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    const char* ChoiceName() const override { return "Sphere"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    // A sphere is never flat, whatever the tool's depth type.
    bool Is2d() const override { return false; }
    // The faces with their UV maps, then the surfaces, to the object's
    // element set.
    void Write() override;
    // The tool places the frame.
    int CSysOwner() const override { return 0; }

    // From the tags once the circle tool has its first point: polygons in
    // its "Opt" "Mode", radii "Size" "RadiusA" and "RadiusB", the z
    // semi-axis its "Depth" (the depth type is not consulted), "Sides";
    // false, nothing built, before that point.
    bool AllocSph();
    // The generator's sphere with every face (with its UVs) reversed or
    // every surface flipped. True when something was built.
    bool AllocSph(int type, int mode, double R, const double* R2, double C, int sides, int sketchColor,
                  const char* uvName, st_UV_OPTIONS& uv);
    bool AllocSphPolys(int mode, double R, const double* R2, double C, int sides, const char* uvName,
                       st_UV_OPTIONS& uv);
    bool AllocSphNurbs(int mode, double R, const double* R2, double C, int sides);

    // The tag's value, 0 when it holds no integer.
    int Sides() const;
    int ShowRad() const;
};
