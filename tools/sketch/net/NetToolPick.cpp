// The chain started from a curve picked in the scene: one segment of it
// becomes the chain's points (with their weights), its knot vector kept for
// the owner to rebuild the curve exactly.

#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/snap/CSnap.h"

// Every check that can refuse the pick comes before the first change to the chain or the mode, so
// a false return leaves both as they were.
bool NetTool::FirstMousePick(BScene& scene, Tag& mode, CSnap& snap) {
    auto* ev = dynamic_cast<BEvent*>(scene.MouseEvent());
    if (IsPhased() || !ev || ev->phase != 0)
        return false;
    if (!snap.PickCurve(*ev) || !snap.SnapResult().IsCurSnap())
        return false;
    const SnapPnt* best = snap.SnapResult().Best();
    const auto* pick = best ? dynamic_cast<const CurPick<double>*>(best->Pick()) : nullptr;
    const GObjGeom* g = snap.Geom();
    const Cur* cur = pick && g ? g->curs.CurAt(pick->elem) : nullptr;
    const BaseSeg<double>* seg = cur ? cur->SegAt(pick->edge) : nullptr;
    // A single control point gives no segment to draw, so at least two are needed.
    if (!seg || seg->Count() < 2)
        return false;
    BUcs* ucs = WorkUcsM();
    if (!ucs)
        return false;
    SetIntDirt(kPhase, 1);
    // Two control points mean line mode 0, more mean curve mode 1; a segment with four control
    // points gives 1.
    if (int* v = mode.IntDirt())
        *v = seg->Count() == 2 ? 0 : 1;
    ucs->SetPAxis(-1);
    ucs->AllocAutoLw_leg(*ev, scene, SnapOptOfTree().Int(SnapOpt::kAutoCorner));
    if (BRay3<double>* r = ToolRayDirt())
        r->d = Vec3<double>(1, 0, 0);
    Vec3<double> first;
    seg->CalcCp(first, 0);
    ToolCSysOriginModif(first);
    for (int j = 0; j < seg->Count(); ++j) {
        Vec3<double> p;
        seg->CalcCp(p, j);
        RefreshNewPnt(true, *ev);
        const int i = AddPnt(p);
        // New points start with weight 1, so only a different weight has to be written.
        if (const double w = seg->Weight(j); w != 1.0)
            if (NetPnt* np = PntM(i))
                if (double* pw = DblMP(np, NetPnt::kWeight))
                    *pw = w;
    }
    // Cleared for a two-point segment too, so a knot vector from an earlier pick cannot be taken
    // for this one's.
    m_pickedKnot.ResetObj();
    if (seg->Count() != 2) {
        auto* k = new BKnot<double>;
        seg->CalcKnot(*k);
        // The holder takes over the allocated knot vector, which is filled first.
        m_pickedKnot = SObject<BKnot<double>>(k);
    }
    if (seg->closed != 0)
        SetIntDirt(kLocked, 1);
    return true;
}
