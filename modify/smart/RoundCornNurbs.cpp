/*
 * Replaces the elements of a source model that have picked corners by copies with those corners
 * rounded. Alloc sorts the picks, builds one RoundLoop for each run of picks on one element loop,
 * and turns each RoundLoop into a curve. A curve element is replaced by that curve at once, while
 * a flat face gathers its loops in faceLoops until its last picked loop is reached and then
 * becomes one FlatSurface. The round loops share corns and segs, so these are filled before any
 * curve is calculated and must outlive rloops.
 */
#include "modify/smart/RoundCornNurbs.h"

#include <memory>

#include "foundation/Sort.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "modify/smart/SmartVault.h"
#include "options/drawing/OffsetOpt.h"

namespace {

// Depends on the order of the element type enum: the flat face types must stay together between
// these two.
bool IsFlatFace(int type) {
    return type >= e_ElemType_Triangle && type <= e_ElemType_FlatSurface;
}

// A loop of a face as a chain of copies of its edges, on new points.
void FaceLoopChain(Container<BaseSeg<double>>& chain, const Element<double>& el, int loop) {
    for (int k = 0; k < el.EdgCount(loop); ++k)
        if (BaseSeg<double>* s = el.CalcEtpSeg(EdgTopo{el.elemIndex, loop, k})) {
            s->DirtyPnt();
            chain.Add(s, el.EdgCount(loop));
        }
}

// A rounded loop's segments moved into a chain.
void CurveChain(Container<BaseSeg<double>>& chain, const BaseCurve<double>& cur) {
    for (int k = 0; k < cur.SegCount(); ++k)
        if (const BaseSeg<double>* s = cur.SegAt(k))
            chain.Add(s->Clone(), cur.SegCount());
}

}  // namespace

RoundCornNurbs::~RoundCornNurbs() {
    // The loops and corners name the segments.
    rloops.Reset();
    corns.Reset();
    segs.Reset();
}

const RCornOpt* RoundCornNurbs::Opt() const {
    return static_cast<const RCornOpt*>(m_opt.Get());
}

SSlave<Cell> RoundCornNurbs::ProcessObj(const Cell& message) {
    if (message.IsInherited(Pt0ParamSel<double>::kCellKey)) {
        sel.Copy(message);
        return SSlave<Cell>();
    }
    if (message.IsInherited(RCornOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<double>::ProcessObj(message);
}

// Rewrites sel itself, so a pick dropped for one source stays dropped when Alloc later runs on
// another.
void RoundCornNurbs::DropForeignPicks(const Nurbs<double>& src) {
    DynamicArray<PtParam<double>> kept;
    for (int i = 0; i < sel.pts.Count(); ++i) {
        const PntTopo& p = sel.pts[i].pt;
        const Element<double>* el = src.ElemAt(p.elem);
        if (el && p.loop >= 0 && p.loop < el->IhCount() && p.edge >= 0 && p.edge < el->EdgCount(p.loop))
            kept.Add(sel.pts[i], sel.pts.Count());
    }
    // Alloc needs this order: picks of one loop must be neighbours to form a single run, and the
    // loops of a face must ascend. The last index is inclusive, and the count test keeps kept[0]
    // from being read on an empty list.
    if (kept.Count() > 1)
        SortArray(&kept[0], 0, kept.Count() - 1);
    sel.pts = kept;
}

void RoundCornNurbs::Alloc() {
    elems.Reset();
    delSrcElems.Reset();
    roundEdges.Reset();
    rloops.Reset();
    corns.Reset();
    segs.Reset();
    const Nurbs<double>* src = SrcNurbs();
    const RCornOpt* o = Opt();
    const RoundOpt* round = o ? o->At<RoundOpt>(RCornOpt::kRound) : nullptr;
    if (!src || !round)
        return;
    DropForeignPicks(*src);

    // 1-2. A round loop per run of one element loop, its corners cut.
    Interval run;
    // Picks on element 2 in loops 0, 0 and 1 give the runs (start 0, count 2) and (start 2, count
    // 1); first then moves from 0 to 2 to 3.
    for (int first = 0; sel.CalcElemIhIntr(run, first); first = run.start + run.count) {
        auto* l = new RoundLoop<double>();
        rloops.Add(l, 8);
        l->Alloc(corns, segs, *src, IntrArr<PtParam<double>>(sel.pts, run), *round, tol);
        // An empty run would leave first where it is and the loop would never end.
        if (run.count <= 0)
            break;
    }

    // 3. The rounded curves; faces gather their loops into one surface.
    Container<Container<BaseSeg<double>>> faceLoops;
    // The element whose loops faceLoops holds at the moment, -1 for none.
    int faceElem = -1;
    for (int r = 0; r < rloops.Count(); ++r) {
        const RoundLoop<double>& l = *rloops[r];
        const Element<double>* el = src->ElemAt(l.elemI);
        if (!el)
            continue;
        DynamicArray<unsigned> roundI;
        std::unique_ptr<NurbsCurve<double>> cur(l.CalcRoundCur(roundI, *round, pnts, *el, corns));
        if (!cur)
            continue;
        cur->closed = l.closed ? 1 : 0;
        if (el->Type() == e_ElemType_Curve) {
            cur->mat = el->mat;
            cur->sketch = el->sketch;
            cur->hostPol = el->hostPol;
            // Read before the curve is handed over, so that elemIndex and the roundEdges records
            // name the slot it is to take. Only curves add to roundEdges; rounded faces leave no
            // records there.
            const int at = elems.Count();
            cur->elemIndex = at;
            for (int k = 0; k < roundI.Count(); ++k)
                roundEdges.Add(EdgTopo{at, 0, int(roundI[k])}, 8);
            MoveElemDelete(cur.release(), l.elemI, 0);
            continue;
        }
        if (!IsFlatFace(el->Type()))
            continue;
        if (faceElem != l.elemI) {
            faceLoops.Reset();
            faceElem = l.elemI;
        }
        // The loops before this one unchanged, then the rounded loop.
        while (faceLoops.Count() < l.ihI) {
            auto* chain = new Container<BaseSeg<double>>;
            FaceLoopChain(*chain, *el, faceLoops.Count());
            faceLoops.Add(chain, el->IhCount());
        }
        auto* rounded = new Container<BaseSeg<double>>;
        CurveChain(*rounded, *cur);
        faceLoops.Add(rounded, el->IhCount());
        // Looks ahead to the next run, which works because the picks are sorted by element.
        const bool lastOfElem = r + 1 == rloops.Count() || rloops[r + 1]->elemI != l.elemI;
        if (!lastOfElem)
            continue;
        // Adds the loops after the last picked one. With four loops and picks on 0 and 2, the
        // first pass adds rounded 0, the second copies 1, adds rounded 2 and copies 3 here.
        while (faceLoops.Count() < el->IhCount()) {
            auto* chain = new Container<BaseSeg<double>>;
            FaceLoopChain(*chain, *el, faceLoops.Count());
            faceLoops.Add(chain, el->IhCount());
        }
        Vec3<double> n(0, 0, 1);
        const auto* surf = dynamic_cast<const Surface<double>*>(el);
        const bool hasNorm = surf && surf->CalcSurfNorm(n);
        // Clockwise only for an oriented face whose flag is 0; a face without orientation counts
        // as anticlockwise.
        const e_CwAcw orient = el->IsOrient() && el->Orient() == 0 ? e_CwAcw_Cw : e_CwAcw_Acw;
        auto* fs = new FlatSurface<double>(pnts, el->hostPol, faceLoops, orient, n);
        // Here n is still the +Z default, so the orientation is taken from the source face
        // directly.
        if (!hasNorm && el->IsOrient())
            fs->loopOrient = el->Orient();
        fs->mat = el->mat;
        fs->sketch = el->sketch;
        fs->elemIndex = elems.Count();
        MoveElemDelete(fs, l.elemI, 0);
        faceLoops.Reset();
        faceElem = -1;
    }

    // 4. Coincident points shared with the source.
    RemapPntUv(f_RemapFlag_UvMap);
}

// Shows the corners of the last Alloc, but with the mode the options hold now.
void RoundCornNurbs::Draw(Vpt<double>& vpt, const CSys<double>* cs) const {
    const RCornOpt* o = Opt();
    const RoundOpt* round = o ? o->At<RoundOpt>(RCornOpt::kRound) : nullptr;
    if (!round)
        return;
    for (const RCorn<double>* c : corns)
        if (c)
            c->Draw(vpt, RoundModeOf(*round), cs);
}

const Cell* RoundCornNurbs::Vault() const {
    // The cloned picks pass to VaultOf, which deletes them when there is no source.
    return smart::VaultOf(*this, kCellKey, m_opt.Get(), sel.Clone());
}
