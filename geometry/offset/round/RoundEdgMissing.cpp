// Fillers that pair up the rails of an edge round between two NURBS
// polygons (see RoundEdg.h).

#include <algorithm>
#include <memory>

#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"

namespace {

// The index of the cut that q's offset made on the edge's cut record,
// counted in the edge's direction; -1 when q made none.
int RoundMissCutI(const ShaEdgLeg& leg, const SPnt* q, int start, int end) {
    if (q == nullptr)
        return -1;
    return leg.FindOrientedCutI(OPolSrcObj(q), start, end);
}

bool RoundMissIsNurbs(const SPnt* p) {
    const SPol* pol = p != nullptr ? p->pol.Get() : nullptr;
    return pol != nullptr && dynamic_cast<const ONurb*>(pol->opol.Get()) != nullptr;
}

// n pieces for rail at its start (or end), each collapsed at the rail's
// first (last) point with the shape of the opposite rail's piece at the same
// place, and as many clones of the rail's end spot as that piece has spots.
// False, nothing changed, when the opposite rail has no piece there.
bool RoundMissFill(Container<BaseSeg<double>>& rail, RoundEdg::Spots& spots,
                   const Container<BaseSeg<double>>& other, const RoundEdg::Spots& otherSpots, int n,
                   bool atStart) {
    const int have = rail.Count();
    // At the start the opposite rail's first n pieces give the shapes; at the
    // end those past the rail's own (start fillers already inserted).
    if (n < 1 || have < 1 || spots.Count() != have || other.Count() < (atStart ? n : have + n) ||
        otherSpots.Count() != other.Count())
        return false;
    const BaseSeg<double>& endSeg = *rail[atStart ? 0 : have - 1];
    const Container<EdgSpot<double>>& endList = *spots[atStart ? 0 : have - 1];
    if (endSeg.Count() < 1 || endList.Count() < 1)
        return false;
    const PRef<double>& at = endSeg.PC(atStart ? 0 : endSeg.Count() - 1);
    const EdgSpot<double>& spot = *endList[atStart ? 0 : endList.Count() - 1];
    Container<BaseSeg<double>> segs;
    RoundEdg::Spots lists;
    for (int k = 0; k < n; ++k) {
        const int o = atStart ? k : have + k;
        const BaseSeg<double>* shape = other[o];
        const Container<EdgSpot<double>>* shapeSpots = otherSpots[o];
        if (shape == nullptr || shapeSpots == nullptr || shapeSpots->Count() < 1)
            return false;
        BaseSeg<double>* s = shape->CloneSingular(at);
        if (s == nullptr)
            return false;
        segs.Add(s, n);
        auto list = std::make_unique<Container<EdgSpot<double>>>();
        for (int i = 0; i < shapeSpots->Count(); ++i)
            list->Add(spot.Clone(), shapeSpots->Count());
        lists.Add(list.release(), n);
    }
    InsertCont(rail, segs, atStart ? 0 : have);
    InsertCont(spots, lists, atStart ? 0 : have);
    return true;
}

}  // namespace

void RoundEdg::AllocMissingRail(Points<double>& /*target*/) {
    const SPnt* a = edge->pntS.Get();
    const SPnt* b = edge->pntE.Get();
    const ShaEdgLeg* leg = edge->leg.Get();
    if (railA.Count() == 0 || railB.Count() == 0 || leg == nullptr || !RoundMissIsNurbs(a) ||
        !RoundMissIsNurbs(b))
        return;
    const SPol& pa = *a->pol;
    const SPol& pb = *b->pol;
    const int s = a->MeshPnt(), e = b->MeshPnt();
    const int n = leg->cuts.Count();
    // Near the start the cuts of A's point before the edge and of B's point
    // after it; near the end A's point after and B's point before. A missing
    // cut sits before the first cut at the start and past the last at the
    // end.
    auto at = [&](const SPnt* q, int missing) {
        const int i = RoundMissCutI(*leg, q, s, e);
        return i < 0 ? missing : i;
    };
    const int startA = at(pa.PrevSPnt(a->pos, true), -1);
    const int startB = at(pb.NextSPnt(b->pos, true), -1);
    const int endA = at(pa.NextSPnt(a->pos, true), n);
    const int endB = at(pb.PrevSPnt(b->pos, true), n);
    // The rail that starts further along, or ends earlier, has fewer pieces
    // there; each cut between the two is one more piece on the other side.
    // Both ends may need fillers on different sides (one rail starts later,
    // the other ends earlier): the counts must agree once all are in, and
    // the start fillers go in first so that the end ones find their shapes.
    const int fillA0 = std::max(0, startA - startB), fillB0 = std::max(0, startB - startA);
    const int fillA1 = std::max(0, endB - endA), fillB1 = std::max(0, endA - endB);
    if (railA.Count() + fillA0 + fillA1 != railB.Count() + fillB0 + fillB1)
        return;
    if (fillA0 > 0)
        RoundMissFill(railA, spotsA, railB, spotsB, fillA0, true);
    if (fillB0 > 0)
        RoundMissFill(railB, spotsB, railA, spotsA, fillB0, true);
    if (fillA1 > 0)
        RoundMissFill(railA, spotsA, railB, spotsB, fillA1, false);
    if (fillB1 > 0)
        RoundMissFill(railB, spotsB, railA, spotsA, fillB1, false);
}
