#pragma once
// The parametric arc section: a boolean object whose arc sketcher ("ArcT")
// places the centre and gives the radius, the angle and the depth, and
// whose "Data" set (an ArcsecObjOpt) gives the sides per quarter and the
// ring width. No tool of the system makes one yet: the registry names the
// class and answers null.

#include "objects/BoolObj.h"

struct st_UV_OPTIONS;

class ArcsecObj : public BoolObj {
    CELL_DECLARE_KEYS(BoolObj, "ArcsecObj")
    static Cell* Create() { return nullptr; }

    enum : int { kTagArcT = BoolObj::kTagBool + 1, kTagData, kTagCount };

    explicit ArcsecObj(Elements& elems);

    // The bases' tags, then "ArcT" (an arc sketcher) and "Data", when missing.
    void AllocTags() override;
    // The defaults of "Data", "ArcT", "BoolOpt" and "UV", in that order.
    void DefaultTags() override;
    // When dirty: the geometry dropped and built again from the tags.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // The sketcher's guides (radius dimensions when "ShowDim" is set, the
    // angle when "ShowAng" is) and its arc.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    const char* ChoiceName() const override { return "Arc"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    // While the sketcher holds a valid arc: the polygons with their UV maps,
    // then the surfaces.
    void Write() override;
    int CSysOwner() const override { return 0; }

    // The sketcher holds a valid arc (it then builds polygons of its radius
    // and angle with "Sides" and, when "Invert" is set, the width "InvRad").
    bool AllocArcsec();
    // The generator's arguments; the height is the sketcher's depth whatever
    // h says. False, nothing built, for the input the generator refuses.
    bool AllocArcsec(int type, double r, double a, double w, double h, int sides, int colour,
                     const char* uvName, st_UV_OPTIONS& uv);
    bool AllocArcsecPolys(double r, double a, double w, double h, int sides, const char* uvName,
                          st_UV_OPTIONS& uv);
    // Never aligned: extruded along h unless |h| is not above 1e-10.
    bool AllocArcsecNurbs(double r, double a, double w, double h, int unused);

private:
    const Cell* DataC() const;
};
