// Surface reduction: groups of adjacent flat surfaces become one flat
// surface each, bounded by the group's outline and holes, and straight runs
// of flat boundaries lose their inner points. Phases: groups and their
// boundary edges, boundary chains, the new surfaces, point flags, line
// reduction.

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/Box.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

namespace {

using RnEdge = IdxItem<e_FwdRev>;
using RnSeg = BaseSeg<double>;

const SIEO kRnNone{-1, -1, -1, -1};

// One reduction: the source, its tables and the per-item state.
struct RnRun {
    const Polys& src;
    const SurfTopo& topo;
    DynamicArray<int> groupOf;  // per source surface, -1 in none, -2 in a group given up
    DynamicArray<SIEO> table;   // per edge-list entry: its boundary record, elem -1 none
    DynamicArray<bool> keep;    // per point: kept by line reduction
    DynamicArray<int> members;  // every group member, group by group

    explicit RnRun(const Polys& s) : src(s), topo(s.surfTopo) {
        groupOf.ReAlloc(s.surfs.Count());
        for (int i = 0; i < groupOf.Count(); ++i)
            groupOf[i] = -1;
        table.ReAlloc(topo.EdgCount());
        for (int i = 0; i < table.Count(); ++i)
            table[i] = kRnNone;
        keep.ReAlloc(s.pnts.Count());
        for (int i = 0; i < keep.Count(); ++i)
            keep[i] = true;
    }
    const Surf* At(int s) const { return s >= 0 && s < src.surfs.Count() ? src.surfs[s] : nullptr; }
    const RnSeg* EdgeSeg(int s, int loop, int edge) const {
        const Surf* sur = At(s);
        if (!sur || loop < 0 || loop >= sur->IhCount() || !sur->IsEdgOuterNotSing(loop, edge))
            return nullptr;
        const Surf::Segs& segs = (*sur)[loop];
        return edge >= 0 && edge < segs.Count() ? segs[edge] : nullptr;
    }
};

// A surface that can lie in a group: flat (a NURBS one within flatTol), with
// a normal; n takes the normal.
bool RnIsFlat(const Surf& s, double flatTol, Vec3<double>& n) {
    if (s.IsNSurf() && !s.IsFlat(flatTol))
        return false;
    return s.CalcNorm(n) && !n.IsZero();
}

// ---- phase 1: the group grown from its seed and its boundary edges

void RnGrowGroup(RnRun& run, int group, int seed, const Vec3<double>& normal, bool grow, double angleTol,
                 double flatTol, DynamicArray<int>& boundary) {
    const Elements* elems = run.src.elements;
    const int first = run.members.Count();
    run.groupOf[seed] = group;
    run.members.Add(seed, 16);
    for (int m = first; m < run.members.Count(); ++m) {
        const int s = run.members[m];
        const Surf& sur = *run.At(s);
        for (int l = 0; l < sur.IhCount(); ++l)
            for (int e = 0; e < sur.EdgCount(l); ++e) {
                const RnSeg* seg = run.EdgeSeg(s, l, e);
                if (!seg)
                    continue;
                DynamicArray<SIEO> nb;
                run.topo.SurfEdgIncidNurbs(nb, s, l, e, false);
                bool inside = false;
                if (grow && nb.Count() == 1) {
                    const int g = nb[0].elem;
                    const Surf* gs = run.At(g);
                    Vec3<double> gn;
                    if (gs && run.groupOf[g] == group) {
                        inside = true;
                    } else if (gs && run.groupOf[g] == -1 && elems && elems->IsElemSel(gs->elemIndex) &&
                               RnIsFlat(*gs, flatTol, gn)) {
                        // A curved neighbour would not lie in the new plane.
                        const double a = gn.Angle(normal);
                        if (a >= 0 && a < angleTol) {
                            run.groupOf[g] = group;
                            run.members.Add(g, 16);
                            inside = true;
                        }
                    }
                }
                if (inside)
                    continue;
                const RnEdge f = run.topo.FindEdg(*seg);
                if (f.i < 0 || f.i >= run.table.Count())
                    continue;
                if (run.table[f.i].elem < 0)
                    boundary.Add(f.i, 16);
                run.table[f.i] = SIEO{s, l, e, int(f.t)};
            }
    }
    std::sort(boundary.begin(), boundary.end());
}

// ---- phase 2: closed chains of boundary edges, one curve each; false when
// some chain did not close (every record is cleared all the same)

bool RnChains(RnRun& run, const DynamicArray<int>& boundary, Points<double>& table,
              Container<NurbsCurve<double>>& curves) {
    const int limit = boundary.Count();
    bool all = true;
    for (int b = 0; b < boundary.Count(); ++b) {
        const int e0 = boundary[b];
        if (run.table[e0].elem < 0)
            continue;
        const RnEdge start{e0, e_FwdRev(run.table[e0].orient)};
        DynamicArray<RnEdge> chain;
        chain.Add(start, 16);
        RnEdge io = start;
        bool closed = false;
        // No chain is longer than the boundary: a walk that has not come back
        // by then never will.
        while (chain.Count() <= limit) {
            if (!run.topo.CalcNextGrEdg(io, run.table, run.groupOf))
                break;
            if (io.i == start.i) {
                closed = int(io.t) == int(start.t);
                break;
            }
            if (chain.Count() >= limit)
                break;
            chain.Add(io, 16);
        }
        if (closed) {
            auto cur = std::make_unique<NurbsCurve<double>>(&table);
            for (int k = 0; k < chain.Count() && closed; ++k) {
                RnSeg* s = run.topo.ExportEdgNSeg(chain[k]);
                if (!s)
                    closed = false;
                else
                    cur->MoveSegBB(s, chain.Count());
            }
            if (closed) {
                cur->closed = 1;
                curves.Add(cur.release(), 4);
            }
        }
        all = all && closed;
        for (int k = 0; k < chain.Count(); ++k)
            run.table[chain[k].i] = kRnNone;
    }
    return all;
}

// ---- phase 3: the group's flat surface, outline first

FSurf* RnMakeSurf(Container<NurbsCurve<double>>& curves, Points<double>& table, const Surf& seed,
                  const Vec3<double>& normal) {
    CSys<double> cs;
    if (!seed.CalcCSys(cs))
        return nullptr;
    auto* fs = new FSurf(table);
    fs->CopyAttributes(seed);
    DynamicArray<Box2<double>> boxes;
    for (int i = 0; i < curves.Count(); ++i) {
        NurbsCurve<double>* c = curves.items[i];
        curves.items[i] = nullptr;
        if (!c)
            continue;
        Box2<double> b;
        c->Box2DFit(b, cs);
        boxes.Add(b, curves.Count());
        fs->loops.Add(c, curves.Count());
    }
    const int outer = Box2<double>::FindIsland(boxes);
    if (outer > 0)
        std::swap(fs->loops.items[0], fs->loops.items[outer]);
    fs->RefreshBoxRecur();
    fs->AlignSurf(normal);
    return fs;
}

// ---- phase 4: points inside a run of one boundary lose their keep flag

void RnFlagPnts(RnRun& run) {
    auto groupOf = [&](int s) { return s >= 0 && s < run.groupOf.Count() ? run.groupOf[s] : -1; };
    for (int m = 0; m < run.members.Count(); ++m) {
        const int s = run.members[m];
        const Surf& sur = *run.At(s);
        for (int l = 0; l < sur.IhCount(); ++l)
            for (int e = 0; e < sur.EdgCount(l); ++e) {
                const RnSeg* seg = run.EdgeSeg(s, l, e);
                const int p = seg && seg->Count() > 0 ? seg->PC(0).PntI() : -1;
                if (p < 0 || p >= run.keep.Count() || p >= run.topo.pntEdgI.Count() || !run.keep[p])
                    continue;
                const DynamicArray<int>& at = *run.topo.pntEdgI[p];
                int count = 0;
                for (int k = 0; k < at.Count(); ++k) {
                    const int i = at[k];
                    if (i < 0 || i >= run.topo.EdgCount() || !run.topo.edges[i])
                        continue;
                    DynamicArray<SIEO> on;
                    run.topo.EdgPntIncidNurbs(on, *run.topo.edges[i]);
                    const int ga = on.Count() == 2 ? groupOf(on[0].elem) : -1;
                    const int gb = on.Count() == 2 ? groupOf(on[1].elem) : -1;
                    if (ga < 0 || gb < 0 || ga != gb)
                        ++count;
                }
                if (count == 2)
                    run.keep[p] = false;
            }
    }
}

// ---- phase 5: collinear runs merged at unflagged points

void RnReduceLoops(FSurf& fs, const DynamicArray<bool>& keep, double angleTol, const Vec3<double>& normal) {
    for (int l = 0; l < fs.loops.Count(); ++l)
        if (NurbsCurve<double>* c = fs.loops[l]) {
            RnSeg::ReduceLinesLeg(c->SegM(), &keep, true, angleTol);
            c->RefreshBox();
        }
    fs.RefreshBoxRecur();
    fs.AlignSurf(normal);
}

}  // namespace

void Polys::ReduceNurbs(Polys& target, DynamicArray<int>& out, const DynamicArray<int>& list,
                        const DynamicArray<bool>& /*flags*/, bool grow, bool reduceLines, double angleTol,
                        double flatTol) {
    if (list.Count() == 0 || &target == this)
        return;
    surfTopo.AllocIfMissing();
    target.ResetTopo();
    target.pnts.Copy(pnts);
    RnRun run(*this);
    const int firstNew = target.surfs.Count();

    int groups = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        const Surf* seed = run.At(s);
        Vec3<double> n;
        CSys<double> cs;
        if (!seed || run.groupOf[s] != -1 || !RnIsFlat(*seed, flatTol, n) || !seed->CalcCSys(cs))
            continue;
        const int group = groups++;
        const int first = run.members.Count();
        DynamicArray<int> boundary;
        RnGrowGroup(run, group, s, n, grow, angleTol, flatTol, boundary);
        Container<NurbsCurve<double>> curves;
        const bool whole = RnChains(run, boundary, target.pnts, curves);
        FSurf* fs = whole && curves.Count() > 0 ? RnMakeSurf(curves, target.pnts, *seed, n) : nullptr;
        if (!fs) {
            // Listed members nothing replaces would be lost, and a dropped
            // hole would be covered: the group's surfaces stay as they are.
            for (int m = first; m < run.members.Count(); ++m)
                run.groupOf[run.members[m]] = -2;
            run.members.ReAlloc(first);
            continue;
        }
        target.surfs.Add(fs, 16);
        for (int m = first; m < run.members.Count(); ++m)
            out.Add(run.members[m], 16);
    }

    RnFlagPnts(run);
    if (reduceLines)
        for (int i = firstNew; i < target.surfs.Count(); ++i)
            if (auto* fs = dynamic_cast<FSurf*>(target.surfs[i])) {
                Vec3<double> n;
                if (fs->CalcNorm(n))
                    RnReduceLoops(*fs, run.keep, angleTol, n);
            }

    // Flat surfaces outside every group whose boundary runs on through a
    // point a group dropped follow it, so no crack opens there.
    for (int s = 0; s < surfs.Count(); ++s) {
        auto* src = dynamic_cast<const FSurf*>(run.At(s));
        if (!src || run.groupOf[s] >= 0)
            continue;
        bool reducible = false;
        for (int l = 0; l < src->loops.Count() && !reducible; ++l)
            if (const NurbsCurve<double>* c = src->loops[l])
                reducible = RnSeg::CheckReduceLinesLeg(c->Seg(), &run.keep, true, angleTol);
        if (!reducible)
            continue;
        Vec3<double> n;
        const bool hasNorm = src->CalcNorm(n);
        out.Add(s, 16);
        FSurf* copy = src->Clone(target.pnts);
        for (int l = 0; l < copy->loops.Count(); ++l)
            if (NurbsCurve<double>* c = copy->loops[l]) {
                RnSeg::ReduceLinesLeg(c->SegM(), &run.keep, true, angleTol);
                c->RefreshBox();
            }
        copy->RefreshBoxRecur();
        if (hasNorm)
            copy->AlignSurf(n);
        target.surfs.Add(copy, 16);
    }
}
