/*
 * Replaces the picked elements of a model with reduced versions and marks their sources for
 * deletion. AllocReduce drives the work: it builds one optimiser element per curve, flat group or
 * grid surface, lets the grid surfaces drop knots row by row, welds the shared edges and then
 * takes the results over. The optimiser elements work together through the operation's pntFlags,
 * groupOf and shaEdgs, so these are set up first and the stages cannot be swapped. Both the
 * constructor and Alloc end in AllocReduce; Draw and Vault read what it left behind.
 */
#include "modify/edit/MinimizeNurbs.h"

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/Surface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"
#include "view/Vpt.h"

// Keeps a reference to the operation and passes on the address of its shaEdgs, so it must not
// outlive the operation.
template <class T>
MinElem<T>::MinElem(MinimizeNurbs<T>& o, const Element<T>* src) : SrcShaElem<T>(&o.shaEdgs, src, 0), op(o) {}

// Marks the points of each edge that is not picked as not removable. Flags are only added, so a
// point where a picked and an unpicked edge meet stays fixed, as does one fixed by an earlier
// element.
template <class T>
void MinElem<T>::AllocNonRemovableUnSelEdgPnt(int elem) {
    const Nurbs<T>* src = op.SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(elem) : nullptr;
    if (!el || el->CalcElemEdgCount() == 0)
        return;
    EdgTopo e{elem, 0, 0};
    do {
        const ShaEtpI* r = op.EtpI(e);
        if (r && r->state == e_EtpState_Picked)
            continue;
        PntTopo pt = el->EdgPT(e, 0);
        do {
            const int p = el->Pnt(pt);
            if (p >= 0 && p < op.pntFlags.Count())
                op.pntFlags[p] |= kRemPntFixed;
        } while (el->IterEdgPnt(pt));
    } while (el->IterElemEdgFwd(e));
}

// Links the output's edges to the shared-edge records. The segment's id leads to a pick, the pick
// to its entry, and the entry to a group and a side: if pick 3 has group 1 and lies on the left,
// this element becomes srcA of shaEdgs[1]. Edges without a pick are passed over.
template <class T>
void MinElem<T>::AllocShaEdg(int o) {
    Element<T>* out = OutElemM();
    if (!out)
        return;
    const int n = out->CalcElemEdgCount();
    this->AllocShaEdgNull(n);
    for (int i = 0; i < n; ++i) {
        const SurfEtp se = out->CalcElemEdgEtp(i);
        const EdgTopo oe{out->elemIndex, se.loop, se.edge};
        const BaseSeg<T>* seg = out->EdgSeg(oe);
        const int p = seg && (seg->flags & kSegFlagOutEtp) ? seg->id : -1;
        if (p < 0 || p >= op.pickEtp.Count())
            continue;
        const ShaEtpI* entry = op.EtpI(op.pickEtp[p]);
        SurfEtp id;
        e_LR side;
        if (!entry || !op.CalcSrcSurfEdg_ShaEtpISEtpSide(id, side, *entry))
            continue;
        const int g = entry->group;
        // Stored even when the group is negative; AllocOptGSur checks the index before using it.
        this->shaEdgI[i] = FwdEdgI{g, entry->reversed};
        if (g < 0 || g >= op.shaEdgs.Count())
            continue;
        // Whichever side arrives first makes the record, and the other side then fills in its
        // half.
        if (!op.shaEdgs[g])
            op.shaEdgs.Replace(new MinimizeEdge<T>, g);
        auto* rec = static_cast<MinimizeEdge<T>*>(op.shaEdgs[g]);
        rec->index = g;
        const SurfEtp mine{oe.elem, oe.loop, oe.edge, o};
        if (side == e_LR_Left) {
            rec->sideA = mine;
            rec->leftSlot = i;
            rec->srcA = this;
        } else if (side == e_LR_Right) {
            rec->sideB = mine;
            rec->rightSlot = i;
            rec->srcB = this;
        }
    }
}

// Welds the outputs on both sides of one shared edge. It needs both sides registered and the edge
// taken up by a grid row; two flat surfaces are left as they are.
template <class T>
void MinimizeEdge<T>::WeldEdgOut(NewPntCnt& cnt) const {
    auto* a = static_cast<MinElem<T>*>(this->srcA);
    auto* b = static_cast<MinElem<T>*>(this->srcB);
    if (!handled || leftSlot < 0 || rightSlot < 0 || !a || !b || !a->OutElemM() || !b->OutElemM())
        return;
    // Local copies, so that turning the orientation leaves the record unchanged.
    SurfEtp ea = this->sideA, eb = this->sideB;
    const FwdEdgI* sa = a->EntryAt(leftSlot);
    const FwdEdgI* sb = b->EntryAt(rightSlot);
    if (sa && sa->reversed == 1)
        ea.orient = ea.orient == 0 ? 1 : 0;
    if (sb && sb->reversed == 1)
        eb.orient = eb.orient == 0 ? 1 : 0;
    Element<T>* ra = a->OutElemM();
    Element<T>* rb = b->OutElemM();
    if (a->IsGridSur() && b->IsGridSur()) {
        Element<T>::WeldEdg(cnt, *ra, *rb, ea, eb);
    } else if (a->IsGridSur() != b->IsGridSur()) {
        Element<T>* grid = a->IsGridSur() ? ra : rb;
        auto* flat = dynamic_cast<FlatSurface<T>*>(a->IsGridSur() ? rb : ra);
        const SurfEtp& ge = a->IsGridSur() ? ea : eb;
        const SurfEtp& fe = a->IsGridSur() ? eb : ea;
        const BaseSeg<T>* gs = grid->EdgSeg(EdgTopo{ge.elem, ge.loop, ge.edge});
        if (!flat || !gs)
            return;
        // The flat side first takes over a copy of the grid's boundary segment, so both surfaces
        // have the same edge curve when they are welded.
        flat->ReplaceEdg(gs->Clone(), fe);
        Element<T>::WeldEdg(cnt, *ra, *rb, ea, eb);
    }
}

// The options and the tolerance must be set before AllocReduce, which stops without options and
// whose flat elements read tol.
template <class T>
MinimizeNurbs<T>::MinimizeNurbs(const Nurbs<T>& model, const OptimizeOpt& opt, double tolerance)
    : EtpNurbs<T>(model, f_Elem_None, false) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = tolerance;
    this->AllocEtpShaEdg();
    AllocReduce();
}

template <class T>
MinimizeNurbs<T>::~MinimizeNurbs() {
    // The records point at the optimiser elements: they go first.
    shaEdgs.Reset();
    optElems.Reset();
}

template <class T>
const OptimizeOpt* MinimizeNurbs<T>::Opt() const {
    return static_cast<const OptimizeOpt*>(m_opt.Get());
}

// New options are only stored here; the result changes when Alloc runs next.
template <class T>
SSlave<Cell> MinimizeNurbs<T>::ProcessObj(const Cell& message) {
    if (message.IsInherited(OptimizeOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<T>::ProcessObj(message);
}

// Picks already present are kept; they are taken from the selection only when there are none.
template <class T>
void MinimizeNurbs<T>::Alloc() {
    if (this->pickEtp.Count() == 0)
        this->AllocSelEtp();
    this->AllocElemEdgEtpI(f_Elem_None, false);
    this->AllocEtpShaEdg();
    AllocReduce();
}

// Returns 0 if the option is off, missing or not positive. No angle is below 0, so flat pieces
// then stay unjoined.
template <class T>
double MinimizeNurbs<T>::CornAngle() const {
    const OptimizeOpt* o = Opt();
    const IntCell* on = o ? o->template At<IntCell>(OptimizeOpt::kCorn) : nullptr;
    const DblCell* a = o ? o->template At<DblCell>(OptimizeOpt::kCornAngle) : nullptr;
    return on && on->m_val != 0 && a && a->m_val > 0 ? a->m_val : 0.0;
}

template <class T>
double MinimizeNurbs<T>::KnotThresh() const {
    const OptimizeOpt* o = Opt();
    const IntCell* on = o ? o->template At<IntCell>(OptimizeOpt::kKnot) : nullptr;
    const DblCell* t = o ? o->template At<DblCell>(OptimizeOpt::kKnotThresh) : nullptr;
    return on && on->m_val != 0 && t && t->m_val > 0 ? t->m_val : 0.0;
}

// Rebuilds the whole result. The old records and elements are dropped before the checks, so a
// false return leaves both lists empty.
template <class T>
bool MinimizeNurbs<T>::AllocReduce() {
    const Nurbs<T>* src = this->SrcNurbs();
    shaEdgs.Reset();
    optElems.Reset();
    if (!Opt() || !src)
        return false;
    const double grid = KnotThresh();
    const int ne = src->elems.Count();
    groupOf.ReAlloc(ne);
    // -1 means not yet in a flat group; AllocFSurGrp replaces it with the seed's index.
    for (int i = 0; i < ne; ++i)
        groupOf[i] = -1;
    pntFlags.ReAlloc(src->pnts.Count());
    for (int i = 0; i < pntFlags.Count(); ++i)
        pntFlags[i] = 0;
    // One empty place per share group, so that AllocShaEdg can address a record by its group
    // number.
    for (int g = 0; g < this->shaGroupCount; ++g)
        shaEdgs.Add(nullptr, this->shaGroupCount);
    for (int j = 0; j < ne; ++j) {
        const Element<T>* el = src->elems[j];
        // Passes over elements that an earlier flat group took in and those without edge entries.
        if (!el || groupOf[j] != -1 || j >= this->etpI.Count() || !this->etpI[j] ||
            this->etpI[j]->Count() == 0)
            continue;
        const uint32_t f = el->Flag();
        if (f & 0x3)
            optElems.Add(new CurOptimElem<T>(*this, j), ne);
        else if (f & 0x3c)
            optElems.Add(new FSurOptimElem<T>(*this, j), ne);
        else if (f & 0xc0)
            optElems.Add(new GSurOptimElem<T>(*this, j), ne);
    }
    // A separate pass, because a row can reach surfaces built later in the loop above.
    for (MinElem<T>* e : optElems)
        if (e && e->IsGridSur())
            static_cast<GSurOptimElem<T>*>(e)->AllocOptGSur(grid);
    // Has to come before the results are written out: WeldEdgOut needs both outputs, and
    // WriteOutElem gives them away.
    NewPntCnt cnt;
    for (ShaEdg<T>* r : shaEdgs)
        if (r)
            static_cast<MinimizeEdge<T>*>(r)->WeldEdgOut(cnt);
    for (MinElem<T>* e : optElems) {
        if (!e)
            continue;
        Element<T>* out = e->WriteOutElem();
        if (!out)
            continue;
        const int first = e->SrcElemI(0);
        if (e->IsFlatSur())
            if (auto* s = dynamic_cast<Surface<T>*>(out))
                if (const auto* s0 = dynamic_cast<const Surface<T>*>(src->ElemAt(first))) {
                    Vec3<T> n;
                    // Turns the new surface to face the same way as its first source.
                    if (s0->CalcSurfNorm(n))
                        s->AlignNorm(n, false);
                }
        if (out->elemIndex < 0)
            out->elemIndex = first;
        this->elems.Add(out, ne);
        // Reached only when there is an output, so a failed reduction keeps its sources. A flat
        // group of five adds one element and deletes five.
        for (int k = 0; k < e->SrcElemCnt(); ++k)
            this->DeleteSrcElemI(e->SrcElemI(k), ne);
    }
    this->outEtp.Reset();
    this->AllocOutEtp_id_optim_seletp(true);
    this->RemapPntUv(f_RemapFlag_UvMap);
    return true;
}

template <class T>
void MinimizeNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const OptimizeOpt* o = Opt();
    const Nurbs<T>* src = this->SrcNurbs();
    if (!o || !src)
        return;
    const IntCell* corn = o->template At<IntCell>(OptimizeOpt::kShowRedCorn);
    const IntCell* knot = o->template At<IntCell>(OptimizeOpt::kShowRedKnot);
    if (corn && corn->m_val != 0)
        for (int p = 0; p < pntFlags.Count() && p < src->pnts.Count(); ++p)
            if (pntFlags[p] & kRemPntReduced) {
                // pntFlags is indexed by the source's points, so the positions come from there
                // too.
                Vec3<T> pos = src->pnts[p].pos;
                // The input is a temporary copy because pos is also the output.
                if (cs)
                    cs->CalcPntIjkToWorld(pos, Vec3<T>(pos));
                vpt.DRAW_PNT(pos, e_BrushSize(3), e_Col(7));
            }
    if (knot && knot->m_val != 0)
        for (const MinElem<T>* e : optElems)
            if (e)
                e->Draw(vpt, cs);
}

// Packs copies of the options, picks, source and result, or returns null without a source. The
// cast copies only the plain Nurbs part of this object, leaving the optimiser's state out.
template <class T>
const Cell* MinimizeNurbs<T>::Vault() const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return nullptr;
    const Cell* o = m_opt.Get();
    auto* sel = new DArEtpCell;
    sel->m_arr = this->pickEtp;
    return new VaultObj(this->tol, kCellKey, o ? o->Clone() : nullptr, sel, nullptr, new Nurbs<T>(*src),
                        new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

template class MinElem<double>;
template class MinimizeEdge<double>;
template class MinimizeNurbs<double>;
