/*
 * Keeps a world copy of a wrap's NURBS model and turns the snap picks found on it into entries of
 * the event's lists. SnapGeom and NurbsDeferSL first call RefreshSnapNurbs, which decides from
 * stamp and source whether the copy is current and, if not, hands a new model to Take.
 * DrawSnapStat does not refresh and draws whatever model is held.
 */
#include "objects/SnapBuff.h"

#include "geometry/mesh/nurbs/SnapNurbs.h"
#include "options/drawing/SnapOpt.h"

uint32_t NurbsSnapBuff::NearFlags(f_SnapMask mask) {
    uint32_t n = 0;
    if (HasSnapBits(mask, 0x400000))
        n = 0x1C60;
    else if (HasSnapBits(mask, 0x800000))
        n = 0x1C00;
    // Adds nothing after the 0x400000 case, whose 0x1C60 already contains 0x1C00; with 0x2000000
    // alone, n goes from 0 to 0x1C00.
    if (HasSnapBits(mask, 0x2000000))
        n |= 0x1C00;
    return n;
}

void NurbsSnapBuff::Take(Nurbs<double>* model, const Nurbs<double>* src) {
    m_model.MoveObj(model);
    m_src = src ? SSlave<PickModel<double>>(static_cast<const PickModel<double>&>(*src))
                : SSlave<PickModel<double>>();
    // A world copy keeps its faces and surfaces on the source's table, so
    // the source is what is checked: a damaged model is kept (its stamp says
    // it is current) but never snapped to.
    const Nurbs<double>* checked = src ? src : model;
    // model is tested first because checked is null too when the base object gave no model.
    m_valid = model && checked->IsValidAsrt();
    if (!m_valid)
        return;
    for (int i = 0; i < model->elems.Count(); ++i)
        if (Element<double>* e = model->elems[i]) {
            e->RefreshBoxRecur();
            e->RefreshBubble(e_PAxis_Persp);
        }
}

bool NurbsSnapBuff::RefreshSnapNurbs() {
    BWrap& w = WrapM();
    const CSys<double> cs = w.GetPlatfObjCSys();
    const WrapFocusBuff* focus = w.FocusBuffP();
    if (focus && focus->IsDownNurbs()) {
        const NurbsCache<double>& cache = *focus->DownCacheP();
        // m_stamp holds the cache's stamp in this branch but the wrap's DirtyDataCnt in the
        // others, so equal numbers alone prove nothing; IsFrom must also confirm the source.
        if (!m_model.IsNull() && cache.Stamp() == m_stamp && IsFrom(cache.model.Get()))
            return false;
        Take(new Nurbs<double>(*cache.model, cs, e_CloneP(0), e_ClonePnt(0)), cache.model.Get());
        m_stamp = cache.Stamp();
        return true;
    }
    if (w.IsValidGeom() && (w.kind == 5 || w.kind == 6)) {
        const NurbsCache<double>* held = WrapNurbsCacheP(w);
        // Tested against the cache as it stands, so a current model returns before
        // ReadNurbsCacheDefer is called.
        if (!m_model.IsNull() && w.DirtyDataCnt() == m_stamp && held && IsFrom(held->model.Get()))
            return false;
        w.ReadNurbsCacheDefer();
        const NurbsCache<double>* cache = WrapNurbsCacheP(w);
        if (!cache || !cache->model.Get())
            return false;
        Take(new Nurbs<double>(*cache->model, cs, e_CloneP(0), e_ClonePnt(0)), cache->model.Get());
        m_stamp = w.DirtyDataCnt();
        return true;
    }
    if (w.kind >= 1 && w.kind <= 4) {
        // While a focus buffer exists, a model already held is kept whatever the count says.
        if (!m_model.IsNull() && (focus || w.DirtyDataCnt() == m_stamp))
            return false;
        m_model.ResetObj();
        // With no source, m_src is emptied and IsFrom fails, so a later switch to a cache branch
        // makes a new copy even if the stamps match.
        Take(w.CalcNurbsFromBaseObj(&cs), nullptr);
        m_stamp = w.DirtyDataCnt();
        return true;
    }
    return false;
}

SSlave<PickModel<double>> NurbsSnapBuff::NurbsDeferSL() {
    RefreshSnapNurbs();
    if (m_model.IsNull() || !m_valid)
        return SSlave<PickModel<double>>();
    return SSlave<PickModel<double>>(static_cast<const PickModel<double>&>(*m_model));
}

void NurbsSnapBuff::DrawSnapStat(Vpt<double>& vpt) {
    if (const Nurbs<double>* m = m_model.Get())
        DrawNurbsEdgDots(vpt, *m, 10, e_Col(4), nullptr);
}

void NurbsSnapBuff::SnapGeom(Event<double>& event, f_SnapMask mask) {
    RefreshSnapNurbs();
    if (m_model.IsNull() || !m_valid)
        return;
    BWrap& w = WrapM();
    const SSlave<Wrap<double>> link = w.WrapSL();
    const uint32_t n = NearFlags(mask);
    if (HasSnapBits(mask, f_SnapMask_Pivot))
        event.AddWrapSnapPivot(link);
    // The near kinds are searched along with the requested ones, and each pick is sorted by its
    // own mask below.
    SnapNurbs<double> snap(*m_model, event, f_SnapMask(uint32_t(mask) | n), true,
                           double(SnapOptOfTree().Int(SnapOpt::kSnapPix)));
    Container<GeomEventPick<double>>& picks = snap.ResultPicksM();
    EventSnaps<double>& lists = event.AllocSnaps();
    for (int i = 0; i < picks.Count(); ++i) {
        GeomEventPick<double>* p = picks[i];
        if (!p)
            continue;
        p->AllocWrap(link);
        const bool isNear = HasSnapBits(p->mask, n);
        const bool isSnap = HasSnapBits(p->mask, uint32_t(mask));
        if (!isNear && !isSnap)
            continue;
        // From here the event's lists take the pick over; picks of neither kind were skipped above
        // and stay in the container.
        picks.ExcludeItem(i);
        // A pick of both kinds is offered twice: the near list gets a copy.
        if (isNear)
            lists.AddSnapNear(isSnap ? p->Clone() : p, 0);
        if (isSnap) {
            lists.AddSnap(p, 0);
            lists.AddSnapEdg(*p, 0);
        }
    }
}
