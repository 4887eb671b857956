/*
 * Widens a pick at the cursor to what belongs with it: all segments of a curve, a chain of edges,
 * connected surfaces or a strip of four-sided patches. PickGeomAll first probes with PickGeom,
 * which overwrites the shared snap result, and then handles the mask's bits in a fixed order,
 * often returning as soon as one has been served. If the probes find nothing, it takes all the
 * geometry of the kinds asked for. EdgeChain does the edge walk and marks the topological edges it
 * has taken, so the walk cannot run in circles.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"
#include "view/ESurPick.h"

namespace {

// The -1 and kSnapNoT leave the point and the parameter open, so the pick stands for the edge as a
// whole.
ESurPick<double>* EdgePick(int surf, int loop, int edge) {
    return new ESurPick<double>(surf, loop, edge, -1, kSnapNoT);
}

// Walks an edge chain over the surface topology from the picked edge, both
// ways, adding an edge pick for every topological edge it takes.
class EdgeChain {
public:
    // Keeps references only, so all three arguments must outlive the chain. marks needs one
    // cleared entry per topological edge; its size also limits the steps in Follow.
    EdgeChain(const Polys& ps, DynamicArray<bool>& marks, Container<GeomPick<double>>& out)
        : m_ps(ps), m_topo(ps.surfTopo), m_marks(marks), m_out(out) {}

    // False when the pick's edge was walked already.
    bool Walk(const GeomPick<double>& pick) {
        // The surface index must be in range, which the caller tests beforehand.
        const Surf* s = m_ps.surfs[pick.ItemI()];
        const BaseSeg<double>* seg = s ? (*s)[pick.Ih()][pick.EdgI()] : nullptr;
        if (!seg)
            return false;
        const IdxItem<e_FwdRev> id = m_topo.FindEdg(*seg);
        // An edge that the topology does not know can be neither marked nor followed, so it is
        // added on its own.
        if (id.i < 0 || id.i >= m_marks.Count()) {
            m_out.Add(pick.Clone(), 8);
            return true;
        }
        if (m_marks[id.i])
            return false;
        m_marks[id.i] = true;
        m_out.Add(pick.Clone(), 8);
        m_open = m_topo.IsOpenEdg(*seg);
        // No angle between two vectors reaches two pi, so an open edge goes on round any corner.
        // Other edges must turn by less than 45 degrees: a bend of 30 goes on, a bend of 60 ends
        // the chain.
        m_limit = m_open ? 2 * std::numbers::pi : std::numbers::pi / 4;
        Vec3<double> t;
        seg->CalcTan(t, seg->EndT());
        Follow(seg->Pnt(seg->Count() - 1), t, id.i);
        seg->CalcTan(t, seg->StartT());
        // The tangent is reversed, because from the start point the walk leaves the edge
        // backwards.
        Follow(seg->Pnt(0), -t, id.i);
        return true;
    }

private:
    void Follow(int pnt, Vec3<double> tan, int edge) {
        // Each step marks an edge that was free before, so there cannot be more steps than edges.
        for (int guard = 0; guard < m_marks.Count(); ++guard) {
            DynamicArray<IdxItem<e_FwdRev>> next;
            if (!m_topo.PntIncidEdg(next, pnt, edge))
                return;
            // One marked neighbour ends the walk, even if others are still free: the chain has
            // closed or has met a part already walked.
            for (int k = 0; k < next.Count(); ++k)
                if (next[k].i >= 0 && next[k].i < m_marks.Count() && m_marks[next[k].i])
                    return;
            int best = -1;
            double bestAng = 0;
            std::unique_ptr<BaseSeg<double>> bestSeg;
            for (int k = 0; k < next.Count(); ++k) {
                // The exported segment is owned here and freed at the end of the pass, unless it
                // becomes the best one. Only edges as open or closed as the picked one are
                // considered, so a chain does not change from a border to the inside.
                std::unique_ptr<BaseSeg<double>> s(m_topo.ExportEdgNSeg(next[k]));
                if (!s || m_topo.IsOpenEdg(*s) != m_open)
                    continue;
                Vec3<double> u;
                s->CalcTan(u, s->StartT());
                // Measured between the direction of arrival and the candidate's start: 0 means
                // straight on, and the smallest angle wins.
                const double ang = tan.Angle(u);
                if (ang < m_limit && (best < 0 || ang < bestAng)) {
                    best = k;
                    bestAng = ang;
                    bestSeg = std::move(s);
                }
            }
            if (best < 0)
                return;
            edge = next[best].i;
            m_marks[edge] = true;
            DynamicArray<SIEO> on;
            m_topo.EdgPntIncidNurbs(on, *bestSeg);
            // Several patches can share the edge, but only the first one gives a pick, so the edge
            // is not added twice.
            if (on.Count() > 0)
                m_out.Add(EdgePick(on[0].elem, on[0].loop, on[0].edge), 8);
            // The end of the edge just taken becomes the next point, and its end tangent the new
            // direction of arrival.
            pnt = bestSeg->Pnt(bestSeg->Count() - 1);
            bestSeg->CalcTan(tan, bestSeg->EndT());
        }
    }

    const Polys& m_ps;
    const SurfTopo& m_topo;
    DynamicArray<bool>& m_marks;
    Container<GeomPick<double>>& m_out;
    // Walk sets this and m_limit from the picked edge before it calls Follow, which uses them in
    // both directions.
    bool m_open = false;
    double m_limit = 0;
};

}  // namespace

bool CSnap::PickGeomAll(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev) {
    const uint32_t m = static_cast<uint32_t>(mask);
    const Curs* cs = CursM();
    Polys* ps = PolysM();
    if (!cs || !ps || !dynamic_cast<const BEvent*>(&ev))
        return false;
    Container<GeomPick<double>> a, b;
    // The probes use fixed masks, not the caller's: 0x80 looks for curves, 0x420 for surface edges
    // and faces.
    if (m & (0x1000u | 0x4000u))
        PickGeom(a, f_SnapMask(0x80), ev);
    if (m & (0x400u | 0x20u))
        PickGeom(b, f_SnapMask(0x420), ev);
    const bool nothing = a.IsEmpty() && b.IsEmpty();
    if (m & (0x1000u | 0x4000u)) {
        auto addSegs = [&](int ci) {
            const Cur* c = cs->CurAt(ci);
            for (int s = 0; c && s < c->SegCount(); ++s) {
                const BaseSeg<double>* seg = c->SegAt(s);
                if (!seg)
                    continue;
                // Here a segment gives two picks, its first and last control points: 0 and 3 for
                // one with 4 points. Otherwise one pick with -1 stands for the whole segment. If
                // both bits are set, 0x4000 wins.
                if (m & 0x4000u) {
                    picks.Add(new CurPick<double>(ci, s, 0, kSnapNoT), 8);
                    picks.Add(new CurPick<double>(ci, s, seg->Count() - 1, kSnapNoT), 8);
                } else {
                    picks.Add(new CurPick<double>(ci, s, -1, kSnapNoT), 8);
                }
            }
        };
        if (!a.IsEmpty()) {
            // Keeps a curve that was hit at several segments from being expanded more than once.
            DynamicArray<int> done;
            for (int k = 0; k < a.Count(); ++k)
                if (a[k]->IsCurPick() && done.AddUnique(a[k]->ItemI(), 4))
                    addSegs(a[k]->ItemI());
            // A curve hit ends the call here, so the surface bits below are served only when the
            // curve probe came back empty.
            return !picks.IsEmpty();
        }
        if (nothing)
            for (int ci = 0; ci < cs->CurCount(); ++ci)
                addSegs(ci);
    }
    // Adds every curve as a whole, near the cursor or not; the -1 for the segment marks the whole
    // curve.
    if (m & 0x80u)
        for (int ci = 0; ci < cs->CurCount(); ++ci)
            picks.Add(new CurPick<double>(ci, -1, -1, kSnapNoT), 8);
    SurfTopo& topo = ps->surfTopo;
    // Must come before the marks are sized, since their number is the topology's edge count.
    topo.AllocIfMissing();
    if (m & 0x400u) {
        DynamicArray<bool> marks;
        marks.ReAlloc(topo.EdgCount());
        for (int k = 0; k < marks.Count(); ++k)
            marks[k] = false;
        if (nothing) {
            for (int s = 0; s < ps->surfs.Count(); ++s) {
                const Surf* sf = ps->surfs[s];
                for (int l = 0; sf && l < sf->IhCount(); ++l)
                    for (int e = 0; e < sf->EdgCount(l); ++e) {
                        if (!sf->IsEdgOuterNotSing(l, e) || !(*sf)[l][e])
                            continue;
                        const IdxItem<e_FwdRev> id = topo.FindEdg(*(*sf)[l][e]);
                        // An edge shared by two patches is added once, for the first patch met. An
                        // edge that the topology does not know has no mark and is added for each
                        // patch.
                        if (id.i >= 0 && id.i < marks.Count()) {
                            if (marks[id.i])
                                continue;
                            marks[id.i] = true;
                        }
                        picks.Add(EdgePick(s, l, e), 8);
                    }
            }
        } else {
            EdgeChain chain(*ps, marks, picks);
            for (int k = 0; k < b.Count(); ++k) {
                const GeomPick<double>& p = *b[k];
                if (!p.IsESurfPick() || p.ItemI() < 0 || p.ItemI() >= ps->surfs.Count() ||
                    !ps->surfs[p.ItemI()])
                    continue;
                if (p.IsSurfEdgI()) {
                    // The first edge that can be walked ends the call. If Walk returns false, the
                    // next pick is tried.
                    if (chain.Walk(p))
                        return !picks.IsEmpty();
                    continue;
                }
                // A pick on the face rather than an edge adds the outer edges of that surface, and
                // the search goes on.
                const Surf& sf = *ps->surfs[p.ItemI()];
                for (int l = 0; l < sf.IhCount(); ++l)
                    for (int e = 0; e < sf.EdgCount(l); ++e)
                        if (sf.IsEdgOuterNotSing(l, e))
                            picks.Add(EdgePick(p.ItemI(), l, e), 8);
            }
        }
    }
    if (m & 0x20u) {
        auto whole = [&](int s) { picks.Add(new ESurPick<double>(s, -1, -1, -1, kSnapNoT), 8); };
        if (nothing) {
            for (int s = 0; s < ps->surfs.Count(); ++s)
                if (ps->surfs[s])
                    whole(s);
        } else {
            for (int k = 0; k < b.Count(); ++k) {
                const GeomPick<double>& p = *b[k];
                if (!p.IsESurfPick() || p.ItemI() < 0 || p.ItemI() >= ps->surfs.Count())
                    continue;
                if (!p.IsSurfEdgI()) {
                    // All surfaces in the probe serve as seeds, including those picked by an edge,
                    // and the topology gives the surfaces connected to them.
                    DynamicArray<int> seeds, all;
                    for (int j = 0; j < b.Count(); ++j)
                        if (b[j]->IsESurfPick() && b[j]->ItemI() >= 0)
                            seeds.AddUnique(b[j]->ItemI(), 4);
                    topo.SurfConnectNurbs(all, seeds);
                    for (int j = 0; j < all.Count(); ++j)
                        whole(all[j]);
                    return !picks.IsEmpty();
                }
                // A strip of four-sided patches across the opposite edges.
                DynamicArray<int> strip;
                int s = p.ItemI(), l = p.Ih(), e = p.EdgI();
                // AddUnique fails when the strip comes back to a patch it already holds, so a
                // closed band ends where it began.
                while (s >= 0 && s < ps->surfs.Count() && ps->surfs[s] && strip.AddUnique(s, 8)) {
                    whole(s);
                    const Surf& sf = *ps->surfs[s];
                    // The patch itself has been added by now; without four edges it has no
                    // opposite edge, so the strip stops on it.
                    if (l < 0 || l >= sf.IhCount() || sf.EdgCount(l) != 4)
                        break;
                    DynamicArray<SIEO> across;
                    // With four edges the opposite one is two further on: edge 1 leads to 3, and
                    // edge 3 to (3 + 2) % 4 = 1.
                    topo.SurfEdgIncidNurbs(across, s, l, (e + 2) % 4, false);
                    // None means a border, and several leave no single way on; either ends the
                    // strip.
                    if (across.Count() != 1)
                        break;
                    // e becomes the new patch's edge on the shared border, so the next pass leaves
                    // by the side across from it.
                    s = across[0].elem;
                    l = across[0].loop;
                    e = across[0].edge;
                }
            }
        }
    }
    return !picks.IsEmpty();
}
