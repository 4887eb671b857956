// The freeze conversion: curves, flat and grid surfaces of a model sampled,
// shared edges welded, the result brought onto its own point table.

#include "host/nurbs/FreezeNurbs.h"

#include "data_structures/cell/EnumCells.h"
#include "foundation/system/ThreadWrapper.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/GridSurfaceTess.h"
#include "modify/edit/RefineNurbs.h"
#include "modify/edit/VaultObj.h"
#include "options/drawing/NurbsOpt.h"

namespace freeze_detail {

// The options clamp divisions; a caller's value is held to them too.
inline int ClampFreezeDiv(int d) {
    return d < 1 ? 1 : (d > 512 ? 512 : d);
}

// Samples the surfaces of a run of elements into their record slots; each
// slot is written by one worker only, the counter is not touched.
template <class T>
struct SampleSurfs {
    const Nurbs<T>& src;
    Container<FrezeESur<T>>& surfs;
    Container<ShaEdg<T>>* edges;
    int d;

    int TrSize() const { return src.elems.Count(); }
    bool TrIsAlone(int n) const { return n < 16; }
    void EvalTR(const Interval& run) {
        for (int j = run.start; j < run.start + run.count; ++j) {
            const Element<T>* el = src.elems[j];
            if (!el)
                continue;
            const int type = el->Type();
            FrezeESur<T>* rec = nullptr;
            if (type == e_ElemType_FlatSurface)
                rec = new FrezeFlatESur<T>(*el, edges, d);
            else if (type == e_ElemType_BezierSurface || type == e_ElemType_NurbsSurface)
                rec = new FrezeGridESur<T>(*el, edges, d);
            // A surface without finite samples keeps its slot empty: it is
            // neither frozen nor removed.
            if (rec && !rec->IsSampled()) {
                delete rec;
                rec = nullptr;
            }
            if (rec)
                surfs.Replace(rec, j);
        }
    }
};

}  // namespace freeze_detail

template <class T>
SSlave<Cell> FreezeNurbs<T>::ProcessObj(const Cell& message) {
    if (message.CellSKey() == FreezeOpt::kCellKey) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
void FreezeNurbs<T>::Copy(const Cell& other) {
    EditNurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const FreezeNurbs*>(&other);
    if (!o || o == this)
        return;
    workers = o->workers;
    overPolys = o->overPolys;
    keptSrcs = o->keptSrcs;
    m_opt = o->m_opt;
}

template <class T>
const FreezeOpt* FreezeNurbs<T>::Opt() const {
    return static_cast<const FreezeOpt*>(m_opt.Get());
}

template <class T>
void FreezeNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const FreezeOpt* o = Opt();
    const EnumICell* mode = o ? o->template At<EnumICell>(FreezeOpt::kMode) : nullptr;
    const IntCell* div = o ? o->template At<IntCell>(FreezeOpt::kDiv) : nullptr;
    const int d = div ? div->m_val : 8;
    if (!mode || mode->m_val != 1) {
        AllocFixed(*src, d, true);
        return;
    }
    AllocAdaptive(*src);
}

template <class T>
int64_t FreezeNurbs<T>::CalcOutPolyCount(const Nurbs<T>& src, int d) {
    d = freeze_detail::ClampFreezeDiv(d);
    int64_t n = 0;
    for (const Element<T>* el : src.elems) {
        if (!el)
            continue;
        const int type = el->Type();
        if (type == e_ElemType_Curve || type == e_ElemType_FlatSurface)
            ++n;
        else if (const auto* g = dynamic_cast<const GridSurface<T>*>(el))
            n += CalcFreezeGridCells(*g, d);
    }
    return n;
}

template <class T>
bool FreezeNurbs<T>::AllocFixed(const Nurbs<T>& src, int d, bool del) {
    overPolys = 0;
    keptSrcs = 0;
    const int n = src.elems.Count();
    if (n == 0)
        return true;
    d = freeze_detail::ClampFreezeDiv(d);
    // Counted before anything is sampled: a hostile division count or net
    // is refused without the time and memory it would take.
    const int64_t polys = CalcOutPolyCount(src, d);
    if (polys > kMaxOutPolys) {
        overPolys = polys;
        return false;
    }
    surfs.Reset();
    shaEdgs.Reset();
    for (int j = 0; j < n; ++j)
        surfs.Add(nullptr, n);
    NewPntCnt cnt;
    // Curves number their new points in element order, so they stay on
    // this thread; the surfaces are sampled apart.
    for (int j = 0; j < n; ++j) {
        const Element<T>* el = src.elems[j];
        if (!el || el->Type() >= e_ElemType_Triangle)
            continue;
        const auto* c = dynamic_cast<const BaseCurve<T>*>(el);
        NurbsCurve<T>* f = c ? NurbsCurve<T>::CreateFreezeCur(this->pnts, &cnt, *c, d) : nullptr;
        // A curve that gives no chain stays as it is.
        if (!f) {
            ++keptSrcs;
            continue;
        }
        this->elems.Add(f, n);
        if (del)
            this->DeleteSrcElemI(j, n);
    }
    freeze_detail::SampleSurfs<T> sample{src, surfs, &shaEdgs, d};
    TrEvalClass<freeze_detail::SampleSurfs<T>> split(sample, workers);
    for (int j = 0; j < n; ++j)
        if (src.elems[j] && !surfs[j] && src.elems[j]->Type() >= e_ElemType_FlatSurface)
            ++keptSrcs;
    FrezeESur<T>::CreateFEdge(shaEdgs, surfs, src);
    FrezeESur<T>::Merge(cnt, surfs, shaEdgs);
    long long reserve = 0;
    for (int j = 0; j < n; ++j)
        if (surfs[j])
            reserve += surfs[j]->CalcFreezeOutMaxCnt();
    const int res = reserve < 1 ? 1 : (reserve > 0x7fffffff ? 0x7fffffff : int(reserve));
    for (int j = 0; j < n; ++j) {
        if (!surfs[j])
            continue;
        surfs[j]->CalcFreezeSurfOut(this->elems, this->pnts, res);
        if (del)
            this->DeleteSrcElemI(j, n);
    }
    // The output still names its source elements (elemIndex): the remap
    // takes their UV entries from there.
    this->RemapPntUv(f_RemapFlag_UvMap);
    this->RemapMat();
    return true;
}

template <class T>
void FreezeNurbs<T>::AllocAdaptive(const Nurbs<T>& src) {
    const FreezeOpt* o = Opt();
    const DblCell* a = o ? o->template At<DblCell>(FreezeOpt::kAngle) : nullptr;
    ec_RefMode mode;
    mode.m_val = 1;
    const RefineOpt ropt(mode, a ? a->m_val : 0.17453292519943295);
    RefineNurbs<T> refined(src, ropt, this->tol);
    // The model frozen: element j the refined copy of source element j, or
    // a copy of it when the refinement left it alone, on one table.
    Nurbs<T> full;
    full.AddNurbs(refined, nullptr, nullptr);
    DynamicArray<int> untouched;
    for (int j = 0; j < src.elems.Count(); ++j)
        if (src.elems[j] && (j >= refined.elemMap.Count() || refined.elemMap[j] < 0))
            untouched.Add(j, src.elems.Count());
    const int uvFrom = full.pnts.uvs.Count();
    const int copiesAt = full.elems.Count();
    full.AddNurbs(src, &untouched, nullptr);
    // The copies' UV entries name the source's maps: by name onto the
    // refined model's.
    for (int k = uvFrom; k < full.pnts.uvs.Count(); ++k) {
        const int m = full.pnts.uvs[k].map;
        const DynamicString<char>* name = m >= 0 && m < src.uvNames.Count() ? src.uvNames[m] : nullptr;
        if (!name)
            continue;
        int at = -1;
        for (int n = 0; n < full.uvNames.Count() && at < 0; ++n)
            if (full.uvNames[n] && full.uvNames[n]->IsEqual(name->GetString()))
                at = n;
        if (at < 0) {
            at = full.uvNames.Count();
            full.uvNames.Add(name->Clone(), 4);
        }
        full.pnts.uvs[k].map = at;
    }
    DynamicArray<int> copyOf;
    copyOf.ReAlloc(src.elems.Count());
    for (int j = 0; j < copyOf.Count(); ++j)
        copyOf[j] = -1;
    for (int u = 0; u < untouched.Count(); ++u)
        copyOf[untouched[u]] = copiesAt + u;
    Container<Element<T>> ordered;
    ordered.ReAllocMem(src.elems.Count());
    for (int j = 0; j < src.elems.Count(); ++j) {
        int k = j < refined.elemMap.Count() ? refined.elemMap[j] : -1;
        if (k < 0)
            k = copyOf[j];
        Element<T>* e = k >= 0 && k < full.elems.Count() ? full.elems.items[k] : nullptr;
        if (e) {
            full.elems.items[k] = nullptr;
            e->elemIndex = j;
        }
        ordered.Add(e, src.elems.Count());
    }
    full.elems.Reset();
    for (int j = 0; j < ordered.Count(); ++j) {
        full.elems.Add(ordered.items[j], ordered.Count());
        ordered.items[j] = nullptr;
    }
    full.AllocPntTopo();
    // The freeze's output names the frozen model's points: its remap reads
    // them there, then the source is the layer's model again.
    const SSlave<Cell> layer = this->m_src;
    this->m_src = static_cast<const Cell&>(full);
    AllocFixed(full, 1, true);
    this->m_src = layer;
    // The records point into the frozen model: they go with it.
    surfs.Reset();
    shaEdgs.Reset();
}

template <class T>
void FreezeNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const FreezeOpt* o = Opt();
    const IntCell* show = o ? o->template At<IntCell>(FreezeOpt::kShowIso) : nullptr;
    const Nurbs<T>* src = this->SrcNurbs();
    if (!show || show->m_val == 0 || !src)
        return;
    for (const Element<T>* el : src->elems)
        if (el)
            el->DrawIso(vpt, e_BrushSize(3), e_Col(3), cs);
}

template <class T>
const Cell* FreezeNurbs<T>::Vault() const {
    const Cell* o = m_opt.Get();
    const Nurbs<T>* src = this->SrcNurbs();
    return new VaultObj(double(tol), kCellKey, o ? o->Clone() : nullptr, nullptr, nullptr,
                        src ? src->Clone() : nullptr, new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

template class FreezeNurbs<double>;
