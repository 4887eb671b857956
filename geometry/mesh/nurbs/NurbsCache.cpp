/*
 * Ties a model, its three selections and its parameter cells together for storing, restoring and
 * copying. Export and ImportAside walk the same order: model, points, edges, elements, then the
 * count and the keyed parameters, so a change to one needs the same change to the other. Import
 * wraps ImportAside, which reads into locals and hands them to the members after the last read.
 * CopyCache makes its parameter cells from their class keys, as the reader does.
 */
#include "geometry/mesh/nurbs/NurbsCache.h"

#include <atomic>
#include <memory>

namespace {

// A new edge id for every edge a parameter names; references that name no
// edge of the model are passed over.
template <class T>
void ReAllocParamEtpIds(Nurbs<T>& model, const CacheParam& param) {
    for (int i = 0; i < param.etps.Count(); ++i) {
        const EdgTopo& e = param.etps[i].etp;
        // An edge id comes from stored data, so its element is looked up only after the range and
        // null tests, and its segment only after IsEtpValid.
        if (e.elem < 0 || e.elem >= model.elems.Count() || !model.elems[e.elem])
            continue;
        Element<T>& el = *model.elems[e.elem];
        if (!el.IsEtpValid(e))
            continue;
        if (BaseSeg<T>* s = el.EdgSegM(e))
            s->ReAllocUniqId();
    }
}

}  // namespace

template <class T>
NurbsCache<T>::~NurbsCache() {
    params.Reset();
    selElem.Reset();
    selEtp.Reset();
    selPnt.Reset();
    model.ResetObj();
    m_this.ReleaseFromRef();
}

template <class T>
int32_t NurbsCache<T>::AllocUniqueId() {
    // One counter serves all threads. Relaxed order is enough because callers need only distinct
    // numbers; no other data is published through it.
    static std::atomic<int32_t> s_next{0};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
bool NurbsCache<T>::Export(MemBlockW& w) const {
    const Nurbs<T>* m = model.Get();
    if (!m)
        return false;
    m->IsValidAsrt();
    if (!m->Export(w) || !selPnt.Export(w) || !selEtp.Export(w) || !selElem.Export(w))
        return false;
    // Null slots are not written, so the count is taken first: slots A, null, B store 2 and then
    // two records. Counting all three would make the reader look for a record that is not there.
    int32_t n = 0;
    for (int i = 0; i < params.Count(); ++i)
        if (params[i])
            ++n;
    if (!w.WriteNextRaw(&n, sizeof(n)))
        return false;
    for (int i = 0; i < params.Count(); ++i) {
        const CacheParam* p = params[i];
        if (!p)
            continue;
        const uint64_t key = p->CellSKey();
        if (!w.WriteNextRaw(&key, sizeof(key)) || !p->Export(w))
            return false;
    }
    return true;
}

template <class T>
bool NurbsCache<T>::Import(MemBlockR& r, double version) {
    // Memory that cannot be had fails the read like a damaged block.
    try {
        return ImportAside(r, version);
    } catch (...) {
        return false;
    }
}

template <class T>
bool NurbsCache<T>::ImportAside(MemBlockR& r, double version) {
    // Everything is read aside and taken over only when the whole block read.
    auto m = std::make_unique<Nurbs<T>>();
    if (!m->Import(r, version))
        return false;
    m->IsValidAsrt();
    DArPntICell pnt;
    DArEtpCell etp;
    DArElemICell elem;
    if (!pnt.Import(r, version) || !etp.Import(r, version) || !elem.Import(r, version))
        return false;
    Container<CacheParam> read;
    if (version >= kNurbsCacheParamVer) {
        // The count also serves as the growth step of read, so it is held against the bytes left
        // first: 10 parameters need at least 80. The product is taken in 64 bits and cannot wrap.
        int32_t n = 0;
        if (!r.ReadNext(n))
            return false;
        // Every parameter takes at least its key.
        if (n > 0 && uint64_t(n) * sizeof(uint64_t) > r.GetRestSize())
            return false;
        for (int32_t i = 0; i < n; ++i) {
            uint64_t key = 0;
            if (!r.ReadNext(key))
                return false;
            // The pointer owns the cell until the cast and the cell's own Import have succeeded,
            // so each early return deletes it.
            std::unique_ptr<Cell> c(Cell::CreateByKey(key));
            auto* p = dynamic_cast<CacheParam*>(c.get());
            if (!p || !p->Import(r, version))
                return false;
            c.release();
            read.Add(p, n);
        }
    }

    for (int i = 0; i < read.Count(); ++i)
        ReAllocParamEtpIds(*m, *read[i]);
    model.MoveObj(m.release());
    ++modelRev;
    selRev = 0;
    selPnt.Ini(pnt.m_arr);
    selEtp.Ini(etp.m_arr);
    selElem.Ini(elem.m_arr);
    ++selRev;
    params.Reset();
    params.ReAllocMem(read.Count());
    // The cells move by pointer. Each slot in read is cleared so that a cell has one owner when
    // read is destroyed.
    for (int i = 0; i < read.Count(); ++i) {
        params.Add(read.items[i], read.Count());
        read.items[i] = nullptr;
    }
    return true;
}

template <class T>
void NurbsCache<T>::CopyCache(const NurbsCache& src, e_CacheGeomType type) {
    // A self copy would clear the model and parameters before reading them.
    if (&src == this)
        return;
    // The copy takes over the source's number in place of the one its constructor drew, so cacheId
    // does not tell a copy from its source.
    cacheId = src.cacheId;
    modelRev = src.modelRev;
    selRev = src.selRev;
    stepCount = src.stepCount;
    model.ResetObj();
    if (const Nurbs<T>* m = src.model.Get()) {
        if (int32_t(type) == -1) {
            model.MoveObj(m->Clone());
        } else {
            // A result that is not a Nurbs<T> is deleted by c, and the copy is left without a
            // model.
            std::unique_ptr<BaseNurbs<T>> c(m->CloneCacheType(type));
            if (auto* n = dynamic_cast<Nurbs<T>*>(c.get())) {
                c.release();
                model.MoveObj(n);
            }
        }
    }
    selPnt.Ini(src.selPnt.m_arr);
    selEtp.Ini(src.selEtp.m_arr);
    selElem.Ini(src.selElem.m_arr);
    params.Reset();
    for (int i = 0; i < src.params.Count(); ++i) {
        const CacheParam* p = src.params[i];
        // Null slots are kept here, unlike in Export, so parameter indices match the source's.
        if (!p) {
            params.Add(nullptr, src.params.Count());
            continue;
        }
        std::unique_ptr<Cell> c(Cell::CreateByKey(p->CellSKey()));
        auto* q = dynamic_cast<CacheParam*>(c.get());
        if (q)
            c.release();
        else
            q = new CacheParam;
        q->Copy(*p);
        params.Add(q, src.params.Count());
    }
}

template <class T>
const CacheParam* NurbsCache<T>::FindParamP(uint32_t flags) const {
    // The earliest match in list order wins: flags 6 finds a parameter flagged 2 or 4, while flags
    // 0 finds none.
    for (int i = 0; i < params.Count(); ++i)
        if (params[i] && (params[i]->ParamFlag() & flags) != 0)
            return params[i];
    return nullptr;
}

template class NurbsCache<double>;
