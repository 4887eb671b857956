/*
 * Freezes a wrap's NURBS cache when its focus buffer is built and draws the frozen edges as dots,
 * so the start shape stays available while the object is rebuilt.
 */
#include "objects/FocusBuff.h"

WrapNurbsFocusBuff::WrapNurbsFocusBuff(BWrap& wrap) : WrapFocusBuff(wrap) {
    wrap.ReadNurbsCacheDefer();
    const NurbsCache<double>* src = WrapNurbsCacheP(wrap);
    if (!src || !src->model.Get())
        return;
    m_cache.MoveObj(src->Clone(e_CacheGeomType(-1)));
    // A clone without a model is dropped, so a kept cache implies a model and IsDownCache and
    // IsDownNurbs agree.
    if (!m_cache->model.Get())
        m_cache.ResetObj();
}

void DrawNurbsEdgDots(Vpt<double>& vpt, const Nurbs<double>& model, int spacing, e_Col col,
                      const CSys<double>* cs) {
    for (int i = 0; i < model.elems.Count(); ++i) {
        const Element<double>* e = model.elems[i];
        // The loop below draws its first edge before it asks for a next one, so an element without
        // edges must be skipped here.
        if (!e || e->CalcElemEdgCount() == 0)
            continue;
        EdgTopo edge{i, 0, 0};
        do
            e->DrawEdgDots(vpt, edge, spacing, e_DashDot(1), col, cs);
        while (e->IterElemEdgFwd(edge));
    }
}

void WrapNurbsFocusBuff::DrawDownStat(Vpt<double>& vpt) const {
    if (const Nurbs<double>* m = DownNurbsP())
        DrawNurbsEdgDots(vpt, *m, 15, e_Col(10), &ObjCSys());
}

WrapFocusBuff* WrapNurbsFocusBuff::CreateFocusBuff(BWrap& wrap) {
    const int k = wrap.kind;
    if (k == 2 || k == 4 || k == 5 || k == 6)
        return new WrapNurbsFocusBuff(wrap);
    return new WrapFocusBuff(wrap);
}
