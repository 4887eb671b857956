/*
 * Collects picked rails in profile zones and turns them into curve indices or full rail geometry.
 * AddPickToZones fills the zones; Refresh passes tag changes on to the value type and the zones'
 * handles, and the exports read the zones' chains. A panel value takes the way back, through
 * ProfileHPickP to one handle pick, and marks the tool dirty. The tag indices are shared with
 * ProfileZone, so their order must hold.
 */
#include "tools/sketch/ProfileTool.h"

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "foundation/Sort.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "options/PresetOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/snap/CSnap.h"

namespace {

// "Type", "Adjust", "Range" of "ProfValType" for each "HndMode".
constexpr int kValTypeOfMode[2][3] = {{1, 0, 1}, {2, 0, 0}};
// Refresh uses the mode as row index, so a mode without a row would read past the table.
static_assert(sizeof(kValTypeOfMode) / sizeof(kValTypeOfMode[0]) == ec_RadAngMode::kCnt,
              "one value-type row per handle mode");

template <class E>
E* NewEnum(int32_t v) {
    auto* e = new E;
    e->m_val = v;
    return e;
}

}  // namespace

ProfileTool::ProfileTool() {
    ProfileTool::AllocTags();
}

ProfileTool::ProfileTool(SnapLw& snap) : EditTool(snap) {
    ProfileTool::AllocTags();
}

ProfileTool::ProfileTool(SnapLw& snap, Tag& placement, Tag& /*unused*/) : EditTool(snap) {
    ProfileTool::AllocTags();
    GetTagTM(kPlacement)->ConnectOptRecur(placement);
    // Runs after the connection, so the tool starts from the outside placement and not from its
    // own 0.
    ProfileTool::Refresh();
}

ProfileTool::~ProfileTool() = default;

void ProfileTool::AllocTags() {
    if (TagCount() > kProfValType)
        return;
    if (TagCount() < kHndMode)
        EditTool::AllocTags();
    // The four tags are added together and only onto exactly six, which gives them indices 6 to 9.
    // A partly filled set, say eight tags, is left as it is.
    if (TagCount() != kHndMode)
        return;
    AddTag("HndMode", NewEnum<ec_RadAngMode>(0));
    AddTag("Placement", NewEnum<ec_ProfHndPlace>(0));
    AddTag("EndMode", NewEnum<ec_ProfEndMode>(2));
    AddTag("ProfValType", new ValType);
}

void ProfileTool::DefaultTags() {
    if (TagCount() >= kProfTagCount) {
        if (Cell* vt = GetTagM(kProfValType)->GetDirt())
            if (auto* set = dynamic_cast<HCell*>(vt))
                set->DefaultTags();
        const int defaults[][2] = {{kEndMode, 2}, {kPlacement, 0}, {kHndMode, 0}};
        for (const auto& [tag, v] : defaults)
            if (int* p = GetTagM(tag)->IntDirt())
                *p = v;
    }
    BTool::DefaultTags();
}

int ProfileTool::TagIntOr(int tag, int fallback) const {
    // Covers a tool whose tags are not all there yet, and a tag that holds no data.
    if (tag >= TagCount())
        return fallback;
    const BTag* t = GetTag(tag);
    return t->IsData() ? t->Int() : fallback;
}

int ProfileTool::HndMode() const {
    return TagIntOr(kHndMode, 0);
}

void ProfileTool::Refresh() {
    if (IsDirty() && TagCount() >= kProfTagCount) {
        if (Tag* mode = GetTagTM(kHndMode); mode->IsDirty()) {
            // The tag is refreshed before it is read, so a connected tag gives its current value.
            // Mode 1, for example, writes 2, 0, 0 into the value type's first three tags; a mode
            // outside the table leaves them alone.
            mode->Refresh();
            const int m = mode->Int();
            Cell* vt = GetTagM(kProfValType)->GetM();
            auto* set = dynamic_cast<HCell*>(vt);
            if (set && m >= 0 && m < ec_RadAngMode::kCnt)
                for (int i = 0; i < 3 && i < set->TagCount(); ++i)
                    if (int* p = set->GetTagM(i)->IntDirt())
                        *p = kValTypeOfMode[m][i];
        }
        if (Tag* place = GetTagTM(kPlacement); place->IsDirty()) {
            place->Refresh();
            for (int g = 0; g < ZoneGroupCount(); ++g)
                for (int z = 0; z < Group(g).Count(); ++z)
                    if (auto* zone = dynamic_cast<ProfileZone*>(GroupM(g)[z]))
                        zone->RefreshPlacement();
        }
    }
    // Comes last, so the base refresh already sees the new value type and handle places.
    EditTool::Refresh();
}

void ProfileTool::Reset() {
    if (kHndMode < TagCount())
        if (int* m = GetTagM(kHndMode)->IntDirt())
            *m = 0;
    EditTool::Reset();
}

int ProfileTool::AddPickToZones(int set, const GeomPick<double>& pick, e_Bool& use, int step) {
    if (!pick.IsCurSegI() && !pick.IsSurfEdgI())
        return -1;
    if (set < 0 || set >= ZoneGroupCount() || TagCount() < kProfTagCount)
        return -1;
    ZoneGroup& zones = GroupM(set);
    // A pick some zone already owns returns that zone's index and changes nothing, so picking a
    // rail twice makes no second zone.
    for (int z = 0; z < zones.Count(); ++z)
        if (zones[z] && zones[z]->CalcPickUsability(pick, use) == e_ZoneUse_Own)
            return z;
    zones.Add(new ProfileZone(*this, set, pick, *GetTagTM(kProfValType)), step);
    ZonesChanged();
    return zones.Count() - 1;
}

void ProfileTool::ExportCurI(DynamicArray<int>& out) const {
    for (int g = 0; g < ZoneGroupCount(); ++g)
        for (int z = 0; z < Group(g).Count(); ++z)
            if (const auto* zone = dynamic_cast<const ProfileZone*>(Group(g)[z]))
                for (int i = 0; i < zone->Chain().Count(); ++i)
                    if (const GeomPick<double>* p = zone->Chain()[i]->Pick(); p && p->IsCurPick())
                        out.Add(p->ItemI(), 16);
    if (out.Count() < 2)
        return;
    // Sorting brings equal indices together, so one pass can drop repeats. From 5, 2, 5, 3 comes
    // 2, 3, 5, 5; kept ends at 3 and the last entry is cut. Entries already in out are sorted and
    // thinned along with the new ones.
    SortArray(out.data, 0, out.Count() - 1);
    int kept = 1;
    for (int i = 1; i < out.Count(); ++i)
        if (out[i] != out[kept - 1])
            out[kept++] = out[i];
    while (out.Count() > kept)
        out.Delete(out.Count() - 1);
}

bool ProfileTool::ExportRailsLegacy(Curs& curs, VectorArray<Vec3<double>, double>& pts,
                                    DynamicArray<double>& radii, DynamicArray<double>& angles,
                                    Container<DynamicArray<int>>& idx) {
    if (ZoneGroupCount() == 0 || Group(0).Count() == 0)
        return false;
    const ZoneGroup& zones = Group(0);
    for (int z = 0; z < zones.Count(); ++z) {
        const auto* zone = dynamic_cast<const ProfileZone*>(zones[z]);
        auto* rail = new DynamicArray<int>;
        // Added before the type check, so idx keeps one list per zone in zone order. A zone of
        // another type leaves an empty list and adds no curve.
        idx.Add(rail, 16);
        if (!zone)
            continue;
        const Container<ChainHPick>& chain = zone->Chain();
        const bool closed = ChainHPick::IsClosed(chain);

        Container<BaseSeg<double>> segs;
        zone->ExportRailNSeg(segs, -1);
        Cur* cur = curs.AddEmptyCurM(16);
        for (int j = 0; j < segs.Count(); ++j) {
            BaseSeg<double>* s = segs.items[j];
            // The slot is cleared before the curve takes the segment over, so the segment never
            // has two owners.
            segs.items[j] = nullptr;
            if (s)
                cur->MoveSegBB(s, 4);
        }
        cur->closed = closed ? 1 : 0;
        // Needs the finished segment list and the closed state, so it follows the loop.
        BaseSeg<double>::RefreshNoPntCur(*curs.PntStore, cur->SegM(), closed);
        cur->RefreshBoxRecur();

        VectorArray<Vec2<double>, double> pairs;
        zone->ExportRadAng(pairs);
        // One handle position per chain pick's start, and the open rail's end.
        auto put = [&](const PosHPick* pos, int pair) {
            const auto* ph = dynamic_cast<const ProfileHPick*>(pos);
            // A position without a handle ends this rail's list; points written before it stay.
            if (!ph || !ph->Hnd())
                return false;
            // The index is taken before the point is added: with 3 points in pts, the new one is
            // number 3.
            rail->Add(pts.Count(), 16);
            pts.Add(ph->Hnd()->pos, 16);
            // A pair from the zone wins; without one at that index the pick's own radius and angle
            // are used.
            const bool fromPair = pair >= 0 && pair < pairs.Count();
            radii.Add(fromPair ? pairs[pair].x : ph->Radius(), 16);
            angles.Add(fromPair ? pairs[pair].y : ph->Angle(), 16);
            return true;
        };
        bool all = true;
        for (int j = 0; j < chain.Count() && all; ++j)
            all = put(chain[j]->Start(), j);
        // An open chain of three picks gives four positions, three starts and the last end, which
        // takes the last pair. A closed chain gives three, as its end is its first start. Without
        // pairs the index is -1 and the pick's own values are used.
        if (all && !closed && chain.Count() > 0)
            put(chain.Last()->End(), pairs.Count() - 1);
    }
    return true;
}

ProfileHPick* ProfileTool::ProfileHPickP() const {
    if (ZoneGroupCount() == 0)
        return nullptr;
    // Missing tags fall back to 0 and 2, which selects the first position.
    const bool last = TagIntOr(kPlacement, 0) == 2 && TagIntOr(kEndMode, 2) == 1;
    for (int z = 0; z < Group(0).Count(); ++z) {
        const auto* zone = dynamic_cast<const ProfileZone*>(Group(0)[z]);
        if (!zone || zone->Chain().Count() == 0)
            continue;
        const Container<ChainHPick>& chain = zone->Chain();
        // If the chosen end is no profile pick, the search moves on to the next zone.
        if (auto* p = dynamic_cast<ProfileHPick*>(last ? chain.Last()->End() : chain[0]->Start()))
            return p;
    }
    return nullptr;
}

bool ProfileTool::SetProfileValue(double v) {
    if (!std::isfinite(v))
        return false;
    ProfileHPick* p = ProfileHPickP();
    if (!p)
        return false;
    // A handle with a bound value tag takes the number through its limits; otherwise it is written
    // straight to the pick's radius or angle tag, with no limit applied here.
    if (HndLeg* h = p->HndM(); h && h->val.valTag.Get()) {
        h->val.SetValLimitDirt(v);
    } else {
        const int tag = HndMode() == 1 ? ProfileHPick::kAngle : ProfileHPick::kRadius;
        Cell* c = p->GetTagTM(tag)->GetDirt();
        // The key test makes the static_cast below valid; a cell of another kind ends the call
        // before the tool is marked dirty.
        if (!c || !c->IsInherited(DblCell::kCellKey))
            return false;
        static_cast<DblCell*>(c)->m_val = v;
    }
    Dirty();
    return true;
}
