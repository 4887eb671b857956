// Faces of a cut set cut along the segment chords of polylines lying in
// their planes.

#include "foundation/spatial/BBtree.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Curs.h"
#include "geometry/volumes/CutEdgLeg.h"
#include "objects/gobj/GObj.h"

// Each curve's box picks candidate faces from the tree, then each segment is reduced to a straight
// chord between its end control points and tried against those candidates. A face is cut, inside
// the set itself, only if its own box meets the chord and both chord ends pass the distance test.
void GObj::CUT_Polys_PolyLines(CutEdgLeg& set, const CutEdgLeg::FaceTree& tree, const Curs& curs,
                               double tol) {
    DynamicArray<int> cands;
    for (int i = 0; i < curs.CurCount(); ++i) {
        const Cur* c = curs.CurAt(i);
        if (!c || c->SegCount() == 0)
            continue;
        // The box of the control points: a curve's cached box may be stale
        // after the freeze or a division.
        Box3<double> curBox;
        curBox.SetInverted();
        for (int j = 0; j < c->SegCount(); ++j)
            if (const BaseSeg<double>* seg = c->SegAt(j))
                for (int i = 0; i < seg->Count(); ++i) {
                    Vec3<double> p;
                    seg->CalcCp(p, i);
                    curBox.AddPntFast(p);
                }
        cands.Reset();
        tree.CalcBoxOverlap(cands, curBox, tol);
        if (cands.Count() == 0)
            continue;
        for (int j = 0; j < c->SegCount(); ++j) {
            const BaseSeg<double>* seg = c->SegAt(j);
            if (!seg || seg->Count() < 2)
                continue;
            Vec3<double> a, b;
            seg->CalcCp(a, 0);
            // Control points between the first and last are ignored, so a curved segment cuts
            // along a straight line.
            seg->CalcCp(b, seg->Count() - 1);
            Box3<double> chord;
            chord.SetInverted();
            chord.AddPntFast(a);
            chord.AddPntFast(b);
            const PNTEDGPARAMPARAM pa{-1, -1, a, -1, -1.0, -1.0};
            const PNTEDGPARAMPARAM pb{-1, -1, b, -1, -1.0, -1.0};
            for (int k = 0; k < cands.Count(); ++k) {
                const int f = cands[k];
                // The face is looked up again for each chord, since the cut below receives the set
                // as writable.
                const Pol* face = f >= 0 && f < set.pols.Count() ? set.pols[f] : nullptr;
                if (!face || !face->box.IsBoxOverlap(chord, tol))
                    continue;
                double da = 0, db = 0;
                // The negated comparisons also skip a NaN distance, and one equal to tol: with tol
                // 0.01, a distance of 0.01 makes no cut.
                if (!face->CalculatePnt2PolDist(da, db, a, b) || !(da < tol) || !(db < tol))
                    continue;
                set.cutPolygonWithEdge(f, set, -1, pa, pb, tol);
            }
        }
    }
}
