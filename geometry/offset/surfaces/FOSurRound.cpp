// What the rounding of edges asks a flat offset record: lines leaving an
// edge into the surface's plane, and the output edges that run along an
// edge's offset; and the output normals turned to the source's.

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/EdgRail.h"
#include "geometry/offset/surfaces/FOSur.h"

// Answers what rounding asks of a flat record and aligns the normals of its output. The left and
// right line queries share CalcREdgIsoSeg, which reads the source surface alone and so does not
// depend on any output. CalcRailSeg and AlignSurfOut go through surOut and therefore need the
// output surfaces to be built; the former also follows each piece's id through oSegs back to its
// source edge. Lines and rails are appended to the caller's lists, whose earlier content stays.
template <class T>
Interval FOSur<T>::CalcREdgIsoSeg(Container<Seg>& out, const SurfEtp& edge, bool left) const {
    const Surface<T>& src = Src();
    const int before = out.Count();
    const EdgTopo et{edge.elem, edge.loop, edge.edge};
    // An invalid edge gives start -1, while a valid edge without lines gives the old end of out
    // with count 0.
    if (!src.IsEtpValid(et))
        return Interval(-1, 0);
    const int n = src.EdgPntCount(et);
    const int m = src.EdgPntTpCount(et);
    Vec3<T> N;
    const bool hasNorm = src.CalcSurfNorm(N);
    out.ReAllocMem(before + std::max(n, 0));
    if (m > 0 && hasNorm) {
        const bool same = edge.orient == src.Orient();
        const Vec3<T> diag = src.box.max - src.box.min;
        // No two points of the box are farther apart than its diagonal, so with a unit D the line
        // reaches across the surface.
        const T L = diag.Length();
        for (int j = 0; j < m; ++j) {
            // Against the source's direction the points are read backwards: n = m = 3 gives 2, 1,
            // 0, and n = 4 with m = 3 gives 0, 2, 1. If n is less than m the remainder can be
            // negative, which is why m is added below.
            const int idx = (same ? j : n - 1 - j) % m;
            BRay3<T> ray;
            if (!src.CalcEdgIsoTan(ray, src.EdgPT(et, idx < 0 ? idx + m : idx)))
                continue;
            if (!same)
                ray.d = -ray.d;
            Vec3<T> D;
            // Swapping the operands cancels the sign change of ray.d above. With a source orient
            // of 1, an edge orient of 1 gives N x d and the other one (-d) x N, the same vector,
            // so the lines leave on the same side however the caller reads the edge.
            if (edge.orient == 1)
                D.CrossRightInPlatfNorm(N, ray.d);
            else
                D.CrossRightInPlatfNorm(ray.d, N);
            const Vec3<T> far = ray.o + D * L;
            out.Add(left ? new LineSegment<T>(ray.o, far) : new LineSegment<T>(far, ray.o), n > 0 ? n : 1);
        }
    }
    return Interval(before, out.Count() - before);
}

template <class T>
Interval FOSur<T>::CalcREdgIsoSegLeft(Container<Seg>& out, const SurfEtp& edge, const Seg& /*seg*/) const {
    return CalcREdgIsoSeg(out, edge, true);
}

template <class T>
Interval FOSur<T>::CalcREdgIsoSegRight(Container<Seg>& out, const SurfEtp& edge, const Seg& /*seg*/) const {
    return CalcREdgIsoSeg(out, edge, false);
}

// False means that no output surface stands for the edge's loop; true can still come with no rails
// added.
template <class T>
bool FOSur<T>::CalcRailSeg(Container<Seg>& out, DynamicArray<EdgRail>& rails,
                           const Container<Element<T>>& outElems, const SurfEtp& edge) const {
    const int e = this->FlatEdgI(edge);
    // The output surface standing for the edge's loop.
    int host = -1;
    // The outline's run is searched first, and within a run the last matching entry wins. An
    // unused run has count 0 and is passed over.
    for (const Interval* run : {&oloopSurIntr, &oloopHoleIntr}) {
        for (int k = 0; k < run->count; ++k) {
            const int at = run->start + k;
            if (at >= 0 && at < surOut.Count() && surOut[at].loop == edge.loop)
                host = surOut[at].elem;
        }
        if (host >= 0)
            break;
    }
    if (host < 0 || host >= outElems.Count() || outElems[host] == nullptr)
        return false;
    const Element<T>& sur = *outElems[host];
    const int first = out.Count();
    for (int k = 0; k < sur.CalcElemEdgCount(); ++k) {
        const SurfEtp se = sur.CalcElemEdgEtp(k);
        const Seg* s = sur.EdgSeg(EdgTopo{host, se.loop, se.edge});
        if (s == nullptr || s->id < 0 || s->id >= oSegs.Count() || oSegs[s->id] == nullptr)
            continue;
        const OSeg<T>& o = *oSegs[s->id];
        // Keeps the pieces that were really offset from this edge; copies belong to edges that did
        // not move.
        if (o.kind == e_OSegKind_Copy || o.base.IsNull() || o.offset.IsNull() || o.base->id != e)
            continue;
        Seg* c = s->Clone();
        if (c == nullptr)
            continue;
        out.Add(c, 4);
        EdgRail r;
        r.segI = out.Count() - 1;
        r.etp = SurfEtp{host, se.loop, se.edge, edge.orient};
        r.elemType = e_ElemType_FlatSurface;
        r.onFlat = 1;
        rails.Add(r, 4);
    }
    // Rails run along the edge as the caller reads it.
    if (out.Count() > first && Src().Orient() != edge.orient) {
        for (int a = first, b = out.Count() - 1; a < b; ++a, --b)
            std::swap(out.items[a], out.items[b]);
        for (int k = first; k < out.Count(); ++k)
            out[k]->Reverse();
    }
    return true;
}

template <class T>
void FOSur<T>::AlignSurfOut(Container<Element<T>>& out) {
    Vec3<T> N;
    // Without a source normal there is nothing to align to, and the output is left as it is.
    if (!Src().CalcSurfNorm(N))
        return;
    auto align = [&](int i) {
        auto* s = i >= 0 && i < out.Count() ? dynamic_cast<Surface<T>*>(out[i]) : nullptr;
        if (s == nullptr)
            return;
        s->AlignNorm(N, false);
        s->FixShaP_leg();
    };
    // A surface with holes has one entry of its own and one per hole, so it is aligned several
    // times and align has to bear repeating.
    for (int k = 0; k < surOut.Count(); ++k)
        align(surOut[k].elem);
    for (int k = 0; k < surOutBaseEdg.Count(); ++k)
        align(surOutBaseEdg[k]);
}

template Interval FOSur<double>::CalcREdgIsoSeg(Container<Seg>&, const SurfEtp&, bool) const;
// These are virtual overrides, so the class's vtable refers to them even if no code calls them by
// name.
template Interval FOSur<double>::CalcREdgIsoSegLeft(Container<Seg>&, const SurfEtp&, const Seg&) const;
template Interval FOSur<double>::CalcREdgIsoSegRight(Container<Seg>&, const SurfEtp&, const Seg&) const;
template bool FOSur<double>::CalcRailSeg(Container<Seg>&, DynamicArray<EdgRail>&,
                                         const Container<Element<double>>&, const SurfEtp&) const;
template void FOSur<double>::AlignSurfOut(Container<Element<double>>&);
