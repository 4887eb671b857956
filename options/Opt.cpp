#include "options/Opt.h"

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/MemBlock.h"
#include "foundation/system/SysIO.h"
#include "options/OptSet.h"

SObject<Opt> g_opt;

namespace {

enum class TreeKind : uint8_t {
    Set,   // an option set, made by its class key
    Int,   // IntCell with its value
    Item,  // enumeration cell with its item
    Dist,  // DistCell given metres through Ini
    Lib,   // library choice whose first tag (the library kind) gets the value
};

struct TreeRow {
    uint64_t key;
    TreeKind kind;
    double ini;
    bool opt;
};

constexpr TreeRow Set(uint64_t key, bool opt) {
    return {key, TreeKind::Set, 0.0, opt};
}
constexpr TreeRow Int(int v, bool opt) {
    return {IntCell::kCellKey, TreeKind::Int, double(v), opt};
}
template <class T>
constexpr TreeRow ItemRow(int item, bool opt) {
    return {T::kCellKey, TreeKind::Item, double(item), opt};
}

constexpr bool kYes = true;
constexpr bool kNo = false;

// One row per tag, in tag order.
constexpr TreeRow kRows[] = {
    Set(CellKeyOf("NurbsObjOpt"), kNo),                // NurbsObj
    Set(CellKeyOf("GlobalOpt"), kNo),                  // Global
    Set(CellKeyOf("VaultOpt"), kNo),                   // Vault
    Set(CellKeyOf("SnapOpt"), kNo),                    // Snap
    Int(1, kNo),                                       // AutoLock
    Int(0, kYes),                                      // Fix
    Int(0, kNo),                                       // ShapeEnabled
    Int(0, kNo),                                       // ShapeObjI
    ItemRow<ec_PntBoolMode>(0, kNo),                   // PntBoolMode
    ItemRow<ec_BoolMode>(0, kNo),                      // BoolMode
    Int(1, kNo),                                       // Recognize
    Int(1, kNo),                                       // CreateButtons
    Int(1, kNo),                                       // ToolButtons
    ItemRow<ec_LineToolPrim>(0, kNo),                  // LinePrim
    Set(CellKeyOf("ChainToolOpt"), kYes),              // Line
    ItemRow<ec_RectToolPrim>(0, kNo),                  // RectPrim
    Set(CellKeyOf("RectToolOpt"), kYes),               // Rect
    Set(CellKeyOf("PopupRectToolSize"), kYes),         // RectSize
    ItemRow<ec_ArcToolPrim>(0, kNo),                   // ArcPrim
    Set(CellKeyOf("ArcToolOpt"), kYes),                // Arc
    Set(CellKeyOf("ArcToolSize"), kYes),               // ArcSize
    ItemRow<ec_CircleToolPrim>(0, kNo),                // CircPrim
    Set(CellKeyOf("CircToolOpt"), kYes),               // Circ
    Set(CellKeyOf("CircToolSize"), kYes),              // CircSize
    Set(CellKeyOf("ModifyOpt"), kNo),                  // Modify
    ItemRow<e_MouseSelect>(2, kNo),                    // RmbSel
    Int(1, kNo),                                       // SelButtons
    Int(1, kNo),                                       // CpButtons
    Int(1, kNo),                                       // EditButtons
    Set(CellKeyOf("JoinOpt"), kNo),                    // Join
    Set(CellKeyOf("ExplodeOpt"), kNo),                 // Explode
    Set(CellKeyOf("RefineOpt"), kNo),                  // Refine
    Set(CellKeyOf("DivEdgOpt"), kNo),                  // DivEdg
    Set(CellKeyOf("OptimizeOpt"), kNo),                // ReduceEdg
    Set(CellKeyOf("FreezeOpt"), kNo),                  // Freeze
    Set(CellKeyOf("OCurOpt"), kNo),                    // OffsetCur
    Set(CellKeyOf("OEdgOpt"), kNo),                    // OffsetEdg
    Set(CellKeyOf("RCornOpt"), kNo),                   // RoundCorn
    Set(CellKeyOf("REdgOpt"), kNo),                    // RoundEdg
    ItemRow<ec_PolysType>(0, kYes),                    // PolygonsNurbs
    {DistCell::kCellKey, TreeKind::Dist, 0.05, kYes},  // FreezeErr
    Int(12, kNo),                                      // SketchColor
    Set(CellKeyOf("PrimOpt"), kYes),                   // Prim
    Set(CellKeyOf("BoolObjOpt"), kYes),                // BoolOpt
    Set(CellKeyOf("UVOpt"), kYes),                     // PrimUV
    Set(CellKeyOf("PolObjOpt"), kYes),                 // Pol
    Set(CellKeyOf("BoxObjOpt"), kYes),                 // Box
    Set(CellKeyOf("CylObjOpt"), kYes),                 // Cyl
    Set(CellKeyOf("SphObjOpt"), kYes),                 // Sph
    Set(CellKeyOf("ArcsecObjOpt"), kYes),              // Arcsec
    Set(CellKeyOf("PipeObjOpt"), kYes),                // Pipe
    Set(CellKeyOf("UVUtilOpt"), kYes),                 // UtilUV
    Set(CellKeyOf("RectUVOpt"), kYes),                 // RectUV
    Set(CellKeyOf("RandUVOpt"), kYes),                 // RandUV
    Set(CellKeyOf("CutUtilOpt"), kYes),                // Cut
    Int(0, kYes),                                      // CloneBoolean
    Set(CellKeyOf("CloneSrcOpt"), kYes),               // CloneSrc
    Set(CellKeyOf("CloneRailOpt"), kYes),              // CloneRail
    Set(CellKeyOf("CloneRandOpt"), kYes),              // CloneRand
    Set(CellKeyOf("CloneCollOpt"), kYes),              // CloneColl
    Int(2, kYes),                                      // VectorCloneCount
    Set(CellKeyOf("PointCloneOpt"), kYes),             // PointClone
    Set(CellKeyOf("LineCloneOpt"), kYes),              // LineClone
    Set(CellKeyOf("ArrayCloneOpt"), kYes),             // ArrayClone
    Set(CellKeyOf("RadialCloneOpt"), kYes),            // RadialClone
    Set(CellKeyOf("SurfaceCloneOpt"), kYes),           // SurfaceClone
    ItemRow<ec_SegFull>(0, kNo),                       // ModifySegFull
    Int(2, kNo),                                       // ArrayCloneCountX
    Int(2, kNo),                                       // ArrayCloneCountY
    Int(0, kNo),                                       // ArrayCloneCountZ
    Int(0, kNo),                                       // ArrayCloneShowDist
    Set(CellKeyOf("PatchOpt"), kYes),                  // Patch
    Set(CellKeyOf("FlatPatchOpt"), kYes),              // FlatPatch
    Set(CellKeyOf("TerPatchOpt"), kYes),               // TerPatch
    Set(CellKeyOf("SoftOpt"), kYes),                   // SoftEdg
    Set(CellKeyOf("QuadsPatchOpt"), kYes),             // QuadPatch
    Set(CellKeyOf("RoundObjOpt"), kYes),               // Round
    Set(CellKeyOf("ProfileObjOpt"), kYes),             // Profile
    Set(CellKeyOf("ExtrudeOpt"), kYes),                // Extrude
    Int(0, kYes),                                      // ProfileAlign
    Set(CellKeyOf("WallObjOpt"), kYes),                // Wall
    Set(CellKeyOf("WallsOpt"), kYes),                  // Walls
    Set(CellKeyOf("UVOpt"), kYes),                     // WallUV
    Set(CellKeyOf("FloorObjOpt"), kYes),               // Floor
    Set(CellKeyOf("UVOpt"), kYes),                     // FloorUV
    Set(CellKeyOf("WindowObjOpt"), kYes),              // Window
    Set(CellKeyOf("WinDoorObjOpt"), kYes),             // WinDoor
    ItemRow<ec_PolInst>(0, kYes),                      // ElemPolInst
    {CellKeyOf("LibOpt"), TreeKind::Lib, 8, kYes},     // ElementLOpt
    Set(CellKeyOf("StairsOpt"), kYes),                 // Stairs
    Set(CellKeyOf("StepsOpt"), kYes),                  // Steps
    Set(CellKeyOf("RoofOpt"), kYes),                   // Roof
    Set(CellKeyOf("UVOpt"), kYes),                     // RoofUV
    Set(CellKeyOf("AutoRoofObjOpt"), kYes),            // AutoRoof
    Set(CellKeyOf("ExtendRoofObjOpt"), kYes),          // ExtendRoof
    Set(CellKeyOf("LineRoofObjOpt"), kYes),            // LineRoof
    Set(CellKeyOf("NGonRoofObjOpt"), kYes),            // NGonRoof
    Set(CellKeyOf("RectRoofObjOpt"), kYes),            // RectRoof
    {CellKeyOf("LibOpt"), TreeKind::Lib, 10, kYes},    // ShinglesLibOpt
    Set(CellKeyOf("PopupRailingObjOpt"), kYes),        // Railing
    Set(CellKeyOf("LineRailingOpt"), kYes),            // LineRailing
    Set(CellKeyOf("FenceObjOpt"), kYes),               // Fence
    Set(CellKeyOf("RoadOpt"), kYes),                   // Road
    Set(CellKeyOf("TopologyOpt"), kNo),                // Topology
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == Opt::kTagCount, "one row per tag");
static_assert(Opt::kTagCount == 104);
static_assert(Opt::kFreezeErr == 40 && Opt::kArc == 19 && Opt::kTopology == 103);

bool IsHCell(const Cell* c) {
    return c && (c->CellSKey() == HCell::kCellKey || Cell::IsKeyInherited(c->CellSKey(), HCell::kCellKey));
}

// The library kind of a library choice: the item of its first tag.
void SetLibKind(Cell* c, int kind) {
    if (!IsHCell(c))
        return;
    HCell* h = static_cast<HCell*>(c);
    Tag* t = h->TagCount() > 0 ? h->GetTagTM(0) : nullptr;
    Cell* k = t ? t->GetM() : nullptr;
    if (k && k->IsInherited(EnumICell::kCellKey))
        static_cast<EnumICell*>(k)->m_val = kind;
}

}  // namespace

Opt::Opt() {
    AllocTags();
}

Opt::~Opt() = default;

uint64_t Opt::TagClassKey(int i) {
    return i >= 0 && i < kTagCount ? kRows[i].key : 0;
}

bool Opt::TagOptFlag(int i) {
    return i >= 0 && i < kTagCount && kRows[i].opt;
}

Cell* Opt::MakeTagCell(int i) const {
    const TreeRow& r = kRows[i];
    Cell* c = Cell::CreateByKey(r.key);
    if (!c)
        return nullptr;
    switch (r.kind) {
        case TreeKind::Set:
            break;
        case TreeKind::Int:
            if (c->CellSKey() == IntCell::kCellKey)
                static_cast<IntCell*>(c)->Ini(int32_t(r.ini));
            break;
        case TreeKind::Item:
            if (c->IsInherited(EnumICell::kCellKey))
                static_cast<EnumICell*>(c)->m_val = int32_t(r.ini);
            break;
        case TreeKind::Dist:
            if (c->IsInherited(DistCell::kCellKey))
                static_cast<DistCell*>(c)->Ini(r.ini);
            break;
        case TreeKind::Lib:
            SetLibKind(c, int(r.ini));
            break;
    }
    return c;
}

void Opt::AllocTags() {
    for (int i = TagCount(); i < kTagCount; ++i)
        AddTag(kTagNames[i], MakeTagCell(i), kRows[i].opt);
}

void Opt::DefaultAt(int i) {
    if (i < 0 || i >= kTagCount || i >= TagCount())
        return;
    Tag* t = GetTagTM(i);
    if (!t)
        return;
    const TreeRow& r = kRows[i];
    Cell* c = t->GetM();
    if (c) {
        switch (r.kind) {
            case TreeKind::Set:
                break;
            case TreeKind::Int:
                if (c->CellSKey() == IntCell::kCellKey) {
                    static_cast<IntCell*>(c)->Ini(int32_t(r.ini));
                    t->Dirty();
                }
                break;
            case TreeKind::Item:
                if (c->IsInherited(EnumICell::kCellKey)) {
                    static_cast<EnumICell*>(c)->m_val = int32_t(r.ini);
                    t->Dirty();
                }
                break;
            case TreeKind::Dist:
                if (c->IsInherited(DistCell::kCellKey)) {
                    static_cast<DistCell*>(c)->Ini(r.ini);
                    t->Dirty();
                }
                break;
            case TreeKind::Lib:
                // The set's own defaults first, so the kind is not reset after.
                if (IsHCell(c))
                    static_cast<HCell*>(c)->DefaultTags();
                SetLibKind(c, int(r.ini));
                t->Dirty();
                return;
        }
    }
    if (IsHCell(t->GetM()))
        static_cast<HCell*>(t->GetM())->DefaultTags();
}

void Opt::DefaultTags() {
    for (int i = kTagCount - 1; i >= 0; --i)
        DefaultAt(i);
}

SSlave<Cell> Opt::ProcessObj(const Cell& message) {
    if (message.CellSKey() == Opt_SetDefault::kCellKey)
        SetDefaultOpt();
    return SSlave<Cell>();
}

bool Opt::Import(MemBlockR& in, double version) {
    const bool ok = HCell::Import(in, version);
    if (ok)
        m_loaded = true;
    return ok;
}

void Opt::SetDefaultOpt() {
    SObject<Opt> fresh(new Opt);
    MemBlock block(1024);
    MemBlockW w(block);
    if (!fresh->Export(w))
        return;
    MemBlockR r(block);
    // Whatever the import answers, the user asked for the defaults and the
    // tree is to be saved.
    Import(r, kCellDataVersion);
    Dirty();
    if (SysIO* sys = SysM())
        sys->MessageInfo("Default options loaded!", "");
}

void Opt::FreezeErrFix(double size) {
    const double t = size * 0.1;
    Tag* tag = kFreezeErr < TagCount() ? GetTagTM(kFreezeErr) : nullptr;
    Cell* c = tag ? tag->GetM() : nullptr;
    if (!c || !c->IsInherited(DblCell::kCellKey))
        return;
    DblCell* d = static_cast<DblCell*>(c);
    if (t > d->m_val) {
        DistCell v;
        v.m_val = t;
        d->Copy(v);
        d->m_val = t;
    }
}

double Opt::FreezeErr() const {
    const DblCell* d = At<DblCell>(kFreezeErr);
    return d ? d->m_val : 0.0;
}

Cell* Opt::CellAt(int i) {
    if (i < 0 || i >= TagCount())
        return nullptr;
    Tag* t = GetTagTM(i);
    return t ? t->GetM() : nullptr;
}

const Cell* Opt::CellAt(int i) const {
    if (i < 0 || i >= TagCount())
        return nullptr;
    const Tag* t = GetTagT(i);
    return t ? t->Get() : nullptr;
}
