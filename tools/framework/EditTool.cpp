/*
 * Mouse gestures are turned into changes of zones, which sit in groups owned by the tool.
 * MouseDown picks one of three routes, a value handle, picks, or a drag of all zone values, and
 * MouseMove continues it from the current handle and the adjust key. Area drags restore the groups
 * from m_saved before picking again, so the snapshot must be taken at the press. The last event
 * stays linked from hover until MouseUp, and Draw uses it for the cursor marker. Cached zone boxes
 * live until ZonesChanged is called.
 */
#include "tools/framework/EditTool.h"

#include "data_structures/cell/Tag.h"

namespace {

// The order must follow the tag enum: entry i becomes tag i + 1, because "Fix" takes index 0. The
// assertion checks only the number of names, not their order.
const char* const kExTagNames[] = {"AngleThresh", "EditAllSketch", "ShowZone", "ShowHnd", "ShowHndVal"};
static_assert(std::size(kExTagNames) == EditTool::kTagShowHndVal);

bool IsAreaSelect(const BEvent& event) {
    return event.selMode == e_MouseSelect_Box || event.selMode == e_MouseSelect_Lasso;
}

}  // namespace

EditTool::EditTool() {
    EditTool::AllocTags();
}

EditTool::EditTool(Nurbs<double>& model) : EditTool() {
    m_model = model;
    m_groups.Add(new ZoneGroup, 1);
}

EditTool::EditTool(GObj& obj) : EditTool() {
    m_obj = obj;
    m_groups.Add(new ZoneGroup, 1);
}

EditTool::~EditTool() {
    // Zones point back at the tool: they go first.
    m_saved.Reset();
    m_groups.Reset();
    m_event.ReleaseFromRef();
    m_obj.ReleaseFromRef();
    m_model.ReleaseFromRef();
}

void EditTool::IniExSceneObj(GObj& obj) {
    m_obj = obj;
    m_groups.Add(new ZoneGroup, 1);
}

// From an empty list the base adds "Fix" and the loop five more, six in all. A second call then
// finds more than five and adds nothing, so derived tags keep their indices.
void EditTool::AllocTags() {
    if (TagCount() == 0)
        BTool::AllocTags();
    if (TagCount() > 5)
        return;
    for (const char* name : kExTagNames)
        AddExTag(name);
}

// Matching is by name, so the option set may order its tags freely. Only the forward link is set
// here; BindExTag also registers the tag as a dependant.
void EditTool::ConnectExTagsOpt(HCell& opt) {
    for (int i = 0; i < TagCount(); ++i) {
        BTag* t = GetTagM(i);
        if (!t->IsExTag())
            continue;
        const int at = opt.FindTag(t->Name().GetString());
        Tag* target = at >= 0 ? opt.GetTagTM(at) : nullptr;
        if (target)
            static_cast<ExTag*>(t)->SetForward(*target);
    }
}

// The dependant entry is removed through the target, so this has to happen before the forward link
// is dropped.
void EditTool::ReleaseExTag(int tag) {
    if (tag >= TagCount() || !GetTag(tag)->IsExTag())
        return;
    auto* t = static_cast<ExTag*>(GetTagM(tag));
    if (Tag* target = t->Target())
        if (Synapser* syn = target->SynM())
            syn->Remove(*t);
    t->ReleaseForward();
}

void EditTool::BindExTag(int tag, Tag& option) {
    ReleaseExTag(tag);
    if (tag >= TagCount() || !GetTag(tag)->IsExTag())
        return;
    auto* t = static_cast<ExTag*>(GetTagM(tag));
    t->SetForward(option);
    option.SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*t)));
}

// The -1 lets callers tell an unbound switch from one bound to 0.
int EditTool::BoundInt(int tag) const {
    if (tag >= TagCount())
        return -1;
    const BTag* t = GetTag(tag);
    return t->IsData() ? t->Int() : -1;
}

void EditTool::Reset() {
    // The groups stay: one per wrap (or the model's or object's one).
    for (int g = 0; g < m_groups.Count(); ++g)
        m_groups[g]->Reset();
    for (int g = 0; g < m_saved.Count(); ++g)
        m_saved[g]->Reset();
    ZonesChanged();
    BTool::Reset();
}

int EditTool::ZoneCount() const {
    int n = 0;
    for (int g = 0; g < m_groups.Count(); ++g)
        n += m_groups[g]->Count();
    return n;
}

// Start with id (0, 0, 0) and pass it back unchanged. With two handles in the first zone, the
// calls leave (1, 0, 0) and (2, 0, 0), and the next moves on to zone 1 with x back at 0. True can
// come with a null link when a zone has no handle object at that index, so callers test the link.
bool EditTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int /*mode*/) const {
    link.ReleaseFromRef();
    // id names the next handle to give: (handle, zone, group).
    for (; id.z < m_groups.Count(); ++id.z, id.y = 0, id.x = 0) {
        const ZoneGroup& grp = *m_groups[id.z];
        for (; id.y < grp.Count(); ++id.y, id.x = 0) {
            const Zone* z = grp[id.y];
            if (z && id.x < z->HndCount()) {
                if (HndLeg* h = z->HndM(id.x))
                    link = *h;
                ++id.x;
                return true;
            }
        }
    }
    return false;
}

// A nonzero result from the base means the hover was taken there, and the stored event and marker
// stay as they were.
int EditTool::MouseHover(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseHover(event, scene))
        return r;
    m_event = event;
    m_pickMarker = kPickUndecided;
    return 0;
}

// dst is emptied first, so it must not be the same container as src. Null slots and zones without
// a copy are left out, so zone indices in the copy can be lower than in the source.
bool EditTool::CopyGroups(Container<ZoneGroup>& dst, const Container<ZoneGroup>& src) {
    dst.Reset();
    bool whole = true;
    for (int g = 0; g < src.Count(); ++g) {
        auto* grp = new ZoneGroup;
        for (int z = 0; z < src[g]->Count(); ++z)
            if (const Zone* zone = (*src[g])[z]) {
                Zone* c = zone->Clone();
                whole = whole && c;
                if (c)
                    grp->Add(c, 16);
            }
        dst.Add(grp, 4);
    }
    return whole;
}

int EditTool::MouseDown(BEvent& event, BScene& /*scene*/) {
    m_pickMarker = kPickUndecided;
    m_changed = 0;
    m_event = event;
    ReleaseCurHnd();
    // The button set takes the press before handles and picks, as it takes
    // hover and move.
    if (const int r = ButtonsM().MouseDown(event))
        return r;
    // Either modifier key skips the handle test, so a press on a handle then goes on to picking or
    // to the drag of all zones.
    if (!event.IsAdjustCloneKey() && !event.IsConstraintKey()) {
        const SSlave<HndLeg> hnd = HndLeg::CalcSnapToHnd(*this, event, e_Alignment(2));
        if (HndLeg* h = hnd.Get()) {
            SetCurHnd(h);
            h->DownHnd();
        }
    }
    if (CurHnd())
        return 6;
    if (!event.IsAdjustCloneKey()) {
        // The snapshot comes before ProcessingMouse; taken later, it would already hold this
        // press's picks and a shrinking area could not undo them.
        if (IsAreaSelect(event))
            m_savedWhole = CopyGroups(m_saved, m_groups);
        ProcessingMouse(event);
    } else {
        // Each zone is told of the press here; MouseMove then calls AdjustValue on the same zones
        // while the key is held.
        for (int g = 0; g < m_groups.Count(); ++g)
            for (int z = 0; z < m_groups[g]->Count(); ++z)
                if (Zone* zone = (*m_groups[g])[z])
                    zone->DownZone();
    }
    return 6;
}

int EditTool::MouseMove(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseMove(event, scene))
        return r;
    m_event = event;
    // An area step picks afresh, so its count of changes starts again instead of adding up over
    // the drag.
    if (IsAreaSelect(event))
        m_changed = 0;
    // A handle caught at the press keeps the whole drag; no picking happens while it is current.
    if (HndLeg* cur = CurHndM()) {
        if (cur->val.IsValAdjust(event.IsAdjustCloneKey() ? 1 : 0) && cur->AdjustValue(event))
            Dirty();
        return 8;
    }
    if (!event.IsAdjustCloneKey()) {
        // A snapshot that lacks a zone of a kind that cannot copy itself
        // would lose it: the area then only adds to what is there.
        if (IsAreaSelect(event) && m_savedWhole) {
            CopyGroups(m_groups, m_saved);
            ZonesChanged();
        }
        ProcessingMouse(event);
    } else {
        bool changed = false;
        for (int g = 0; g < m_groups.Count(); ++g)
            for (int z = 0; z < m_groups[g]->Count(); ++z)
                if (Zone* zone = (*m_groups[g])[z])
                    changed = zone->AdjustValue(event) || changed;
        // AdjustValue stands before the || above so that it runs for every zone; the other way
        // round, the first changed zone would stop the rest from moving.
        if (changed)
            Dirty();
    }
    return 8;
}

// The base sees the release while the marker and event are still those of the gesture. Once the
// event is released, Draw shows no cursor marker until another mouse event is stored.
int EditTool::MouseUp(BEvent& event, BScene& scene) {
    const int r = BTool::MouseUp(event, scene);
    m_pickMarker = kPickNone;
    m_event.ReleaseFromRef();
    return r;
}

const char* EditTool::MarkerText(int32_t marker, bool constraint) {
    switch (marker) {
        case kPickUndecided:
            return constraint ? " ??" : " ?";
        case kPickAdd:
            return constraint ? " ++" : " +";
        case kPickRemove:
            return constraint ? " --" : " -";
        default:
            return nullptr;
    }
}

void EditTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    // A bound option overrides the caller's flag in both directions, while -1 leaves the flag as
    // passed. With "ShowHnd" at 0 the handle flag is cleared, which also hides zones and their
    // values whatever "ShowHndVal" says.
    const int showHnd = BoundInt(kTagShowHnd);
    const int showVal = BoundInt(kTagShowHndVal);
    if (showHnd >= 0)
        flags = showHnd ? (flags | f_ToolDraw_Hnd) : (flags & ~f_ToolDraw_Hnd);
    if (showVal >= 0)
        flags = showVal ? (flags | f_ToolDraw_HndVal) : (flags & ~f_ToolDraw_HndVal);
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z) {
            const Zone* zone = (*m_groups[g])[z];
            if (!zone || !(flags & f_ToolDraw_Hnd))
                continue;
            zone->Draw(vpt, DrawZoneFlag(), z);
            if ((flags & f_ToolDraw_HndVal) && zone->IsTouched())
                for (int h = 0; h < zone->HndCount(); ++h)
                    if (const HndLeg* hnd = zone->HndM(h))
                        hnd->DrawValue(vpt);
        }
    // One cursor hint is drawn: the current handle, else all handles while the adjust key is down,
    // else the marker text. The text appears only in a view whose axis matches the event's.
    if (const BEvent* ev = m_event.Get()) {
        if (const HndLeg* cur = CurHnd()) {
            vpt.DRAW_PNT(cur->Pos(), e_BrushSize(4), e_Col(3));
        } else if (ev->IsAdjustCloneKey()) {
            SSlave<HndLeg> link;
            Vec3<int> id;
            while (IterHnd(link, id, 0))
                if (const HndLeg* h = link.Get())
                    vpt.DRAW_PNT(h->Pos(), e_BrushSize(4), e_Col(3));
        } else {
            const char* text = MarkerText(m_pickMarker, ev->IsConstraintKey());
            if (text && ev->axis == vpt.PAxis())
                vpt.DRAW_TEXT_UP(ev->CalcSnapOut_leg(), 8, text, e_Col(3));
        }
    }
    if (flags & f_ToolDraw_Buttons)
        ButtonsM().Draw(vpt);
    BTool::Draw(vpt, flags);
}

void EditTool::Refresh() {
    if (IsDirty())
        for (int g = 0; g < m_groups.Count(); ++g)
            for (int z = 0; z < m_groups[g]->Count(); ++z)
                if (Zone* zone = (*m_groups[g])[z])
                    zone->Refresh();
    // The mask is recomputed even when the tool is not dirty, as long as "EditAllSketch" is bound.
    if (kTagEditAllSketch < TagCount() && GetTag(kTagEditAllSketch)->IsData())
        m_sketchMask = CalcSketchColor();
    BTool::Refresh();
}

const Box3<double>& EditTool::ZonesBoxDefer() {
    // The box's own set flag marks the cache as valid. If nothing gave a box, it stays unset and
    // the next call tries again.
    if (m_zonesBox.set)
        return m_zonesBox;
    // The model's box is used only when the groups have no slots at all; zones that yield no box
    // do not fall back to it.
    if (ZoneCount() > 0) {
        for (int g = 0; g < m_groups.Count(); ++g)
            for (int z = 0; z < m_groups[g]->Count(); ++z)
                if (const Zone* zone = (*m_groups[g])[z])
                    zone->CalcBox(m_zonesBox);
    } else if (const Nurbs<double>* m = m_model.Get()) {
        if (m->pnts.Count() > 0)
            m_zonesBox = m->CalcPntBox();
    }
    return m_zonesBox;
}

bool EditTool::CalcVptBoxDefer(Box2<double>& box, const Vpt<double>& vpt) {
    if (!IsPAxisView(vpt.PAxis()))
        return false;
    const Box3<double>& b = ZonesBoxDefer();
    box = Box2<double>();
    // True with an unset box means the view is suitable but there is nothing to enclose.
    if (!b.set)
        return true;
    const CSys<double>& cs = vpt.RCSysC();
    const Vec3<double> corners[] = {b.min, b.max};
    for (const Vec3<double>& c : corners)
        box += Vec2<double>((c - cs.O).Dot(cs.I), (c - cs.O).Dot(cs.J));
    return true;
}
