/*
 * Holds the options, sketch tool access and output shared by the clone kinds. The constructor adds
 * the option tags, Refresh brings changed values into range, and the Is... queries derive from
 * them whether clones are polygons or instances and whether collision or area picking applies. A
 * kind's AllocClone runs the base version first to clear the counters, then checks its count
 * before adding clones. Write sends the resulting curves, model, instances and references to the
 * element set.
 */
#include "modify/clone/CloneObj.h"

#include <cmath>
#include <numbers>

#include "data_structures/cell/ValueCells.h"
#include "library/ShapeLibrary.h"
#include "modify/clone/CloneSteps.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/CloneOpt.h"
#include "tools/framework/EditTool.h"
#include "tools/sketch/cs/CsTool.h"
#include "view/Vpt.h"

namespace {

// The option set tag i holds, when it is of class T.
template <class T>
T* CloneTagSetM(HCell& obj, int i) {
    // The bounds test lets callers ask for the tool or "Data" tag before a kind has added it; they
    // get null, as they do for a cell of another class.
    Tag* t = i >= 0 && i < obj.TagCount() ? obj.GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(T::kCellKey) ? static_cast<T*>(c) : nullptr;
}

template <class T>
const T* CloneTagSet(const HCell& obj, int i) {
    const Tag* t = i >= 0 && i < obj.TagCount() ? obj.GetTagT(i) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(T::kCellKey) ? static_cast<const T*>(c) : nullptr;
}

// A missing set or tag reads as 0, so a caller that compares with 0 treats absent options like
// that choice.
int CloneSetInt(const OptSet* set, int i) {
    const Tag* t = set && i >= 0 && i < set->TagCount() ? set->GetTagT(i) : nullptr;
    return t ? t->Int() : 0;
}

// The double of a set's tag clamped into [lo, hi] when the tag is dirty.
void CloneClampDbl(OptSet* set, int i, double lo, double hi) {
    Tag* t = set && i < set->TagCount() ? set->GetTagTM(i) : nullptr;
    if (!t || !t->IsDirty())
        return;
    // The refresh comes before the clamp so that the limits apply to the refreshed value. An
    // untouched tag is left alone.
    t->Refresh();
    Cell* c = t->GetM();
    if (!c || !c->IsInherited(DblCell::kCellKey))
        return;
    double& v = static_cast<DblCell*>(c)->m_val;
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
}

}  // namespace

CloneObj::CloneObj(Elements& elems, BShapeLibrary* lib) : GObj(elems), m_refs(elems), m_lib(lib) {
    // Inside a constructor this call reaches CloneObj's own version, so a derived kind has to add
    // its further tags in its own constructor.
    AllocTags();
}

CloneObj::~CloneObj() {
    ResetGeom();
}

void CloneObj::AllocTags() {
    GObj::AllocTags();
    static_assert(kUV == 0, "the object-model tag comes first");
    Cell* (*const make[kTagCount])() = {
        nullptr,
        [] { return static_cast<Cell*>(new CloneSrcOpt); },
        [] { return static_cast<Cell*>(new CloneRailOpt); },
        [] { return static_cast<Cell*>(new CloneRandOpt); },
        [] { return static_cast<Cell*>(new CloneCollOpt); },
        [] { return static_cast<Cell*>(new IntCell(1)); },
    };
    // Starts after the kUV tag, which has no maker here. The name test keeps a second call, made
    // when a derived AllocTags runs this one again, from adding duplicates.
    for (int i = kSrc; i < kTagCount; ++i)
        if (FindTag(kTagNames[i]) < 0)
            AddTag(kTagNames[i], make[i]());
}

void CloneObj::DefaultTags() {
    GObj::DefaultTags();
    // The loop relies on the option sets lying between kSrc and kBoolean; kBoolean is a plain int
    // and gets its default of 1 separately.
    for (int i = kSrc; i < kBoolean && i < TagCount(); ++i)
        if (Cell* c = GetTagM(i)->GetDirt(); c && HCell::IsHCellKey(c->CellSKey()))
            static_cast<HCell*>(c)->DefaultTags();
    if (kBoolean < TagCount())
        if (int* v = GetTagM(kBoolean)->IntDirt())
            *v = 1;
}

const CloneSrcOpt* CloneObj::SrcOptC() const {
    return CloneTagSet<CloneSrcOpt>(*this, kSrc);
}
const CloneRailOpt* CloneObj::RailOptC() const {
    return CloneTagSet<CloneRailOpt>(*this, kRail);
}
const CloneRandOpt* CloneObj::RandOptC() const {
    return CloneTagSet<CloneRandOpt>(*this, kRand);
}
const CloneCollOpt* CloneObj::CollOptC() const {
    return CloneTagSet<CloneCollOpt>(*this, kColl);
}
CloneSrcOpt* CloneObj::SrcOptM() {
    return CloneTagSetM<CloneSrcOpt>(*this, kSrc);
}
CloneRailOpt* CloneObj::RailOptM() {
    return CloneTagSetM<CloneRailOpt>(*this, kRail);
}
CloneRandOpt* CloneObj::RandOptM() {
    return CloneTagSetM<CloneRandOpt>(*this, kRand);
}
CloneCollOpt* CloneObj::CollOptM() {
    return CloneTagSetM<CloneCollOpt>(*this, kColl);
}
// Accepts any HCell, because each kind stores its own option class in this tag.
const HCell* CloneObj::DataC() const {
    return CloneTagSet<HCell>(*this, kTagData);
}
HCell* CloneObj::DataM() {
    return CloneTagSetM<HCell>(*this, kTagData);
}

const BTool* CloneObj::SketchC() const {
    return CloneTagSet<BTool>(*this, kTagTool);
}

BTool* CloneObj::SketchM() {
    return CloneTagSetM<BTool>(*this, kTagTool);
}

bool CloneObj::IsLib3D() {
    if (CloneSetInt(SrcOptC(), CloneSrcOpt::kType) != 1)
        return false;
    BShapeLibrary* lib = m_lib.GetM();
    if (!lib || lib->Kind() < 0 || kLibDesc[LibKindInRange(lib->Kind())].fileClass != 2)
        return false;
    // An empty library must be turned away before ShapeMP, which needs a count to wrap the index
    // into. ShapeMP in turn runs before PresetIndex is read, so the validity test sees the wrapped
    // index.
    if (lib->PresetCount() <= 0)
        return false;
    // ShapeMP wraps the current index into the count and stores it back.
    return lib->ShapeMP() != nullptr && lib->IsPresetValid(lib->PresetIndex());
}

bool CloneObj::IsInst() {
    return IsLib3D() && CloneSetInt(SrcOptC(), CloneSrcOpt::kInstance) != 0;
}

// For a usable 3D library shape this is the opposite of IsInst: instance 0 gives polygons, any
// other value an instance. Type 0 is polygons whatever the instance option says, and a type 1
// source without a usable shape is neither.
bool CloneObj::IsPolys() {
    const int type = CloneSetInt(SrcOptC(), CloneSrcOpt::kType);
    return type == 0 || (IsLib3D() && CloneSetInt(SrcOptC(), CloneSrcOpt::kInstance) == 0);
}

bool CloneObj::IsColl() {
    return IsInst() && CloneSetInt(CollOptC(), CloneCollOpt::kType) != 0;
}

// m_scene is set by AllocClone, so this stays false until a scene has been passed there.
bool CloneObj::IsSceneColl() {
    return IsColl() && CloneSetInt(CollOptC(), CloneCollOpt::kScene) == 1 && !m_scene.IsNull();
}

bool CloneObj::IsAreaPick() {
    // Type 0 counts as polygons already, so the first test spares the library lookup for it.
    if (CloneSetInt(SrcOptC(), CloneSrcOpt::kType) != 0 && !IsPolys())
        return false;
    const BTool* tool = SketchC();
    if (!tool)
        return false;
    // A CsTool is decided by its work UCS alone, an EditTool by having at least one zone; any
    // other tool has no area pick.
    if (tool->IsInherited(CsTool::kCellKey)) {
        const Tag* t = CsTool::kWorkUcs < tool->TagCount() ? tool->GetTagT(CsTool::kWorkUcs) : nullptr;
        const Cell* c = t ? t->Get() : nullptr;
        return c && c->IsInherited(BUcs::kCellKey) && static_cast<const BUcs*>(c)->IsPickPolFSur();
    }
    if (tool->IsInherited(EditTool::kCellKey))
        return static_cast<const EditTool*>(tool)->ZoneCount() > 0;
    return false;
}

bool CloneObj::IsAreaCut() {
    return kBoolean < TagCount() && GetTagT(kBoolean)->Int() != 0 && IsAreaPick();
}

void CloneObj::Refresh() {
    if (!IsDirty())
        return;
    // The area switch follows the source kind and is set before the tool is refreshed below, so
    // that refresh works with the current setting.
    if (BTool* tool = SketchM(); tool && tool->IsInherited(CsTool::kCellKey))
        if (CsArea* area = static_cast<CsTool*>(tool)->AreaM())
            if (int* on = area->GetTagM(CsArea::kEnabled)->IntDirt())
                *on = IsPolys() ? 1 : 0;
    if (CloneSrcOpt* src = SrcOptM())
        CloneClampDbl(src, CloneSrcOpt::kScale, 0, HUGE_VAL);
    if (CloneRandOpt* rand = RandOptM()) {
        Tag* pos = rand->GetTagTM(CloneRandOpt::kPos);
        if (pos->IsDirty()) {
            pos->Refresh();
            if (Cell* c = pos->GetM(); c && c->IsInherited(Vec3DCell::kCellKey)) {
                Vec3<double>& v = static_cast<Vec3DCell*>(c)->m_val;
                // Each component is limited on its own: (-2, 3, 0) becomes (0, 3, 0).
                v = Vec3<double>(std::max(v.x, 0.0), std::max(v.y, 0.0), std::max(v.z, 0.0));
            }
        }
        // Rotation is held to 0 through pi, while scale has only a lower limit, as HUGE_VAL leaves
        // the top open.
        CloneClampDbl(rand, CloneRandOpt::kRot, 0, std::numbers::pi);
        CloneClampDbl(rand, CloneRandOpt::kScale, 0, HUGE_VAL);
    }
    if (IsTool())
        if (BTool* tool = SketchM())
            tool->Refresh();
    GObj::Refresh();
}

// Clears what was built for the clones, but keeps the scene and the two counters, which AllocClone
// handles.
void CloneObj::ResetGeom() {
    m_rail.CurList.Reset();
    m_rail.PntStore->Reset();
    m_refs.points.Reset();
    m_refs.items.Reset();
    m_rays.Reset();
    m_chords.Reset();
    GObj::ResetGeom();
}

void CloneObj::AllocClone(const GObj* scene, double /*tol*/) {
    // Both counters start afresh on each build, so a refusal from an earlier one does not linger.
    m_placed = 0;
    m_overLimit = 0;
    // A null scene leaves the one remembered before in place.
    if (scene && scene != m_scene.Get())
        m_scene = scene;
    if (IsAreaPick())
        m_area.ResetObj();
}

// The limit itself is still allowed. A refused count is stored in m_overLimit, and taking a double
// lets callers pass products beyond int range, or HUGE_VAL.
bool CloneObj::CheckCloneCount(double count) {
    if (count <= double(kMaxClones))
        return true;
    m_overLimit = count;
    return false;
}

// Returns how many writes were refused. A 0 can also mean that nothing was attempted, as with no
// tool, a tool that is not phased, or no element set. The references written last do not add to
// the number.
int CloneObj::WriteClones() {
    const BTool* tool = SketchC();
    Elements* es = GeomSet();
    if (!tool || !tool->IsPhased() || !es)
        return 0;
    int refused = 0;
    if (GObjGeom* g = Geom()) {
        if (g->curs.CurCount() > 0)
            refused += es->WriteCurs(g->curs.CurList, *g->curs.PntStore, nullptr);
        refused += WriteModel(*es, g->polys);
        for (int i = 0; i < g->polys.shpInsts.Count(); ++i)
            if (ShpInst* inst = g->polys.shpInsts[i]; inst && !es->WriteShpInst(*inst))
                ++refused;
    }
    if (m_refs.items.Count() > 0)
        m_refs.Write();
    return refused;
}

void CloneObj::Write() {
    // The clones go into the element set before the base class does its own writing.
    WriteClones();
    GObj::Write();
}

bool CloneObj::CalcVptBoxD(Box2<double>& box, const Vpt<double>& vpt) const {
    SrcCloneDat dat;
    if (vpt.PAxis() < 0 || vpt.PAxis() > 5 || CloneSetInt(SrcOptC(), CloneSrcOpt::kType) != 0 ||
        !CalcSceneSrcCloneDat(dat))
        return false;
    Vec3<double> a, b;
    dat.cs.CalcPntIjkToWorld(a, dat.box.min);
    dat.cs.CalcPntIjkToWorld(b, dat.box.max);
    const CSys<double>& v = vpt.RCSysC();
    const Vec2<double> pa = v.CalcPntWorldToIj(a), pb = v.CalcPntWorldToIj(b);
    // Projection can swap the order of the two corners, so each side is sorted: (5, 1) and (2, 4)
    // give min (2, 1) and max (5, 4).
    box.min = Vec2<double>(std::min(pa.x, pb.x), std::min(pa.y, pb.y));
    box.max = Vec2<double>(std::max(pa.x, pb.x), std::max(pa.y, pb.y));
    box.set = true;
    return true;
}

void CloneObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    GObj::Draw(vpt, cs);
    const BTool* tool = SketchC();
    if (!tool || !tool->IsPhased())
        return;
    SrcCloneDat dat;
    if (CloneSetInt(SrcOptC(), CloneSrcOpt::kType) == 0 && CalcSceneSrcCloneDat(dat)) {
        // The bits of the index choose the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5
        // is max x, min y, max z.
        Vec3<double> corner[8];
        for (int k = 0; k < 8; ++k)
            dat.cs.CalcPntIjkToWorld(corner[k], (k & 1) ? dat.box.max.x : dat.box.min.x,
                                     (k & 2) ? dat.box.max.y : dat.box.min.y,
                                     (k & 4) ? dat.box.max.z : dat.box.min.z);
        // Corners differing in one bit share an edge. Drawing only from the corner where that bit
        // is clear yields each of the 12 edges once.
        for (int k = 0; k < 8; ++k)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(k & bit))
                    vpt.DRAW_LINE(corner[k], corner[k | bit], e_Col(2));
        Vec3<double> piv;
        if (CalcSrcPivot(piv))
            vpt.DRAW_CROSS(piv, 6, dat.cs, e_Col(3));
    }
    // Chords are stored as consecutive point pairs; the k + 1 test keeps an unpaired last point
    // from being read past the end.
    for (int k = 0; k + 1 < m_chords.Count(); k += 2)
        vpt.DRAW_LINE(m_chords[k], m_chords[k + 1], e_Col(3));
    for (int k = 0; k < m_rays.Count(); ++k)
        vpt.DRAW_PNT(m_rays[k].o, e_BrushSize(5), e_Col(3));
}
