// The edit tool's picks: gathered under the cursor from the model or the
// scene object, decided into an add, a remove or an edit, and handed to the
// zone groups.

#include <limits>

#include "tools/framework/EditTool.h"

namespace {

// The edge kind of an element's edges in a snap mask: curve segments,
// polygon edges or surface edges.
uint32_t EdgMaskOf(const Element<double>& el) {
    // The tests run in a fixed order and the first match wins, so a mask holding both curve and
    // surface bits counts as curve segments. The 0 for an element of none of these kinds fails the
    // mask test in AddElemEdgPicks.
    const uint32_t m = el.ElemSNapMask();
    if (m & f_SnapMask_Cur)
        return f_SnapMask_CurSeg;
    if (m & f_SnapMask_Pol)
        return f_SnapMask_PolEdg;
    if (m & f_SnapMask_Surf)
        return f_SnapMask_SurfEdg;
    return 0;
}

// Every edge pick of the element when its edge kind is in the mask.
void AddElemEdgPicks(Container<GeomPick<double>>& picks, const Element<double>& el, int elem, uint32_t mask) {
    // The count must be checked before the loop: the do-while asks for the pick of edge 0 before
    // it first tests for the end, which an element without edges could not answer.
    if (!(EdgMaskOf(el) & mask) || el.CalcElemEdgCount() == 0)
        return;
    EdgTopo e{elem, 0, 0};
    do
        if (GeomPick<double>* p = el.CalcElemEdgPick(e))
            picks.Add(p, 64);
    while (el.IterElemEdgFwd(e));
}

}  // namespace

// Folds "no snap list" and "an empty list" into null, so that CalcNurbsPicks needs one test. The
// list still belongs to the event.
const EventSnaps<double>* EditTool::EventPicks(const BEvent& event) {
    const EventSnaps<double>* s = event.snaps.Get();
    return s && s->Count() > 0 ? s : nullptr;
}

// Appends to picks without clearing it and returns the interval it added: with 4 picks already
// there and 3 found, the result is Interval(4, 3).
Interval EditTool::CalcNurbsPicks(Container<GeomPick<double>>& picks, const Nurbs<double>& model,
                                  const BEvent& event) const {
    const int first = picks.Count();
    const bool ctrl = event.IsConstraintKey();
    // The constraint key widens the mask only for finding elements. The edges gathered for them
    // further down are filtered by PickMask() alone, so a hit of a kind that only PickMaskCtrl()
    // admits can choose an element without adding a pick of that kind.
    const uint32_t mask = PickMask() | (ctrl ? PickMaskCtrl() : 0u);
    const double r = event.CalcVptSelThresh();
    Container<GeomEventPick<double>> found;
    // The candidates the event's snap evaluation found on this model come
    // first; without any the elements are asked.
    if (const EventSnaps<double>* s = EventPicks(event))
        for (int k = 0; k < s->Count(); ++k)
            if (const GeomEventPick<double>* c = (*s)[k];
                c && c->GPick() && c->WrapSnapNurbs().Get() == &model && (c->mask & mask) != 0)
                found.Add(c->Clone(), 16);
    // One usable event candidate is enough to skip the element loop. Candidates on another model,
    // without a geometry pick or outside the mask were not copied, so they do not suppress it.
    const bool fromEvent = found.Count() > 0;
    for (int i = 0; i < model.elems.Count() && !fromEvent; ++i) {
        const Element<double>* el = model.elems[i];
        if (!el)
            continue;
        if (event.selMode == e_MouseSelect_Box)
            el->CalcSnapRect(found, event, f_SnapMask(mask), i);
        else if (event.selMode == e_MouseSelect_Lasso)
            el->CalcSnapLasso(found, event, f_SnapMask(mask), i);
        else
            el->CalcSnap(found, event, f_SnapMask(mask), i, r);
    }
    if (!ctrl) {
        // A single pick keeps the nearest candidate (of equals the nearer to
        // the camera); an area keeps them all.
        const bool single = event.selMode != e_MouseSelect_Box && event.selMode != e_MouseSelect_Lasso;
        // Points into found, which dies with this call; that is why the winner is cloned into
        // picks. Between candidates at dist 2 with depths 9 and 5 the second wins, and on a full
        // tie the earlier one stays.
        const GeomEventPick<double>* best = nullptr;
        for (int k = 0; k < found.Count(); ++k) {
            const GeomEventPick<double>* s = found[k];
            if (!s || !s->GPick())
                continue;
            if (!single)
                picks.Add(s->GPick()->Clone(), 64);
            else if (!best || s->dist < best->dist || (s->dist == best->dist && s->depth < best->depth))
                best = s;
        }
        if (best)
            picks.Add(best->GPick()->Clone(), 64);
        return Interval(first, picks.Count() - first);
    }
    // With the constraint key a hit element gives all its edges; a click on
    // nothing gives every edge of the model.
    DynamicArray<int> elems;
    // Several candidates may lie on one element. Collecting unique indices gives its edges once:
    // hits on elements 3, 3 and 7 leave 3 and 7.
    for (int k = 0; k < found.Count(); ++k)
        if (found[k] && found[k]->GPick())
            elems.AddUnique(found[k]->GPick()->ItemI(), 16);
    for (int k = 0; k < elems.Count(); ++k)
        if (const Element<double>* el = model.ElemAt(elems[k]))
            AddElemEdgPicks(picks, *el, elems[k], PickMask());
    if (elems.Count() == 0)
        for (int i = 0; i < model.elems.Count(); ++i)
            if (const Element<double>* el = model.elems[i])
                AddElemEdgPicks(picks, *el, i, PickMask());
    return Interval(first, picks.Count() - first);
}

// The model takes precedence, and the object is asked only when there is no model. Either way at
// most one interval is built, so the picks go to group 0. Hovering (phase 3) passes apply as
// false: the marker may be decided, but no zone changes.
void EditTool::ProcessingMouse(BEvent& event) {
    Container<GeomPick<double>> picks;
    DynamicArray<Interval> ranges;
    if (const Nurbs<double>* m = m_model.Get()) {
        ranges.Add(CalcNurbsPicks(picks, *m, event), 1);
    } else if (GObj* obj = m_obj.Get()) {
        if (event.selMode == e_MouseSelect_Box || event.selMode == e_MouseSelect_Lasso)
            obj->PickGeomArea(picks, f_SnapMask(PickMask()), event);
        else if (event.IsConstraintKey())
            obj->PickGeomAll(picks, f_SnapMask(PickMask()), event);
        else
            obj->PickGeom(picks, f_SnapMask(PickMask()), event);
        ranges.Add(Interval(0, picks.Count()), 1);
    }
    ProcessingPicksToZones(picks, ranges, event.phase != 3);
}

// Clearing the marker first makes the decision depend on the present zones, outside zone edit
// mode. With 10 picks of which 4 are owned, the missing 6 are offered to the zones; with all 10
// owned, they are removed.
void EditTool::ProcessingAll() {
    m_pickMarker = kPickUndecided;
    Container<GeomPick<double>> picks;
    DynamicArray<Interval> ranges;
    if (const Nurbs<double>* m = m_model.Get()) {
        for (int i = 0; i < m->elems.Count(); ++i)
            if (const Element<double>* el = m->elems[i])
                AddElemEdgPicks(picks, *el, i, PickMask());
    } else if (const GObj* obj = m_obj.Get()) {
        obj->PickGeomEvery(picks, f_SnapMask(PickMask()));
    }
    ranges.Add(Interval(0, picks.Count()), 1);
    ProcessingPicksToZones(picks, ranges, true);
}

// Works in three steps: find the owning zone of each pick, settle the marker, then apply it group
// by group. In zoneOfPick, -1 means that no zone owns the pick; the add, remove and edit passes
// choose their picks by that value.
bool EditTool::ProcessingPicksToZones(const Container<GeomPick<double>>& picks,
                                      const DynamicArray<Interval>& ranges, bool apply) {
    DynamicArray<int> zoneOfPick;
    zoneOfPick.ReAlloc(picks.Count());
    for (int i = 0; i < zoneOfPick.Count(); ++i)
        zoneOfPick[i] = -1;
    int owned = 0;
    for (int j = 0; j < ranges.Count() && j < m_groups.Count(); ++j)
        if (ranges[j].start >= 0 && ranges[j].count > 0)
            owned += Zone::CalcPicksZoneI(zoneOfPick, picks, ranges[j], *m_groups[j]);
    // Zone edit mode overrides whatever marker was set. Otherwise an undecided marker is settled
    // by the first non-empty set of picks and then kept, so later calls go on adding or removing
    // even when they meet picks in the other state. With 3 of 5 picks owned the choice is add,
    // with 5 of 5 it is remove.
    if (EditZoneMode())
        m_pickMarker = kPickEdit;
    else if (m_pickMarker == kPickUndecided && picks.Count() > 0)
        m_pickMarker = owned < picks.Count() ? kPickAdd : kPickRemove;
    if (!apply)
        return false;
    bool changed = false;
    // Intervals past the last group are ignored.
    for (int j = 0; j < ranges.Count() && j < m_groups.Count(); ++j) {
        if (ranges[j].start < 0 || ranges[j].count <= 0)
            continue;
        // The call stands left of the || in each branch, so it still runs for later groups once
        // changed is true. Swapping the operands would skip them.
        if (m_pickMarker == kPickAdd || m_pickMarker == kPickAddToo)
            changed = AddPicksToZones(j, zoneOfPick, picks, ranges[j]) || changed;
        else if (m_pickMarker == kPickRemove)
            changed = RemPicksFromZones(j, zoneOfPick, picks, ranges[j]) || changed;
        else if (m_pickMarker == kPickEdit)
            changed = EditPicksInZones(j, zoneOfPick, picks, ranges[j]) || changed;
    }
    if (changed)
        Dirty();
    return changed;
}

bool EditTool::AddPicksToZones(int group, DynamicArray<int>& zoneOfPick,
                               const Container<GeomPick<double>>& picks, const Interval& range) {
    if (group < 0 || group >= m_groups.Count())
        return false;
    const ZoneGroup& grp = *m_groups[group];
    bool added = false;
    const int end = range.start + range.count;
    for (int p = range.start; p >= 0 && p < end && p < picks.Count(); ++p) {
        const GeomPick<double>* pick = picks[p];
        if (!pick || zoneOfPick[p] != -1)
            continue;
        // The usability starts unset for each pick, is handed to the zones in turn and then goes
        // on to AddPickToZones. The zones are asked again although zoneOfPick was filled earlier,
        // because a zone that took a previous pick of this loop may by now own this one.
        e_Bool use = e_Bool_Unset;
        bool owned = false;
        for (int z = 0; z < grp.Count() && !owned; ++z)
            if (const Zone* zone = grp[z]) {
                const int r = zone->CalcPickUsability(*pick, use);
                owned = r == e_ZoneUse_Own || r == e_ZoneUse_OwnStop;
            }
        if (owned)
            continue;
        const int z = AddPickToZones(group, *pick, use, picks.Count());
        // With -1 no zone took the pick, so it stays unowned and is not counted as a change.
        if (z != -1) {
            zoneOfPick[p] = z;
            ++m_changed;
            added = true;
        }
    }
    if (added) {
        Dirty();
        ZonesChanged();
    }
    return added;
}

bool EditTool::RemPicksFromZones(int group, DynamicArray<int>& zoneOfPick,
                                 const Container<GeomPick<double>>& picks, const Interval& range) {
    if (group < 0 || group >= m_groups.Count())
        return false;
    ZoneGroup& grp = *m_groups[group];
    bool changed = false;
    // Holds slot numbers only for the pick in hand. The slots are set to null rather than closed
    // up, so zone indices do not shift while the loops run.
    DynamicArray<int> emptied;
    const int end = range.start + range.count;
    for (int p = range.start; p >= 0 && p < end && p < picks.Count(); ++p) {
        const GeomPick<double>* pick = picks[p];
        if (!pick || zoneOfPick[p] == -1)
            continue;
        // The search does not stop at the first zone that gives the pick up, so a pick held by
        // several zones of the group leaves them all.
        for (int z = 0; z < grp.Count(); ++z) {
            Zone* zone = grp[z];
            if (!zone)
                continue;
            // A negative result means this zone had nothing to remove, 0 that the zone is now
            // empty, and a positive one that it lives on.
            const int r = zone->RemPick(*pick);
            if (r < 0)
                continue;
            ++m_changed;
            changed = true;
            if (r == 0)
                emptied.Add(z, 4);
        }
        // An emptied zone's slot goes at once, so no later pick asks it.
        grp.SetNull(emptied);
        emptied.Reset();
    }
    if (changed) {
        Dirty();
        // The gaps close with the order kept.
        DynamicArray<int> none;
        grp.Delete(none);
        ZonesChanged();
    }
    return changed;
}

bool EditTool::EditPicksInZones(int group, DynamicArray<int>& zoneOfPick,
                                const Container<GeomPick<double>>& picks, const Interval& range) {
    bool changed = false;
    // The phase comes from the tool's stored event, not from the caller; -1 is passed when there
    // is none.
    const int phase = m_event.Get() ? m_event.Get()->phase : -1;
    const int end = range.start + range.count;
    for (int p = range.start; p >= 0 && p < end && p < picks.Count(); ++p)
        if (picks[p] && zoneOfPick[p] != -1)
            changed = EditPickInZone(group, *picks[p], zoneOfPick[p], phase) || changed;
    if (changed) {
        Dirty();
        ZonesChanged();
    }
    return changed;
}

// A zone that fails does not stop the others, so on false the container can still hold the picks
// of the zones that succeeded.
bool EditTool::ExportPicks(Container<GeomPick<double>>& out) const {
    bool ok = true;
    for (int g = 0; g < m_groups.Count(); ++g) {
        const ZoneGroup& grp = *m_groups[g];
        for (int z = 0; z < grp.Count(); ++z)
            if (const Zone* zone = grp[z]; zone && !zone->ExportPicks(out))
                ok = false;
    }
    return ok;
}

void EditTool::CleanUpPickHnd() {
    for (int g = 0; g < m_groups.Count(); ++g) {
        ZoneGroup& grp = *m_groups[g];
        // The write index never runs ahead of z, so the slots can be packed in place with their
        // order kept: A, null, B becomes A, B with a count of 2.
        int k = 0;
        for (int z = 0; z < grp.count; ++z)
            if (grp.items[z])
                grp.items[k++] = grp.items[z];
        grp.count = k;
    }
    ZonesChanged();
}
