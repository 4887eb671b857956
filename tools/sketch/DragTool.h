#pragma once
// The drag-and-weight pick tool: a mouse-down picks the curve, polygon and
// NURBS items under the cursor from a snap object, places one handle at the
// picked place and gives it a drag direction (an axis, the tangent, the
// outward perpendicular or the normal, by the "Modify" set's "DragCtrl").
// Moves drag the handle, or with the adjust key change its value, the weight
// of a picked rational control point. The build that moves the geometry
// reads the first pick list of each kind, the handle and the value; this
// tool only picks and drags.

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "tools/framework/BTool.h"
#include "tools/framework/HndLeg.h"

class SnapLw;
template <class T>
class GeomPick;

class DragToolLeg : public BTool {
    CELL_DECLARE_KEYS(BTool, "DragToolLeg")
    // Built over a snap object, never by name.
    static Cell* Create() { return nullptr; }

    enum : int { kDragVal = 1, kDragValType, kTagCount };
    // "DragCtrl" values.
    enum : int { kPerp = 0, kTan, kOrthoX, kOrthoY, kOrthoZ };

    using Picks = Container<GeomPick<double>>;

    explicit DragToolLeg(SnapLw& snap);
    ~DragToolLeg() override;

    // "Fix", "DragVal", "DragValType"; nothing past three tags.
    void AllocTags() override;
    // "DragValType" its own defaults, then "Fix" := 0; "DragVal" is kept.
    void DefaultTags() override;
    // Empties the pick containers and deletes the handle.
    void Reset() override;
    // The fixed frame I = x, J = z, K = y at the origin; false.
    bool CalcToolRCSys(CSys<double>& out) override;
    bool IsPhased() const override { return m_hnd.Get() != nullptr; }
    // The handle when i equals id.x (id.x then advances).
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int i) const override;
    // 6: picks, places and presses the handle.
    int MouseDown(BEvent& event, BScene& scene) override;
    // 2 when a tool button was released, else 0; the tool goes idle.
    int MouseUp(BEvent& event, BScene& scene) override;
    // Drags the handle (along its line when it has one), or its value
    // (adjust key and a weight value).
    int MouseMove(BEvent& event, BScene& scene) override;

    // The handle's value text while it is being adjusted.
    void DrawHelpers(Vpt<double>& vpt, bool adjusting) const;

    // The three pick steps: each appends one pick list to its container and
    // moves ray (origin, and in "perp" and "tan" its direction) to each
    // pick it can use. Picks naming what the snap object lacks are skipped.
    void AllocCurPicks(SnapLw& snap, BRay3<double>& ray, const BEvent& event);
    void AllocPolPicks(SnapLw& snap, BRay3<double>& ray, const BEvent& event);
    void AllocNurbPicks(SnapLw& snap, BRay3<double>& ray, const BEvent& event);

    // One pick list per mouse-down since the last reset.
    const Container<Picks>& CurPicks() const { return m_curPicks; }
    const Container<Picks>& PolPicks() const { return m_polPicks; }
    const Container<Picks>& NurbPicks() const { return m_nurbPicks; }
    const HndLeg* Hnd() const { return m_hnd.Get(); }
    HndLeg* HndM() { return m_hnd.GetM(); }
    double DragVal() const;

    // "DragCtrl" of the global "Modify" set; 0 without an option tree.
    static int DragCtrl();

private:
    // "Type", "Adjust", "Range" of "DragValType" := (t, a, r).
    void SetValType(int t, int a, int r);
    void SetDragVal(double w);
    // The handle to the snapped point, kept on the drag line when it has one.
    void MoveOnLine(HndLeg& h, const BEvent& event) const;

    SSlave<SnapLw> m_snap;
    SObject<HndLeg> m_hnd;
    BRay3<double> m_line;  // the handle's drag line at the mouse-down
    Container<Picks> m_curPicks;
    Container<Picks> m_polPicks;
    Container<Picks> m_nurbPicks;
};
