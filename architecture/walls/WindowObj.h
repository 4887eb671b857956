#pragma once
// The parametric window: from the window options, its size, its offset in
// the wall and the wall probe it builds, in the window's frame (X right, Y
// up, Z into the wall; the drawn rectangle at Z = 0, the wall 0 <= Z <= d),
// the glass panes, the inner frame, the outer frame, the sill and the
// outline of the opening, as curves ("Curves") or as solids of surfaces
// ("Polygons", "Nurbs"); and the drill solid the window tool subtracts from
// the wall. Its tags are the object's "UV", then "RecT" (a rectangle
// sketcher) and "Data" (a WindowObjOpt). Built anew for each build.
//
// Bodies: WindowObj.cpp (cell, tags, drawing, writing), WindowObjBuild.cpp
// (the window), WindowObjPanes.cpp (glass and inner frame, pane by pane),
// WindowObjDrill.cpp (the drill solid and the cut).

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/CSys.h"
#include "foundation/SRef.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "objects/gobj/GObj.h"

class CVolumes;
class PopupRectToolSize;
class PopupWindowOpt;
class RectTool;
class RectToolSize;
class WallDepthEdge;
class WindowObjOpt;
class WindowOpt;
class WindowShape;
namespace window_panes {
struct Plan;
}

class WindowObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "WindowObj")
    // Stored data makes none: the factory is the object model's.
    static Cell* Create() { return nullptr; }

    using Seg = BaseSeg<double>;
    using Chain = Container<Seg>;

    enum : int { kTagUV = 0, kTagRecT = 1, kTagData = 2 };
    // What CutOpening did.
    enum CutResult : int32_t {
        kCutNone = 0,     // nothing to cut: no drill, no wall, no depth
        kCutDone = 1,     // the wall replaced by the cut wall
        kCutOpen = 2,     // the boolean left the wall open: the wall kept
        kCutRefused = 3,  // the element set refused a write: nothing removed
    };

    explicit WindowObj(Elements& elems);
    ~WindowObj() override;

    void AllocTags() override;
    void DefaultTags() override;
    void Refresh() override {}
    bool IsTool() const override { return true; }
    const char* ChoiceName() const override { return "Window"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    int CSysOwner() const override { return 2; }
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // Curves, faces and surfaces through the element set.
    void Write() override { WriteAll(); }
    // The same; the count of items the set refused.
    int WriteAll();

    // The window's geometry from the options (the "Preset" set), the size,
    // the offset along Z and the probe; tol is the offsets' tolerance.
    // Without "Materials" the options' material names are cleared. Returns
    // 0; -1, nothing built, when refused (Refusal: panes too narrow for the
    // inner frame).
    int AllocWindow(PopupWindowOpt& opt, const PopupRectToolSize& size, double offset,
                    const WallDepthEdge& probe, double tol);
    // Why the last AllocWindow built nothing; "" when it built or had
    // nothing to build.
    const char* Refusal() const { return m_refusal.GetString(); }
    // The drill solid from the drill outline through the probed depth
    // (-0.1 d to 1.1 d), mitred where the tool's corner switches say, taken
    // into the world by frame and turned into faces of divisions per span.
    // False, no solid, without an outline or a depth.
    bool AllocDrillPolys(const WallDepthEdge& probe, RectTool& tool, int divisions,
                         const CSys<double>& frame);
    // The drill solid subtracted from the probed wall (volume frontVol of
    // background): the cut wall's faces written and the wall's replaced
    // faces removed once they are, and only when the cut wall closes.
    CutResult CutOpening(CVolumes& background, const WallDepthEdge& probe, double tol);
    // The same for any drill solid and wall volume (the library windows and
    // doors cut theirs so): the replacement written first, then the
    // replaced faces removed, only when the cut wall closes.
    static CutResult CutDrill(Elements& es, CVolumes& background, int frontVol, const Polys& drill,
                              double tol);

    // The window's curves and faces taken from frame (the window's) into
    // the world, facing outwards there.
    void TransfToWorld(const CSys<double>& frame);
    // Every surface turned into faces of divisions per span, the surfaces
    // dropped.
    void SurfacesToPolygons(int divisions);
    // Every curve, face and surface takes the sketch colour.
    void SetSketchColor(int colour);

    // Every point of the geometry and of the drill outline is finite.
    bool IsFiniteGeom() const;

    const Chain& DrillOutline() const { return m_drillOutline; }
    const Polys* DrillPolys() const { return m_drill.Get(); }
    Polys* DrillPolysM() { return m_drill.GetM(); }

private:
    void AllocSurfaces(WindowOpt& w, const WindowShape& shape, const window_panes::Plan& plan,
                       const Chain& outer, const Container<Chain>& glass, double offset,
                       const WallDepthEdge& probe);
    void AllocOuterFrame(const WindowOpt& w, const WindowShape& shape, const Chain& outer, double z,
                         double height, int mat);
    void AllocCurves(const WindowOpt& w, const WindowShape& shape, const Chain& outer,
                     const Container<Chain>& glass, const WallDepthEdge& probe);
    void AllocDrillOutline(const WindowOpt& w, const WindowShape& shape, const Chain& outer);
    // One solid of the loops (outline first) from z, height thick, with the
    // material; one face for height 0.
    void Extrude(const Container<Chain>& loops, double z, double height, int mat);
    // The glass of every pane and the inner frame, one closed solid of a
    // ring a pane round its opening (WindowObjPanes.cpp); plan says which
    // panes are made as faces straight away, glass the other panes'
    // openings, T the window's thickness about off.
    void AllocPanes(const WindowOpt& w, const WindowShape& shape, const window_panes::Plan& plan,
                    const Container<Chain>& glass, double off, double T, int glassMat, int frameMat);
    // A curve of copies of chain's segments.
    void AddCurve(const Chain& chain, bool closed);

    Chain m_drillOutline;
    SObject<Polys> m_drill;
    DynamicString<char> m_refusal;
};
