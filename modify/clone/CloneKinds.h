#pragma once
// The five clone objects the Clone To tools drive. Each holds its sketch
// tool in tag 6 and its pattern set in tag 7 ("Data"), computes the clone
// frames in its AllocClone and hands each to CloneObj::AddClone. Built only
// by the tools, never by name. Bodies: one file per kind (ArrayCloneObj.cpp,
// RadialCloneObj.cpp, LineCloneObj.cpp, PointCloneObj.cpp,
// SurfaceCloneObj.cpp).

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "modify/clone/CloneObj.h"

class AngleTool;
class ArrayTool;
class ExtrSurfTool;
class NetTool;
class VectorTool;

// What the five kinds share: the sketch tool in tag 6 (for reading and
// for change), "Data" in tag 7, their defaults, a tool placing the frame.
class CloneKindObj : public CloneObj {
public:
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    // The object's, then the sketch tool's and "Data"'s defaults.
    void DefaultTags() override;
    bool IsTool() const override { return true; }
    int CSysOwner() const override { return 0; }

protected:
    CloneKindObj(Elements& elems, BShapeLibrary* lib) : CloneObj(elems, lib) {}
    // The sketch tool (its tag named name) and "Data" appended when missing.
    void AllocKindTags(const char* name, Cell* (*tool)(), Cell* (*data)());
    // The sketch tool as a T, or null.
    template <class T>
    T* ToolAs() {
        Cell* c = ToolM();
        return c && c->IsInherited(T::kCellKey) ? static_cast<T*>(c) : nullptr;
    }
    // A count tag of set raised to 1 when it is dirty and below 1.
    static void RaiseCount(HCell& set, int i);
    // The "Rail" set's "Spacing" is 1 ("Bound").
    bool IsRailBound() const;
    // The rail curves (the rail and its flat copy) spaced with the "Rail"
    // set in the sketch tool's frame; the last clone scaled by the "Data"
    // double at scaleEndTag. Nothing without both curves or a frame.
    void PlaceOnRail(int scaleEndTag, double tol);
};

// Clones on a grid of the array sketcher's box.
class ArrayCloneObj : public CloneKindObj {
    CELL_DECLARE_KEYS(CloneObj, "ArrayCloneObj")
    static Cell* Create() { return nullptr; }

    ArrayCloneObj(Elements& elems, BShapeLibrary* lib);
    void AllocTags() override;
    // "CountZ" switches the tool between 2D and 3D; counts below 1 are 1.
    void Refresh() override;
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // The base; after the first click the sizes still 0 from the clone
    // size times the counts.
    int Mouse() override;
    void AllocClone(const GObj* scene, double tol) override;
    bool IsBoundX() const override { return IsBound(); }
    bool IsBoundY() const override { return IsBound(); }
    bool IsBoundZ() const override { return IsBound(); }

    bool IsBound() const;
    // Gaps apply: "Spacing" and "Priority" both 1.
    bool IsGap() const;
    // Counts apply: "Priority" 0 or "Spacing" 0.
    bool IsCount() const;
    ArrayTool* ArrM();
};

// Clones along an arc, helix or spiral of the angle sketcher.
class RadialCloneObj : public CloneKindObj {
    CELL_DECLARE_KEYS(CloneObj, "RadialCloneObj")
    static Cell* Create() { return nullptr; }

    RadialCloneObj(Elements& elems, BShapeLibrary* lib);
    void AllocTags() override;
    // The rail "Count" at least 1; with pivot spacing the tool's segment
    // count follows it.
    void Refresh() override;
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    void AllocClone(const GObj* scene, double tol) override;
    bool IsBoundX() const override;

    // The rail (curve 0) and its flat copy (curve 1) from the tool's
    // radius, angle and depth and "Spiral".
    void AllocRadialCurs();
    AngleTool* AngM();
};

// Clones along the chain the user draws, or a curve picked in the scene.
class LineCloneObj : public CloneKindObj {
    CELL_DECLARE_KEYS(CloneObj, "LineCloneObj")
    static Cell* Create() { return nullptr; }

    // Also binds "Data" and "Rail" to the option tree ("LineClone",
    // "CloneRail"), so the choices persist, and adds the "Line", "Cur" and
    // "Spl" buttons.
    LineCloneObj(Elements& elems, BShapeLibrary* lib);
    void AllocTags() override;
    // The rail "Count" at least 1; "Mode" sets the chain's value type.
    void Refresh() override;
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // A press first offered to the chain as a pick of a scene curve.
    int Mouse() override;
    void AllocClone(const GObj* scene, double tol) override;
    bool IsBoundX() const override;

    bool IsGap() const;
    bool IsCounts() const;
    // The rail from the chain by "Mode": polyline, curve through weighted
    // control points, or interpolating spline; closed when "Locked".
    void AllocLineCurs();
    // "ToolValType" of the chain from "Mode": (0, 1, 1) for a curve, else
    // all -1.
    void SetChainValType();
    NetTool* NetM();
};

// One clone at the vector sketcher's frame.
class PointCloneObj : public CloneKindObj {
    CELL_DECLARE_KEYS(CloneObj, "PointCloneObj")
    static Cell* Create() { return nullptr; }

    PointCloneObj(Elements& elems, BShapeLibrary* lib);
    void AllocTags() override;
    // "RotHnd" switches the tool's mode (and clears "RandRot"); random
    // values below 0 are 0.
    void Refresh() override;
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    void AllocClone(const GObj* scene, double tol) override;
    VectorTool* VecM();
};

// Clones scattered over picked surfaces, by area.
class SurfaceCloneObj : public CloneKindObj {
    CELL_DECLARE_KEYS(CloneObj, "SurfaceCloneObj")
    static Cell* Create() { return nullptr; }

    // Most polygons one picked surface is divided into for sampling.
    static constexpr int kMaxSampleDiv = 256;

    SurfaceCloneObj(Elements& elems, BShapeLibrary* lib);
    void AllocTags() override;
    // A changed pick empties the sampling cache; "Count" at least 1,
    // "RandScale" at least 0.
    void Refresh() override;
    // The parent frame: the object builds in scene coordinates, so the
    // scene collision maps nothing.
    bool CalcObjRCSys(CSys<double>& out) override;
    int CSysOwner() const override { return 2; }
    void AllocClone(const GObj* scene, double tol) override;

    // The sampling domain from the picked surfaces of scene; false when
    // nothing is picked.
    bool AllocSampling(const GObj& scene);
    // A sampling domain given directly (tests, benchmarks): the triangles
    // over pts.
    void SetSampling(const Points<double>& pts, const DynamicArray<Vec3<int>>& tris);
    void ResetSampling();
    double SampleArea() const { return m_area.Count() ? m_area.Last() : 0.0; }
    int SampleTriCount() const { return m_tris.Count(); }
    // The clone count of "CountMode" and "Count" over the area: -1 for
    // another mode; imperial units count square feet.
    static double CalcCount(int mode, int count, double area, bool imperial);
    ExtrSurfTool* PickM();

private:
    void FillAreas();

    Points<double> m_pnts;
    DynamicArray<Vec3<int>> m_tris;
    DynamicArray<double> m_area;
};
