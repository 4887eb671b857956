// The Round Edge build over a NURBS model, its steps in their fixed order.

#include <algorithm>
#include <memory>

#include "foundation/Sort.h"
#include "geometry/base/Remap.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/curves/OSeg.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "modify/smart/SmartVault.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/OffsetOpt.h"

namespace {

// The pick naming one of the edge's two sides; -1 for none.
template <class T>
int RoundEdgNurbsPickOf(const ShaEdg<T>& e, const DynamicArray<EdgTopo>& picks) {
    for (int i = 0; i < picks.Count(); ++i) {
        const EdgTopo& p = picks[i];
        for (const SurfEtp* s : {&e.sideA, &e.sideB})
            if (s->elem >= 0 && s->elem == p.elem && s->loop == p.loop && s->edge == p.edge)
                return i;
    }
    return -1;
}

}  // namespace

template <class T>
bool RoundEdgNurbs<T>::AllocRound(Nurbs<T>& model, const DynamicArray<EdgTopo>& picks,
                                  const DynamicArray<T>& values, e_RoundMode mode, const RoundOpt& opt,
                                  T tol) {
    // The round points and edges point into the records and corners: they
    // go first.
    rpnts.Reset();
    this->shaEdgs.Reset();
    this->records.Reset();
    corners.Reset();
    this->offsets.Reset();
    this->out.Reset();
    this->touched.Reset();
    this->cnt.Reset();
    if (values.Count() < picks.Count() || picks.Count() == 0)
        return false;
    if (!(tol > 0))
        tol = T(1e-10);

    // 1. Region loops of the picks, records, edges and round points.
    model.AllocPntTopo();
    Loops<T> loops(new NurbsSrcObj<T, EdgTopo>(model, &picks), e_LoopsMode_OpenScratch);
    OSur<T>::CreateOSurFromLoops(this->records, &this->shaEdgs, this->touched, model, loops);
    CreateOEdgFromLoops(*this, this->shaEdgs, this->records, model.elems, loops);
    RPnt<T>::CreateRPnt(rpnts, this->shaEdgs, this->records, model);

    // 2. One value per iso point of every edge: the pick's along a picked
    // edge, 0 (unrounded) elsewhere.
    ArrIntrArr<T> vals;
    for (int i = 0; i < this->shaEdgs.Count(); ++i) {
        const ShaEdg<T>* s = this->shaEdgs[i];
        const auto* e = dynamic_cast<const REdg<T>*>(s);
        const int n = e != nullptr && e->isoRight.count > 0 ? e->isoRight.count : 1;
        const int pick = s != nullptr ? RoundEdgNurbsPickOf(*s, picks) : -1;
        const T v = pick >= 0 ? values[pick] : T(0);
        vals.intr.Add(Interval(vals.arr.Count(), n), this->shaEdgs.Count());
        for (int k = 0; k < n; ++k)
            vals.arr.Add(v, n);
    }
    REdg<T>::AllocIsoRounds(this->shaEdgs, vals, mode, tol);

    // 3. The surfaces cut back by the setbacks.
    OSur<T>::CreateSurfOutFromOSurOEdg(this->cnt, model.pnts, this->out, model.elems, this->records,
                                       this->shaEdgs, e_OSegExtend(2), false, T(0), tol);

    // 4. Rails, their ends at surface corners, welds across unrounded edges.
    for (int i = 0; i < this->shaEdgs.Count(); ++i)
        if (auto* e = dynamic_cast<REdg<T>*>(this->shaEdgs[i]))
            e->AllocRails(this->out);
    REdg<T>::ConnectRailEndsCorn(this->shaEdgs, this->records);
    DynamicArray<RemEdgTopo>& rem = EditEtpBuffM_Reset();
    RPnt<T>::MergeRailSegEndP_ShaEdg(rem, this->shaEdgs, this->out, rpnts);

    // 5. Rail ends against the edge and each other.
    for (int i = 0; i < this->shaEdgs.Count(); ++i)
        if (auto* e = dynamic_cast<REdg<T>*>(this->shaEdgs[i]))
            e->AllocRailsProjections(tol);

    // 6. Corner rounds on flat faces between two rounded edges.
    RPnt<T>::AllocBoundAndCornRound(this->cnt, this->shaEdgs, rpnts, opt);

    // 7. Round segments across every edge and the strips through them.
    for (int i = 0; i < this->shaEdgs.Count(); ++i)
        if (auto* e = dynamic_cast<REdg<T>*>(this->shaEdgs[i]))
            e->AllocEdgRoundsRefFSurEdg(this->out, opt);
    REdg<T>::AllocEdgPatch(this->cnt, this->out, model.pnts, this->shaEdgs);

    // 8. Corner patches, side strips of grid records removed, edge edits.
    RPnt<T>::AllocCornPatch(rpnts, this->cnt, rem, this->out, model.pnts, this->shaEdgs, opt);
    GOSur<T>::RemoveSideSurf(this->out, this->records);
    if (rem.Count() > 1)
        SortArray(&rem[0], 0, rem.Count() - 1);
    EditElemEdg(this->out, rem);
    rem.ReAlloc(0);
    return true;
}

template <class T>
RoundEdgNurbs<T>::~RoundEdgNurbs() {
    // The round points and edges point into the records and corners.
    rpnts.Reset();
    this->shaEdgs.Reset();
    this->records.Reset();
    corners.Reset();
}

template <class T>
SSlave<Cell> RoundEdgNurbs<T>::ProcessObj(const Cell& message) {
    if (message.IsInherited(REdgOpt::kCellKey)) {
        this->m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<T>::ProcessObj(message);
}

template <class T>
void RoundEdgNurbs<T>::Alloc() {
    const auto* o = static_cast<const REdgOpt*>(this->m_opt.Get());
    const RoundOpt* round = o ? o->template At<RoundOpt>(REdgOpt::kRound) : nullptr;
    this->AllocElemEdgEtpI(f_Elem_None, false);
    Nurbs<T>* work = round ? this->WorkDefer() : nullptr;
    if (!work) {
        this->elems.Reset();
        this->delSrcElems.Reset();
        return;
    }
    // Each pick's radius: the first value of its run (0 without one).
    DynamicArray<T> values;
    for (int i = 0; i < this->pickEtp.Count(); ++i) {
        const Interval r = i < this->params.IntrCount() ? this->params.Intr(i) : Interval();
        const bool has = r.count > 0 && r.start >= 0 && r.start < this->params.arr.Count();
        values.Add(has ? this->params.arr[r.start] : T(0), this->pickEtp.Count());
    }
    const DynamicArray<EdgTopo> picks = this->pickEtp;
    if (!AllocRound(*work, picks, values, RoundModeOf(*round), *round, T(this->tol))) {
        this->elems.Reset();
        this->delSrcElems.Reset();
        return;
    }
    WriteRound();
}

template <class T>
void RoundEdgNurbs<T>::WriteRound() {
    this->elems.Reset();
    this->delSrcElems.Reset();
    this->pnts.Copy(Points<T>());
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src || !this->m_work)
        return;
    const Points<T>& work = this->m_work->pnts;
    for (int i = 0; i < this->records.Count(); ++i)
        if (auto* r = dynamic_cast<OSur<T>*>(this->records[i]))
            r->AlignSurfOut(this->out);
    // The points the build added to its working copy come after the
    // source's; they become new-point numbers past the counter's.
    const int kept = src->pnts.Count();
    int newBase = 0;
    for (const Element<T>* e : this->out) {
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do {
            const PRef<T>& r = e->PC(pt);
            if (r.state == e_PRefState_NewPnt && r.pnt >= newBase)
                newBase = r.pnt + 1;
        } while (e->IterElemP(pt));
    }
    // The slots in order, empty ones dropped; references to unmoved points
    // of the source name them, all others are new points.
    for (const Element<T>* e : this->out) {
        if (!e)
            continue;
        Element<T>* c = e->Clone(this->pnts);
        if (!c)
            continue;
        if (c->IsPt()) {
            PntTopo pt = c->FirstTopo();
            do {
                PRef<T>& r = c->PM(pt);
                if (r.pnt < 0 || r.state == e_PRefState_NewPnt)
                    continue;
                const bool same =
                    r.pnt < kept && r.pnt < work.Count() && work[r.pnt].pos == src->pnts[r.pnt].pos;
                if (same) {
                    r.state = r.state == e_PRefState_Modif ? e_PRefState_Modif : e_PRefState_Dirty;
                } else {
                    r.pnt = newBase + (r.pnt >= kept ? r.pnt - kept : work.Count() + r.pnt);
                    r.state = e_PRefState_NewPnt;
                }
            } while (c->IterElemP(pt));
        }
        this->elems.Add(c, this->out.Count());
    }
    this->RemapPntUv(f_RemapFlag(f_RemapFlag_UvMap | f_RemapFlag_MergeNewPnt));
    FlatSurface<T>::CloneReplaceToLSur(this->elems);
    for (int i = 0; i < this->touched.Count(); ++i)
        this->DeleteSrcElemI(this->touched[i], 0);
}

template <class T>
void RoundEdgNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    if (!smart::OptOn(static_cast<const OptSet*>(this->m_opt.Get()), REdgOpt::kShowIso, true))
        return;
    for (const RPnt<T>* p : rpnts)
        if (p)
            p->DrawIso(vpt);
    for (const ShaEdg<T>* e : this->shaEdgs)
        if (e)
            e->Draw(vpt, cs);
}

template <class T>
const Cell* RoundEdgNurbs<T>::Vault() const {
    return smart::VaultOf(*this, kCellKey, this->m_opt.Get(), this->ExportEtpParamSel());
}

template class RoundEdgNurbs<double>;
