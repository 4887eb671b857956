// Curve groups to faces with holes or to flat surfaces with holes: the
// groups' inner loops are the regions, their outlines the hole candidates.

#include "foundation/CSys.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "objects/gobj/GObj.h"

namespace {

const CurGroup* FirstGroup(const CGroups& groups) {
    for (int g = 0; g < groups.groups.Count(); ++g)
        if (groups.groups[g])
            return groups.groups[g];
    return nullptr;
}

// A lone open curve: the group is that curve alone.
bool IsOpenGroup(const CurGroup& g) {
    return g.openCurs.CurCount() > 0;
}

// Copies of src's segments into dst, their point indices raised by shift
// (src's table was appended to table at shift), positions read again.
void AddShiftedSegs(NurbsCurve<double>& dst, const NurbsCurve<double>& src, int shift,
                    const Points<double>& table) {
    // Works on clones, so src keeps its own indices. With a shift of 100, point index 3 becomes
    // 103, while a negative index refers to no table entry and stays as it is.
    for (int j = 0; j < src.SegCount(); ++j) {
        const BaseSeg<double>* s = src.SegAt(j);
        if (!s)
            continue;
        BaseSeg<double>* c = s->Clone();
        for (int i = 0; i < c->Count(); ++i)
            if (PRef<double>& r = c->PM(i); r.pnt >= 0)
                r.pnt += shift;
        // Positions are looked up through the indices, so this has to follow the shift; before it,
        // they would come from unrelated points of the table.
        c->RefreshP(table);
        dst.MoveSegBB(c, src.SegCount());
    }
    dst.closed = src.closed;
    dst.RefreshBoxRecur();
}

}  // namespace

// Inner loops become faces in out and outlines become faces in scratch, whose corner lists are
// then handed over as hole candidates. Points travel with them, since scratch goes away on return.
// If there is no group at all, out stays unchanged.
void GObj::CONVERT_Groups_Polys(Polys& out, const CGroups& groups, double freezeTol, bool removeInner,
                                const Vec3<double>& normal, double mergeTol, DynamicArray<int>* flags) {
    const CurGroup* first = FirstGroup(groups);
    if (!first)
        return;
    // The axis of the first group that is not null sets the coordinate system for the whole call;
    // the axes of later groups are not consulted.
    CSys<double> cs;
    cs.AllocRCSysInLeft(first->axis);

    // Regions go to out, hole candidates to the scratch model.
    Polys scratch(*out.elements);
    DynamicArray<int> flagsIn, flagsOut;
    DynamicArray<int>* fIn = flags ? &flagsIn : nullptr;
    DynamicArray<int>* fOut = flags ? &flagsOut : nullptr;
    for (int g = 0; g < groups.groups.Count(); ++g) {
        const CurGroup* grp = groups.groups[g];
        if (!grp)
            continue;
        // An open group yields only hole candidates, never a region, and its inlines and outline
        // are not looked at.
        if (IsOpenGroup(*grp)) {
            Curs open(grp->openCurs);
            open.FreezeCurs(freezeTol);
            CONVERT_PolyLines_Polys(scratch, open, mergeTol, fIn);
            continue;
        }
        Curs inner(grp->inlines);
        // Freezing is done on a copy, leaving the group itself unchanged, and comes before the
        // conversion because that keeps just the end points of segments.
        inner.FreezeCurs(freezeTol);
        Curs outline(grp->outline);
        outline.FreezeCurs(freezeTol);
        CONVERT_PolyLines_Polys(out, inner, mergeTol, fIn);
        CONVERT_PolyLines_Polys(scratch, outline, mergeTol, fOut);
    }

    // Taken before the append, so it is the index where the scratch points begin in out. With 100
    // points already there, scratch corner 3 becomes 103.
    const int shift = out.pnts.Count();
    out.pnts.AddPntsAsNew(scratch.pnts);
    Container<DynamicArray<int>> holes;
    for (int k = 0; k < scratch.pols.Count(); ++k) {
        const Pol* h = scratch.pols[k];
        if (!h)
            continue;
        auto* list = new DynamicArray<int>(h->corners);
        for (int c = 0; c < list->Count(); ++c)
            (*list)[c] += shift;
        holes.Add(list, scratch.pols.Count());
    }
    if (flags) {
        for (int k = 0; k < flagsIn.Count(); ++k)
            flags->Add(flagsIn[k], flagsIn.Count() + flagsOut.Count());
        for (int k = 0; k < flagsOut.Count(); ++k)
            flags->Add(flagsOut[k], flagsOut.Count());
    }

    // Every face in out counts as a region, including any that were there before the call.
    DynamicArray<int> regions;
    for (int k = 0; k < out.pols.Count(); ++k)
        if (out.pols[k])
            regions.Add(k, out.pols.Count());
    out.AddPolysHoles(regions, holes, removeInner, cs, mergeTol);

    // regions holds plain indices into out.pols, so the list is compacted only after the hole pass
    // is done with them.
    out.ShrinkNull();
    for (int k = 0; k < out.pols.Count(); ++k) {
        if (!out.pols[k])
            continue;
        // Corners are merged and repaired first, then the face is aligned to normal, and the box
        // comes last so that it fits the corners that remain.
        out.MergePolyPointsUV(k, mergeTol);
        bool degenerate = false;
        out.FixDegeneratePolyUV(k, degenerate);
        out.AlignPolygonUV(k, normal);
        if (out.pols[k])
            out.pols[k]->SetBox();
    }
}

// Loops keep their segments here instead of being frozen to polylines. Open groups add nothing,
// neither region nor hole.
void GObj::CONVERT_Groups_Nurbs(Polys& out, const CGroups& groups, bool removeInner,
                                const Vec3<double>& normal, double tol) {
    const CurGroup* first = FirstGroup(groups);
    if (!first)
        return;
    const e_PAxis axis = first->axis;
    DynamicArray<int> made;
    Container<NurbsCurve<double>> holes;
    for (int g = 0; g < groups.groups.Count(); ++g) {
        const CurGroup* grp = groups.groups[g];
        if (!grp || IsOpenGroup(*grp))
            continue;
        // The group's point table is appended once and all its inner loops use the same shift, so
        // points shared between loops stay shared.
        int shift = out.pnts.Count();
        out.pnts.AddPntsAsNew(*grp->inlines.PntStore);
        for (int i = 0; i < grp->inlines.CurCount(); ++i) {
            const Cur* loop = grp->inlines.CurAt(i);
            if (!loop || loop->SegCount() == 0)
                continue;
            auto* s = new FSurf(out.pnts);
            AddShiftedSegs(*s->AddEmptyCurM(loop->SegCount()), *loop, shift, out.pnts);
            s->sketch = loop->sketchCol;
            s->RefreshBoxRecur();
            out.surfs.Add(s, 16);
            // Only surfaces made in this call are offered as regions; those already in out are not
            // listed.
            made.Add(out.surfs.Count() - 1, 16);
        }
        // The shift is taken anew because the inner loops' points now sit in between: from 100
        // points, with 8 added for the inlines, the outline starts at 108.
        shift = out.pnts.Count();
        out.pnts.AddPntsAsNew(*grp->outline.PntStore);
        for (int i = 0; i < grp->outline.CurCount(); ++i) {
            const Cur* loop = grp->outline.CurAt(i);
            if (!loop || loop->SegCount() == 0)
                continue;
            auto* h = new NurbsCurve<double>(&out.pnts);
            AddShiftedSegs(*h, *loop, shift, out.pnts);
            // The hole candidate runs opposite to the outline it was copied from. Its segments
            // then read their positions from the table again, before the box is built from them.
            h->Reverse();
            for (int j = 0; j < h->SegCount(); ++j)
                if (BaseSeg<double>* seg = h->SegAtM(j))
                    seg->RefreshP(out.pnts);
            h->RefreshBoxRecur();
            holes.Add(h, 16);
        }
    }
    out.AddFSurfsHoles(made, holes, removeInner, axis, tol);
    // Unlike the hole pass, this goes over all surfaces of out, so ones present before the call
    // are aligned to normal as well.
    for (int k = 0; k < out.surfs.Count(); ++k) {
        Surf* s = out.surfs[k];
        if (!s)
            continue;
        s->RefreshP_leg();
        s->RefreshBoxRecur();
        s->AlignSurf(normal);
    }
}
