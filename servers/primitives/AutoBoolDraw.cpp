/*
 * Picks which parts of a drawn tool's unfinished boolean to draw, from the two modes kept in the
 * option tree. It changes neither options nor geometry, so both modes must be settled before the
 * call. Without a tree or its "Prim" set nothing is drawn.
 */
#include "servers/primitives/AutoBool.h"

#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/volumes/CVolumes.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/framework/Viewport.h"

namespace {

// Slots without a curve are skipped.
void DrawBoolNewCurves(const Curs& curs, Viewport& vpt, int col) {
    for (int i = 0; i < curs.CurCount(); ++i)
        if (const Cur* c = curs.CurAt(i))
            vpt.DRAW_CUR(c->Seg(), c->closed != 0, e_Col(col));
}

void DrawBoolCutPoints(const VectorArray<Vec3<double>, double>& cuts, Viewport& vpt) {
    for (int i = 0; i < cuts.Count(); ++i)
        vpt.DRAW_PNT(cuts[i], e_BrushSize(3), e_Col(3));
}

}  // namespace

void DrawPrimCur_boolean_helpers(const VectorArray<Vec3<double>, double>& cuts, const Curs& curs,
                                 Viewport& vpt) {
    const Opt* tree = g_opt.Get();
    const PrimOpt* prim = tree ? tree->At<PrimOpt>(Opt::kPrim) : nullptr;
    if (!prim)
        return;
    const bool againstPolys = prim->GetTag(PrimOpt::kCurPolBoolean)->Int() != 0;
    // Adding draws only against polygons. Intersecting draws curves against polygons but points
    // against curves, and cutting draws both in either case.
    switch (RtBoolMode(prim->GetTag(PrimOpt::kCurBoolean)->Int())) {
        case e_RTBOOL_Add:
            if (againstPolys)
                DrawBoolNewCurves(curs, vpt, 2);
            break;
        case e_RTBOOL_Sub:
            DrawBoolNewCurves(curs, vpt, 3);
            break;
        case e_RTBOOL_Int:
            if (againstPolys)
                DrawBoolNewCurves(curs, vpt, 2);
            else
                DrawBoolCutPoints(cuts, vpt);
            break;
        case e_RTBOOL_Cut:
            DrawBoolNewCurves(curs, vpt, 2);
            DrawBoolCutPoints(cuts, vpt);
            break;
        default:
            break;
    }
}
