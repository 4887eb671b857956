#pragma once
// A NURBS model kept with the point, edge and element selections and the
// parameter cells of a tool step, so that the step can be stored and
// restored. It keeps the identity of Cell.
//
// Stored as: the model block, the three selections (int32 count, raw
// records), then from data version 2025.01 an int32 parameter count and per
// parameter its u64 class key and its own block.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/ContCells.h"
#include "foundation/Container.h"
#include "foundation/MemBlock.h"
#include "foundation/SRef.h"
#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/nurbs/Nurbs.h"

// The first data version whose cache blocks carry parameters.
inline constexpr double kNurbsCacheParamVer = 2025.01;

template <class T>
class NurbsCache : public Cell {
    SMaster<Cell> m_this;  // first: weak links to the cache

public:
    // Empty: no model, empty selections and parameters, a new cache id.
    NurbsCache() : m_this(kThisLink, this), cacheId(AllocUniqueId()) {}
    // A copy of src by CopyCache.
    NurbsCache(const NurbsCache& src, e_CacheGeomType type) : NurbsCache() { CopyCache(src, type); }
    NurbsCache(const NurbsCache&) = delete;
    NurbsCache& operator=(const NurbsCache&) = delete;
    ~NurbsCache() override;

    // A new copy (the caller owns it): type -1 clones the model whole, any
    // other type takes the model's CloneCacheType.
    NurbsCache* Clone(e_CacheGeomType type) const { return new NurbsCache(*this, type); }
    // Takes src's counters, model (as Clone says; none when src has none),
    // selections and clones of its parameters.
    void CopyCache(const NurbsCache& src, e_CacheGeomType type);
    // The first parameter whose flag shares a bit with flags; null without.
    const CacheParam* FindParamP(uint32_t flags) const;
    // The counter snap buffers compare: it changes with every model read.
    int32_t Stamp() const { return modelRev; }

    bool IsThisSM() const override { return true; }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    // The form written now carries the parameters.
    double DataVer() const override { return kNurbsCacheParamVer; }
    // False without a model or at the first failed write.
    bool Export(MemBlockW& w) const override;
    // Replaces model, selections and parameters by the block's. False on a
    // bad model, bad selections, a parameter key that is not in the class
    // table or names no parameter cell, a parameter block that fails, or
    // memory that cannot be had (no exception leaves the reader); the cache
    // is then left as it was. Edges the parameters name get fresh segment
    // ids.
    bool Import(MemBlockR& r, double version) override;

    // Process-wide cache numbers: 0, 1, 2 ... (any thread).
    static int32_t AllocUniqueId();

    int32_t cacheId;               // from AllocUniqueId
    int32_t modelRev = 0;          // +1 per model read
    int32_t selRev = 0;            // 0 while selections are being read, 1 after
    int32_t stepCount = 0;         // left to the tools that keep the cache
    SObject<Nurbs<T>> model;       // owned, none at first
    DArPntICell selPnt;            // point indices
    DArEtpCell selEtp;             // element, loop, edge
    DArElemICell selElem;          // element indices
    Container<CacheParam> params;  // owned parameter cells

private:
    // Import's reading; may throw when memory runs out.
    bool ImportAside(MemBlockR& r, double version);
};

extern template class NurbsCache<double>;
