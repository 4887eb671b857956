/*
 * Refines knots on copies of the source elements that the records name. Alloc settles the angle,
 * fills or recomputes the records in data, clones the named elements into elems, lets the per-edge
 * methods edit those clones, then welds neighbours and remaps points. Two kinds of element index
 * are in play: records carry source indices, while elems and m_dirDone go by result index, and
 * elemMap leads from the first to the second. Draw and Vault only read what a run left behind.
 */
#include "modify/edit/RefineNurbs.h"

#include <memory>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/Surface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"

namespace {

// Falls back to def when there are no options, when the tag lies past the tag count, or when its
// cell is neither an enum nor an int cell.
template <class T>
int OptInt(const RefineOpt* o, int tag, int def) {
    const Cell* c = o && tag < o->TagCount() ? o->GetTagT(tag)->Get() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey))
        return static_cast<const EnumICell*>(c)->m_val;
    if (c && c->CellSKey() == IntCell::kCellKey)
        return static_cast<const IntCell*>(c)->m_val;
    return def;
}

}  // namespace

template <class T>
RefineNurbs<T>::RefineNurbs(const Nurbs<T>& src, const RefineOpt& opt, double tolerance) : EditNurbs<T>(src) {
    m_opt = static_cast<const Cell&>(opt);
    this->tol = tolerance;
    // Options have to be set before this call, which reads the angle and mode from them. data is
    // still empty here, so the run takes the branch that refines the whole model.
    Alloc();
}

template <class T>
const RefineOpt* RefineNurbs<T>::Opt() const {
    return static_cast<const RefineOpt*>(m_opt.Get());
}

template <class T>
SSlave<Cell> RefineNurbs<T>::ProcessObj(const Cell& message) {
    // Neither branch reruns Alloc: new data or options take effect at the next run.
    if (message.IsInherited(RefineDataCell<T>::kCellKey)) {
        data.Copy(message);
        return SSlave<Cell>();
    }
    if (message.IsInherited(RefineOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
void RefineNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const RefineOpt* o = Opt();
    const DblCell* a = o ? o->template At<DblCell>(RefineOpt::kAngle) : nullptr;
    // Held to the panel's range whatever the options say: a stored angle
    // near 0 would cut every span into unbounded pieces.
    double want = a ? a->m_val : kDefaultAngle;
    // Written as a negated comparison so that NaN gets in too; it then fails want == want and
    // becomes the default. So 0.001 turns into kMinAngle, 4.0 into kMaxAngle and NaN into
    // kDefaultAngle.
    if (!(want >= kMinAngle))
        want = want == want ? kMinAngle : kDefaultAngle;
    if (want > kMaxAngle)
        want = kMaxAngle;
    const T angle = T(want);
    roundsCut = 0;
    // An empty cell first gets its records from the source. With records present, only mode 1
    // recomputes knots; in the other mode the stored knots and removals go through untouched.
    if (data.recs.Count() == 0) {
        data.AllocAllEtp(*src);
        roundsCut = data.AllocAdaptiveKnotT(*src, angle);
    } else if (OptInt<T>(o, RefineOpt::kMode, 1) == 1) {
        roundsCut = data.AllocAdaptiveKnotT(*src, angle);
    }
    const int ne = src->elems.Count();
    elemMap.ReAlloc(ne);
    for (int i = 0; i < ne; ++i)
        elemMap[i] = -1;
    // Every element a record names, copied once in record order.
    for (int k = 0; k < data.etps.Count(); ++k) {
        const int i = data.etps[k].elem;
        const Element<T>* el = src->ElemAt(i);
        // Several records can name one element, such as two edges of one face. The second finds
        // elemMap already set, so one copy collects the edits of both. el is tested first, before
        // i is used as an index into elemMap.
        if (!el || elemMap[i] >= 0)
            continue;
        std::unique_ptr<Element<T>> c;
        if (const auto* face = dynamic_cast<const LinearSurface<T>*>(el)) {
            // Its references still name the source's points: marked for the
            // remap like a clone's.
            c.reset(new FlatSurface<T>(this->pnts, *face));
            c->hostPol = el->hostPol;
            c->mat = el->mat;
            c->sketch = el->sketch;
            c->DirtyPnt();
        } else {
            c.reset(el->CloneDirtyPnt(this->pnts));
        }
        if (!c)
            continue;
        c->elemIndex = i;
        // The count before Add is the copy's position. If source elements 5 and 2 are named in
        // that order, elemMap[5] is 0 and elemMap[2] is 1, while elemIndex is given the source
        // index.
        elemMap[i] = this->elems.Count();
        this->elems.Add(c.release(), ne);
        this->DeleteSrcElemI(i, ne);
    }
    // Sized only now that the number of copies is final, with slot 2 * at for one direction and 2
    // * at + 1 for the other. Cleared on each run, or a second run would skip its grid surfaces.
    m_dirDone.ReAlloc(2 * this->elems.Count());
    for (int k = 0; k < m_dirDone.Count(); ++k)
        m_dirDone[k] = false;
    auto mapped = [&](const SurfEtp& e) { return e.elem >= 0 && e.elem < ne ? elemMap[e.elem] : -1; };
    for (int r = 0; r < data.recs.Count(); ++r) {
        const RefineEdg& rec = data.recs[r];
        for (int q = 0; q < rec.etps.count; ++q) {
            const SurfEtp& e = data.etps[rec.etps.start + q];
            const int at = mapped(e);
            // Read again for every edge, because RefineGSurEdg may have put a new object in this
            // slot.
            const Element<T>* c = at >= 0 ? this->elems[at] : nullptr;
            if (!c || !c->IsEtpValid(EdgTopo{at, e.loop, e.edge}))
                continue;
            switch (c->Type()) {
                case e_ElemType_BezierSurface:
                case e_ElemType_NurbsSurface:
                    RefineGSurEdg(at, e, rec);
                    break;
                case e_ElemType_FlatSurface:
                    RefineFSurEdg(at, e, rec);
                    break;
                case e_ElemType_Curve:
                    RefineCurSeg(at, e, rec);
                    break;
                default:
                    break;
            }
        }
    }
    // Each row welded again along its shared edges, a closed ring between
    // its last and first edge too.
    NewPntCnt cnt;
    // A separate pass after all refinement: both neighbours need their final knots before a weld,
    // and a later record could still replace a surface.
    for (int r = 0; r < data.recs.Count(); ++r) {
        const RefineEdg& rec = data.recs[r];
        if (rec.etps.count <= 0)
            continue;
        const SurfEtp& first = data.etps[rec.etps.start];
        const SurfEtp& last = data.etps[rec.etps.start + rec.etps.count - 1];
        // Tested on the source with source indices. For a closed row A, B, C, D, prev starts as D,
        // so the welds run D-A, A-B, B-C, C-D. In an open row the first edge has nothing to weld
        // to.
        bool havePrev = rec.etps.count > 1 && first.elem != last.elem &&
                        src->IsSharedEdg(EdgTopo{first.elem, first.loop, first.edge},
                                         EdgTopo{last.elem, last.loop, last.edge});
        SurfEtp prev = last;
        for (int q = 0; q < rec.etps.count; ++q) {
            const SurfEtp& e = data.etps[rec.etps.start + q];
            const int at = mapped(e);
            Element<T>* c = at >= 0 ? this->elems[at] : nullptr;
            if (!c || !c->IsEtpValid(EdgTopo{at, e.loop, e.edge})) {
                // A missing or invalid edge breaks the chain, so its two neighbours are not welded
                // to each other across the gap.
                havePrev = false;
                continue;
            }
            const int pat = havePrev ? mapped(prev) : -1;
            if (pat >= 0 && pat != at && this->elems[pat]) {
                const SurfEtp pa{pat, prev.loop, prev.edge, prev.orient};
                const SurfEtp ca{at, e.loop, e.edge, e.orient};
                Element<T>::WeldEdg(cnt, *this->elems[pat], *c, pa, ca);
            }
            c->NormalizeKnot(EdgTopo{at, e.loop, e.edge});
            prev = e;
            havePrev = true;
        }
    }
    // Boxes and isolines follow the last weld so that they match the final shape.
    for (Element<T>* el : this->elems)
        if (el) {
            el->RefreshBox();
            el->AllocIso(1);
        }
    // Comes last, when elems holds its final objects, so that one pass handles the point
    // references marked on the copies.
    this->RemapPntUv(f_RemapFlag_UvMap);
}

template <class T>
void RefineNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const RefineOpt* o = Opt();
    const Nurbs<T>* src = this->SrcNurbs();
    if (!o || OptInt<T>(o, RefineOpt::kShowKnots, 1) == 0 || !src)
        return;
    const bool values = OptInt<T>(o, RefineOpt::kShowKnotsVal, 1) != 0;
    if (OptInt<T>(o, RefineOpt::kMode, 1) == 1) {
        data.Draw(src->elems, vpt, values ? e_KnotDraw(1) : e_KnotDraw_None, cs);
        // This mode draws on the source elements, the other on the refined ones in elems. The
        // do-while handles an edge before asking for the next, hence the check for at least one
        // edge.
        for (const Element<T>* el : src->elems)
            if (el && el->CalcElemEdgCount() > 0) {
                EdgTopo e{el->elemIndex, 0, 0};
                do
                    el->DrawEdgKnots(vpt, e, 4, e_Col(8), cs);
                while (el->IterElemEdgFwd(e));
            }
        return;
    }
    for (const Element<T>* el : this->elems)
        if (el && el->CalcElemEdgCount() > 0) {
            EdgTopo e{el->elemIndex, 0, 0};
            do {
                el->DrawEdgKnots(vpt, e, 4, e_Col(3), cs);
                if (values)
                    el->DrawEdgKnotsVal(vpt, e, 20, e_Col(3), cs);
            } while (el->IterElemEdgFwd(e));
        }
}

template <class T>
const Cell* RefineNurbs<T>::Vault() const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return nullptr;
    const Cell* o = m_opt.Get();
    // The cast to the Nurbs base makes the second model a plain copy of the result, without the
    // refinement members.
    return new VaultObj(this->tol, kCellKey, o ? o->Clone() : nullptr, data.Clone(), nullptr,
                        new Nurbs<T>(*src), new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

template class RefineNurbs<double>;
