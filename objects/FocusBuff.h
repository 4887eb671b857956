#pragma once
// The focus buffer of a wrap whose object has a NURBS model: beside the
// systems, a copy of the object's cache as it was at the mouse-down, which
// the snap buffer snaps against while the object is dragged and rebuilt.

#include "geometry/mesh/nurbs/NurbsCache.h"
#include "view/BWrap.h"
#include "view/WrapBuffs.h"

// The wrap's NURBS cache; null without one.
inline NurbsCache<double>* WrapNurbsCacheP(const BWrap& wrap) {
    return static_cast<NurbsCache<double>*>(wrap.NurbsCacheCell());
}

// Every edge of every element of model as dots (dash-dot kind 1), in cs.
void DrawNurbsEdgDots(Vpt<double>& vpt, const Nurbs<double>& model, int spacing, e_Col col,
                      const CSys<double>* cs);

class WrapNurbsFocusBuff : public WrapFocusBuff {
    CELL_DECLARE_KEYS(WrapFocusBuff, "WrapNurbsFocusBuff")

    // Reads the wrap's cache and keeps a whole copy of it when it holds a
    // model.
    explicit WrapNurbsFocusBuff(BWrap& wrap);

    bool IsDownCache() const override { return !m_cache.IsNull(); }
    bool IsDownNurbs() const override { return !m_cache.IsNull() && m_cache->model.Get() != nullptr; }
    const NurbsCache<double>* DownCacheP() const override { return m_cache.Get(); }
    const Nurbs<double>* DownNurbsP() const override {
        return m_cache.IsNull() ? nullptr : m_cache->model.Get();
    }
    // Every edge of the frozen model as dots, in the focus-start system.
    void DrawDownStat(Vpt<double>& vpt) const override;

    // A focus buffer for the wrap's kind: with a cache copy for kinds 2, 4,
    // 5 and 6, of systems only otherwise. The caller owns it.
    static WrapFocusBuff* CreateFocusBuff(BWrap& wrap);

private:
    SObject<NurbsCache<double>> m_cache;
};
