// The floor's outline search: the outline loops of the background's faces
// and curves lying in its lowest or highest plane along the ground axis.

#include "architecture/walls/FloorObj.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Curs.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "objects/gobj/GObjGeom.h"

Box3<double> FloorObj::CalcFloorCurs(GObj& out, const GObj& background, int mode, const CSys<double>& cs,
                                     double tol) {
    Box3<double> none;
    const e_PAxis view = cs.K.CalcPAxis(tol);
    const GObjGeom* bg = background.Geom();
    GObjGeom* o = out.GeomM();
    if (int(view) < 0 || int(view) > 5 || !bg || !o)
        return none;
    const int c = int(view) % 3;
    Box3<double> pb, cb;
    bg->polys.CalcBox(pb);
    bg->curs.CalcBox(cb);
    if (IsBoxEmpty(pb) && IsBoxEmpty(cb))
        return none;
    Box3<double> box;
    if (!IsBoxEmpty(pb))
        box += pb;
    if (!IsBoxEmpty(cb))
        box += cb;
    // The cutting level: the top along K for a ceiling, the bottom for a
    // floor (K along a negative axis turns them).
    const bool top = (int(view) <= 2) == (mode == 1);
    CSys<double> plane = cs;
    plane.O[c] = top ? box.max[c] : box.min[c];

    // The plane's faces become curves beside its curves; all are cut where
    // they cross and divided there.
    o->polys.Reset();
    bg->polys.ExportSurfOnCS(o->polys, plane, tol);
    Curs scratch;
    bg->curs.ExportCursOnCS(scratch, plane, tol);
    CONVERT_Polys_Curs(scratch, o->polys);
    o->polys.Reset();
    Container<Index> cuts;
    scratch.CutCurs(cuts, tol, view);
    o->curs.CurList.Reset();
    o->curs.OwnPnts.Reset();
    o->curs.PntStore = &o->curs.OwnPnts;
    scratch.DivideCutCurs(o->curs, false, f_CutCurFlag_NewCur, tol);
    // Ends the division left apart share points, so the walk sees where
    // pieces meet.
    o->curs.Join(tol);

    // One curve per piece in a model on the same points; its region loops
    // seen along K.
    Nurbs<double> model;
    for (int i = 0; i < o->curs.PntStore->Count(); ++i)
        model.pnts.AddPoint((*o->curs.PntStore)[i], o->curs.PntStore->Count());
    for (int j = 0; j < o->curs.CurCount(); ++j) {
        const Cur* cur = o->curs.CurAt(j);
        for (int k = 0; cur && k < cur->SegCount(); ++k) {
            auto* e = new NurbsCurve<double>(model.pnts, cur->SegAt(k)->Clone(), false);
            e->elemIndex = model.elems.Count();
            model.elems.Add(e, 64);
        }
    }
    o->curs.CurList.Reset();
    model.AllocPntTopo();
    Loops<double> loops(new NurbsSrcObj<double, EdgTopo>(model, nullptr), e_LoopsMode_RemoveScratch, &plane);

    // The outline loops (clockwise: the unbounded side on their left), in
    // order, edge by edge as they are walked.
    for (int i = 0; i < loops.LoopCount(); ++i) {
        const Loop<double>* l = loops.LoopAt(i);
        if (!l || l->IsOpen() || l->Orientation() != 0)
            continue;
        for (int k = 0; k < l->Count(); ++k) {
            const LoopBranch<double>& b = *l->Branch(k);
            const Element<double>* el = model.ElemAt(b.edge.elem);
            const auto* ec = dynamic_cast<const NurbsCurve<double>*>(el);
            const BaseSeg<double>* seg = ec ? ec->SegAt(b.edge.edge) : nullptr;
            if (!seg)
                continue;
            BaseSeg<double>* copy = seg->Clone();
            if (b.reversed)
                copy->Reverse();
            copy->id = -1;
            o->curs.CurList.Add(new Cur(o->curs.OwnPnts, copy, -1), 64);
        }
    }
    return box;
}
