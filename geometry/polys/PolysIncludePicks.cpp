// Picked edge points inserted into copies of the picked faces and surfaces,
// written into another set; a pick on a NURBS surface's edge carries over
// to the opposite edge of its grid, and surfaces sharing an edge take each
// other's inserted points.

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/Sort.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace {

// A target point index with the pick that placed it.
struct IpItem {
    // Index in the target's points, whereas the pick still names a face or surface, and an edge,
    // of the source set.
    int pnt;
    std::unique_ptr<GeomPick<double>> pick;
};

// Carrying picks to opposite edges walks from surface to surface; on a ring
// it ends where a point already stands, and this bound holds it anyway.
constexpr int kIpMaxItemsPerSurf = 64;

// Picks that fall within tol of an existing point share its index instead of adding a second point
// there.
int IpPointAt(Points<double>& table, const Vec3<double>& p, double tol) {
    const int k = table.FindPntPos(p, tol);
    return k >= 0 ? k : table.AddPoint(p, 64);
}

}  // namespace

void Polys::IncludePicks(Polys& target, DynamicArray<int>& polIdx, DynamicArray<int>& surfIdx,
                         const Container<GeomPick<double>>& picks, double tol) {
    // One remap serves all the copies. The edge matching at the end compares point indices, so
    // neighbouring copies must name the same target points.
    Remap<double> remap(target.pnts, pnts, e_RemapMode_Leg);

    // Work items: one per pick with an edge parameter.
    std::vector<IpItem> items;
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomPick<double>* g = picks[i];
        if (!g || !g->IsEdgT())
            continue;
        Pos3 p;
        if (!CalculatePickPos(p, *g))
            continue;
        // The pick is cloned because the caller keeps its own, while the items are consumed below.
        items.push_back(
            IpItem{IpPointAt(target.pnts, p, tol), std::unique_ptr<GeomPick<double>>(g->Clone())});
    }

    // Opposite edges of NURBS surfaces, items added here visited too.
    const size_t cap = size_t(kIpMaxItemsPerSurf) * size_t(surfs.Count() + 1) + items.size();
    // The size is read again on each pass, since the body appends items that must be visited too.
    // With 3 surfaces and 5 picks the bound is 64 * 4 + 5 = 261; it is tested between items, so
    // the last one may overshoot it.
    for (size_t k = 0; k < items.size() && items.size() < cap; ++k) {
        const GeomPick<double>& g = *items[k].pick;
        const int s = g.ItemI();
        if (!g.IsESurfPick() || !g.IsSurfEdgI() || s < 0 || s >= surfs.Count() || !surfs[s] ||
            !surfs[s]->IsNSurf())
            continue;
        ESurPick<double> in, opp;
        in.Copy(g);
        Pos3 p;
        if (!surfs[s]->CalculateOppositeEdgPick(opp, in) || !CalculatePickPos(p, opp) ||
            target.pnts.FindPntPos(p, tol) >= 0)
            continue;
        // The search just above found no point here, so one is added directly. All picks incident
        // to the opposite edge share this index.
        const int pnt = target.pnts.AddPoint(p, 64);
        Container<GeomPick<double>> incid;
        CalculateEdgIncidPicks(incid, opp, false);
        for (int i = 0; i < incid.Count(); ++i) {
            items.push_back(IpItem{pnt, std::unique_ptr<GeomPick<double>>(incid.items[i])});
            // The item now owns the pick; clearing the slot keeps incid from deleting it as well.
            incid.items[i] = nullptr;
        }
    }

    // Consumed from the last: every item on the same face or surface at once.
    while (!items.empty()) {
        // The kind and index are copied out before the items are moved. The last item matches
        // itself, so each round removes at least one and the loop ends.
        const GeomPick<double>& last = *items.back().pick;
        const bool isPol = last.IsPolPick(), isSurf = last.IsESurfPick();
        const int which = last.ItemI();
        std::vector<IpItem> same;
        // Walking backwards lets an item be erased without shifting those still to be looked at.
        // It also leaves same in reverse order of items.
        for (size_t k = items.size(); k-- > 0;) {
            const GeomPick<double>& g = *items[k].pick;
            if (g.ItemI() == which && g.IsPolPick() == isPol && g.IsESurfPick() == isSurf) {
                same.push_back(std::move(items[k]));
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        if (isPol) {
            const Pol* src = which >= 0 && which < pols.Count() ? pols[which] : nullptr;
            if (!src)
                continue;
            Pol::Picks list;
            for (IpItem& it : same) {
                auto* rec = new ItemObj<int, ItemObj<int, PolPick<double>>>();
                rec->i = it.pick->EdgI();
                rec->obj.i = it.pnt;
                rec->obj.obj.Copy(*it.pick);
                list.Add(rec, static_cast<int>(same.size()));
            }
            SortCont(list.items, 0, list.Count() - 1);
            auto* copy = new Pol(target.pnts, *src);
            // Remapping must come before the insertion: the copy's corners are still source
            // indices, but the picked points are already target indices and must not be translated
            // again.
            remap.RemapPntLegacy(copy->corners);
            copy->IncludePicks(list);
            copy->SetBox();
            target.pols.Add(copy, 16);
            // Called once per added face to keep faces and UV lists paired; -1 names no source
            // face.
            target.uvMaps.AddUvPol(-1, 16);
            polIdx.Add(which, 16);
        } else if (isSurf) {
            const Surf* src = which >= 0 && which < surfs.Count() ? surfs[which] : nullptr;
            if (!src)
                continue;
            // Held by a unique_ptr so that the paths that do not hand the copy to the target free
            // it.
            std::unique_ptr<Surf> copy(src->Clone(target.pnts));
            if (!copy)
                continue;
            copy->DirtyPnt();
            // As with faces, the copy is moved to target indices before any picked point goes in.
            copy->RemapPntLegacy(remap);
            if (copy->IsFSurf()) {
                // One list per loop of the surface, filled by the loop index of each pick; picks
                // naming a loop the copy lacks are left out.
                FSurf::LoopPicks loops;
                for (int l = 0; l < copy->IhCount(); ++l)
                    loops.Add(new ObjectArray<FSurf::PickAt>(), copy->IhCount());
                for (IpItem& it : same) {
                    const int l = it.pick->Ih();
                    if (l < 0 || l >= loops.Count())
                        continue;
                    FSurf::PickAt at;
                    at.i = it.pick->EdgI();
                    at.obj.first = it.pnt;
                    at.obj.second.Copy(*it.pick);
                    loops[l]->Add(at, 4);
                }
                // Sorting compares the edge index alone, and being stable it keeps picks on one
                // edge in the order they had: edges 2, 0, 2 become 0, 2, 2 with the two on edge 2
                // unswapped.
                for (int l = 0; l < loops.Count(); ++l)
                    std::stable_sort(
                        loops[l]->data, loops[l]->data + loops[l]->count,
                        [](const FSurf::PickAt& a, const FSurf::PickAt& b) { return a.i < b.i; });
                static_cast<FSurf*>(copy.get())->IncludePicks(target.pnts, loops);
                target.surfs.Add(copy.release(), 16);
            } else if (copy->IsNSurf()) {
                Container<ItemObj<int, ESurPick<double>>> first;
                for (IpItem& it : same)
                    if (it.pick->Ih() == 0) {
                        auto* rec = new ItemObj<int, ESurPick<double>>();
                        rec->i = it.pnt;
                        rec->obj.Copy(*it.pick);
                        first.Add(rec, static_cast<int>(same.size()));
                    }
                Container<NurbsSurface<double>> pieces;
                static_cast<NSurf*>(copy.get())->IncludePicks(target.pnts, pieces, first, tol);
                // The insertion may return several pieces. Each becomes a surface of its own with
                // the attributes of the copy, which is itself not added.
                for (int k = 0; k < pieces.Count(); ++k) {
                    if (!pieces[k])
                        continue;
                    auto* e = new NSurf(target.pnts);
                    e->surf.MoveObj(pieces.items[k]);
                    pieces.items[k] = nullptr;
                    e->CopyAttributes(*copy);
                    target.surfs.Add(e, 16);
                }
            } else {
                continue;
            }
            // Recorded once per source surface, not per piece: a surface 7 that gives three pieces
            // adds a single 7, so surfIdx need not run parallel to target.surfs.
            surfIdx.Add(which, 16);
        }
    }

    // Neighbours across a shared edge take the edge with its new points.
    target.surfTopo.Reset();
    target.surfTopo.AllocPntSurfI();
    // Counts all surfaces of the target, including those it held before the call.
    const int n = target.surfs.Count();
    DynamicArray<char> done;
    done.ReAlloc(n);
    std::fill(done.begin(), done.end(), char(0));
    DynamicArray<SIEO> on;
    for (int s = 0; s < n; ++s) {
        Surf* a = target.surfs[s];
        // Marked before its edges are read, so a surface never merges into itself and hands its
        // edges only to later ones: 0 gives to 1 and 2, then 1 gives to 2.
        done[s] = 1;
        if (!a)
            continue;
        for (int l = 0; l < a->IhCount(); ++l)
            for (int e = 0; e < (*a)[l].Count(); ++e) {
                const BaseSeg<double>* seg = (*a)[l][e];
                if (!seg || seg->Count() < 1 || !a->IsEdgOuterNotSing(l, e))
                    continue;
                on.Reset();
                // The lookup goes by the two end points only, so the tests below also ask for an
                // equal count before an edge is replaced.
                target.surfTopo.TwoPntIncidNurbs(seg->PC(0).PntI(), seg->PC(seg->Count() - 1).PntI(), on);
                for (int k = 0; k < on.Count(); ++k) {
                    const SIEO& r = on[k];
                    Surf* b = r.elem >= 0 && r.elem < n ? target.surfs[r.elem] : nullptr;
                    if (!b || done[r.elem] || r.loop < 0 || r.loop >= b->IhCount() || r.edge < 0 ||
                        r.edge >= (*b)[r.loop].Count() || !(*b)[r.loop][r.edge] ||
                        (*b)[r.loop][r.edge]->Count() != seg->Count())
                        continue;
                    if (r.orient == 1) {
                        // The neighbour runs along this edge the other way. A clone is reversed
                        // because seg still belongs to surface a and serves the remaining
                        // neighbours.
                        std::unique_ptr<BaseSeg<double>> rev(seg->Clone());
                        rev->Reverse();
                        b->MergeEdg(*rev, r);
                    } else {
                        b->MergeEdg(*seg, r);
                    }
                }
            }
    }
}
