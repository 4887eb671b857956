// Polygon sets: reduction by merging coplanar neighbours into one face and
// dropping corners that lie on straight runs, UV lists carried along.
// Phases: normals, groups, merged faces, points to keep, faces rebuilt.

#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/polys/Polys.h"

namespace {

// Corner k of f turns: the incoming and outgoing edge directions differ by
// more than angle. A zero edge or a point outside the table counts as a
// turn, so such corners are never dropped.
bool ReduceCornerTurns(const Pol& f, int k, double angle) {
    const Points<double>& t = *f.points;
    const int a = f.At(k - 1LL), b = f.At(k), c = f.At(k + 1LL);
    if (!t.IsPnt(a) || !t.IsPnt(b) || !t.IsPnt(c))
        return true;
    const Vec3<double> in = t.Pos(b) - t.Pos(a), out = t.Pos(c) - t.Pos(b);
    if (!(in.Length() > 0) || !(out.Length() > 0))
        return true;
    return !(in.Angle(out) <= angle);
}

// The corner positions of f whose points are kept, without a position
// whose point repeats the one kept before it (or the first, at the end).
void ReduceKeptPositions(DynamicArray<int>& out, const Pol& f, const DynamicArray<char>& keep) {
    out.ReAlloc(0);
    for (int k = 0; k < f.Count(); ++k) {
        const int p = f.corners[k];
        if (p < 0 || p >= keep.Count() || !keep[p])
            continue;
        if (out.Count() > 0 && f.corners[out[out.Count() - 1]] == p)
            continue;
        out.Add(k, f.Count());
    }
    while (out.Count() > 1 && f.corners[out[out.Count() - 1]] == f.corners[out[0]])
        out.ReAlloc(out.Count() - 1);
}

}  // namespace

void Polys::ReducePolysUV(bool removeInline, bool mergeCoplanar, double angle) {
    if (!elements)
        return;
    Polys result(*elements);
    DynamicArray<int> removed;
    ReducePolysUV(result, removed, removeInline, mergeCoplanar, angle);
    SetPolNull(removed);
    ShrinkPolNull();
    AddPolysEqualPntsUV(result);
}

void Polys::ReducePolysUV(Polys& result, DynamicArray<int>& removed, bool removeInline, bool mergeCoplanar,
                          double angle) {
    if (&result == this)
        return;
    const int nPol = pols.Count();
    // ---- normals
    if (!polTopo.IsBuilt()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    VectorArray<Pos3, double> normals;
    normals.ReAlloc(nPol);
    // By the whole winding: a reflex first corner would turn a face's
    // normal (and its rebuilt copy, aligned to it) against its outline.
    for (int i = 0; i < nPol; ++i)
        if (!pols[i] || !pols[i]->points ||
            !CalcPolWindNormFnc(*pols[i]->points, pols[i]->corners, normals[i]))
            normals[i] = Pos3();

    // ---- groups of coplanar neighbours
    DynamicArray<int> groupIds;
    groupIds.ReAlloc(nPol);
    for (int i = 0; i < nPol; ++i)
        groupIds[i] = -1;
    Container<DynamicArray<int>> groups;
    if (mergeCoplanar) {
        for (int i = 0; i < nPol; ++i)
            if (pols[i] && !(normals[i].Length() > 0)) {
                polTopo.RemovePol(i);
                uvMaps.SetPolNull(i);
                SetNullInCont(pols.items, pols.count, i);
            }
        DynamicArray<int> nbrs;
        for (int i = 0; i < nPol; ++i) {
            const Pol* f = pols[i];
            if (!f)
                continue;
            if (groupIds[i] < 0) {
                groupIds[i] = groups.Count();
                auto* g = new DynamicArray<int>();
                g->Add(i, 4);
                groups.Add(g, 16);
            }
            int cur = groupIds[i];
            for (int e = 0; e < f->Count(); ++e) {
                nbrs.ReAlloc(0);
                polTopo.PolEdgIncidPolys(PE{i, e}, nbrs);
                for (int r = 0; r < nbrs.Count(); ++r) {
                    const int q = nbrs[r];
                    if (q < 0 || q >= nPol || !pols[q] || groupIds[q] == cur)
                        continue;
                    if (f->elem >= 0 && pols[q]->elem >= 0 &&
                        elements->IsElemSel(f->elem) != elements->IsElemSel(pols[q]->elem))
                        continue;
                    if (!(normals[i].Angle(normals[q]) < angle))
                        continue;
                    if (groupIds[q] < 0) {
                        groupIds[q] = cur;
                        groups[cur]->Add(q, 16);
                        continue;
                    }
                    // The current group joins the neighbour's.
                    const int to = groupIds[q];
                    DynamicArray<int>& src = *groups[cur];
                    for (int k = 0; k < src.Count(); ++k) {
                        groupIds[src[k]] = to;
                        groups[to]->Add(src[k], 16);
                    }
                    src.ReAlloc(0);
                    if (cur == groups.Count() - 1)
                        groups.DeleteLast();
                    cur = to;
                }
            }
        }
    }

    // ---- merged faces
    result.pnts.Copy(pnts);
    result.ResetTopo();
    result.uvMaps.Unify(uvMaps, result.pols.Count());
    Maps::Values values;
    for (int m = 0; m < uvMaps.Count(); ++m) {
        auto* v = new VectorArray<Vec2<double>, double>();
        v->ReAlloc(pnts.Count());
        for (int i = 0; i < v->Count(); ++i)
            (*v)[i] = Vec2<double>();
        values.Add(v, uvMaps.Count());
    }
    const int firstNew = result.pols.Count();
    DynamicArray<char> gone;
    gone.ReAlloc(nPol);
    for (int i = 0; i < nPol; ++i)
        gone[i] = 0;
    DynamicArray<int> merged;
    for (int g = 0; g < groups.Count(); ++g) {
        if (groups[g]->Count() < 2)
            continue;
        // Only the faces the outline took in are replaced; one that met the
        // rest at a point alone stays as it was.
        if (!UnifyPolys(result, *groups[g], &groupIds, &values, normals, &merged))
            continue;
        for (int k = 0; k < merged.Count(); ++k) {
            removed.Add(merged[k], 16);
            gone[merged[k]] = 1;
        }
    }
    if (!removeInline)
        return;

    // ---- points to keep
    const int nPnt = pnts.Count();
    DynamicArray<char> keep;
    keep.ReAlloc(nPnt);
    for (int i = 0; i < nPnt; ++i)
        keep[i] = 0;
    DynamicArray<char> hostUsed;
    hostUsed.ReAlloc(elements->ElemCount());
    for (int e = 0; e < hostUsed.Count(); ++e)
        hostUsed[e] = 0;
    for (int i = 0; i < nPol; ++i)
        if (pols[i] && pols[i]->elem >= 0 && pols[i]->elem < hostUsed.Count())
            hostUsed[pols[i]->elem] = 1;
    for (int p = 0; p < nPnt; ++p) {
        const Pnt<double>& rec = pnts[p];
        const int src = rec.srcIndex;
        if (rec.state != e_PntState_Host)
            continue;
        // A host polygon outside this set still runs through the point.
        const RunSpan<const int> users = elements->pntUsers[src];
        for (int u = 0; u < users.Count() && !keep[p]; ++u) {
            const int e = users[u];
            keep[p] = e < 0 || e >= hostUsed.Count() || !hostUsed[e];
        }
    }
    auto markTurns = [&](const Pol& f) {
        for (int k = 0; k < f.Count(); ++k) {
            const int p = f.corners[k];
            if (p >= 0 && p < nPnt && !keep[p] && ReduceCornerTurns(f, k, angle))
                keep[p] = 1;
        }
    };
    for (int i = firstNew; i < result.pols.Count(); ++i)
        if (result.pols[i])
            markTurns(*result.pols[i]);
    for (int i = 0; i < nPol; ++i)
        if (pols[i] && !gone[i])
            markTurns(*pols[i]);

    // ---- faces rebuilt without the dropped points
    DynamicArray<int> kept, idx;
    for (int i = firstNew; i < result.pols.Count(); ++i) {
        Pol* f = result.pols[i];
        if (!f)
            continue;
        ReduceKeptPositions(kept, *f, keep);
        if (kept.Count() == f->Count() || kept.Count() <= 2)
            continue;
        // The sense of the whole outline, which dropping corners keeps.
        Pos3 n;
        const bool hasNorm = f->points && CalcPolWindNormFnc(*f->points, f->corners, n);
        idx.ReAlloc(kept.Count());
        for (int k = 0; k < kept.Count(); ++k)
            idx[k] = f->corners[kept[k]];
        const int e = f->elem, s = f->sketch, m = f->mat, q = f->fourth;
        f->AllocPol(idx);
        f->SetElemSketchMat(e, s, m, q);
        result.uvMaps.RepositionUVPolPnt(i, kept);
        if (hasNorm)
            result.AlignPolygonUV(i, n);
    }
    for (int i = 0; i < nPol; ++i) {
        const Pol* f = pols[i];
        if (!f || gone[i])
            continue;
        ReduceKeptPositions(kept, *f, keep);
        if (kept.Count() == f->Count() || kept.Count() <= 2)
            continue;
        idx.ReAlloc(kept.Count());
        for (int k = 0; k < kept.Count(); ++k)
            idx[k] = f->corners[kept[k]];
        if (!result.AddPol(idx, 16))
            continue;
        const int ni = result.pols.Count() - 1;
        result.pols[ni]->SetElemSketchMat(*f);
        result.uvMaps.AddUVPol_pntext(i, 16, uvMaps);
        result.uvMaps.RepositionUVPolPnt(ni, kept);
        if (normals[i].Length() > 0)
            result.AlignPolygonUV(ni, normals[i]);
        removed.Add(i, 16);
    }
}
