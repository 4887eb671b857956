// The panels of the solid tools: box, cylinder, sphere, arc section and
// pipe. Each get reads the live cell, each set writes it and ends with
// PanelSetEnd; ids not in a panel's table answer null and 0.

#include <algorithm>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/EntryGuard.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "host/adapters/LwScene.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetPopup.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

namespace primpanel {
namespace {

// ---- helpers

// A count typed into a panel: clamped to lo..hi and written back.
int ClampCount(void* value, int v, int lo, int hi) {
    // std::clamp requires lo <= hi, which holds for the callers here as long as the kPanelMax
    // constants are at least 1. The write-back keeps the number the caller holds equal to the one
    // stored: 0 typed for sides with bounds 1..kPanelMaxSides gives c = 1, which differs from 0,
    // so 1 goes into the caller's int. A value already in range leaves that int untouched.
    const int c = std::clamp(v, lo, hi);
    if (value && c != v)
        *static_cast<int*>(value) = c;
    return c;
}

// A length that may not be negative: 0 instead, written back.
double NonNegative(void* value, double d) {
    // Unlike ClampCount this has no null check, so it may only run once DblIn has accepted value.
    // The incoming d must be the number read from there: -2.5 gives 0 and puts 0 into the caller's
    // double, while 0 or more is returned as it came.
    if (d < 0) {
        d = 0;
        *static_cast<double*>(value) = d;
    }
    return d;
}

// The int and double of a set; false (refused) when absent or not finite.
bool SetChoice(BTag* tag, void* value) {
    // The && stops before the tag is touched when IntIn refuses, so a refused value leaves the
    // stored choice as it was. The comma expression drops the result of the store and answers
    // true. SetFlag, SetDbl, SetSides and SetLength are built the same way.
    int i = 0;
    return IntIn(value, i) && (SetTagChoice(tag, i), true);
}
// Nonzero input is folded to 1 before it is stored, so 5 and -1 both end up as 1. Code that
// compares a flag tag with 1 or with 0 therefore sees the same thing.
bool SetFlag(BTag* tag, void* value) {
    int i = 0;
    return IntIn(value, i) && (SetTagInt(tag, i != 0), true);
}
// Applies no range limit, so a negative number is stored as typed. A field that must not go below
// zero needs SetLength, or its own correction after the store as the arc's inverted radius does.
bool SetDbl(BTag* tag, void* value) {
    double d = 0;
    return DblIn(value, d) && (SetTagDbl(tag, d), true);
}
// "Sides per Seg": at least 1, at most kPanelMaxSides.
bool SetSides(BTag* tag, void* value) {
    // IntIn has to come first because it fills i, which ClampCount then takes. With 0 typed, the
    // tag and the caller's int both become 1.
    int i = 0;
    return IntIn(value, i) && (SetTagInt(tag, ClampCount(value, i, 1, kPanelMaxSides)), true);
}

// Runs a panel's own set after the shared controls; unknown ids and refused
// values answer 0 without the common end.
template <class R, class F>
int RunSet(void* inst, uint32_t vid, void* value, F own) {
    // Shared controls are tried first, so an id that SharedSet claims never reaches own, even if a
    // panel lists the same id in its switch. PanelSetEnd runs only for an accepted value, and its
    // result is then the answer of the whole set.
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (!inst)
            return int(HOST_XSET_REFUSED);
        // inst arrives untyped, so R must be exactly the record type that the matching Panel
        // function gave to OpenPanel. Nothing checks this at run time; a new panel has to use the
        // same type in its Get, its Set and its Panel function.
        R& d = *static_cast<R*>(inst);
        bool ok = true;
        if (!SharedSet(vid, value, ok)) {
            // own answers with the three codes below: -1 (kUnknown) leaves at once, 0 (kRefused)
            // makes ok false, 1 (kTaken) makes it true. A change that was partly applied must
            // therefore still answer kTaken, or the common end is skipped.
            int r = own(d, vid, value);
            if (r < 0)
                return int(HOST_XSET_REFUSED);
            ok = r == 1;
        }
        return ok ? PanelSetEnd(d) : int(HOST_XSET_REFUSED);
    });
}

// Runs a panel's own get after the shared controls.
template <class R, class F>
void* RunGet(void* inst, uint32_t vid, F own) {
    // A true answer from SharedGet is final even when out is null: the id is a shared control that
    // has no value at present, and own is not asked. With a null inst the short circuit skips
    // SharedGet and out is still null.
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        void* out = nullptr;
        if (!inst || SharedGet(vid, out))
            return out;
        return own(*static_cast<R*>(inst), vid);
    });
}

// The sketch's own tags.
BTag* SketchTag(CsTool& t, int i) {
    return t.GetTagM(i);
}

// The depth type tag holds an index into kDepthTypes, and 1 is the entry that has a depth. The
// box, cylinder and arc gets use this to answer null for "Depth" with every other type.
bool DepthTypeIs3D(CsTool& t) {
    return TagInt(SketchTag(t, CsTool::kDepthType)) == 1;
}

// Passes the tag's whole integer on, not just 0 or 1. It therefore also serves choices and counts,
// such as the primitive index and the sides per segment.
void* Flag(int opt, int i) {
    return IntOut(TagInt(OptSetTag(opt, i)));
}

// Item counts of the choices: a set's own answer is 1 taken, 0 refused, -1
// not this panel's.
constexpr int kTaken = 1, kRefused = 0, kUnknown = -1;
// Can only give kTaken or kRefused, so it must wrap the result of an id the panel knows. kUnknown
// has to be returned by name from the default branch.
int Taken(bool ok) {
    return ok ? kTaken : kRefused;
}

// The rows most solid panels open with, and every solid panel's UV rows.
constexpr PanelRow kSolidHead[] = {kRowSketchColor, kRowSurface, kRowPolygonBoolean, kRowReduce};
constexpr PanelRow kUvRows[] = {kRowMakeUV, kRowRealWorld, kRowUSize, kRowVSize};

// The hints of every solid panel (its shared choices and popups, dividers
// under "Surface", under divider and under "V Size"), then own's, ended.
template <std::size_t N>
Joined<HostXPanelHint, N + 8> SolidHints(const HostXPanelHint (&own)[N], uint32_t divider = kCtlReduce) {
    // The 8 in the result size is these seven shared hints plus the closing EndHint, so a panel
    // with 3 hints of its own gets 11. Adding or removing a shared hint means changing that 8 as
    // well.
    const HostXPanelHint shared[] = {ChoicesHint(kCtlGeometryType, kGeometryTypes),
                                     ChoicesHint(kCtlSketchColor, kSketchColors),
                                     PopupHint(kCtlSurface, get_surfcount, get_surfname),
                                     ChoicesHint(kCtlBoolMode, kBoolModes),
                                     DividerHint(kCtlSurface),
                                     DividerHint(divider),
                                     DividerHint(kCtlVSize)};
    // EndHint has to stay last. A panel passes its own hints without an end marker, because one
    // placed earlier would cut off whatever follows it.
    return Join<HostXPanelHint>(shared, own, {EndHint()});
}

// ---- box

constexpr uint32_t kBoxPrim = 0x8010, kBoxFreezeErr = 0x8409, kBoxThumb = 0x8510, kBoxShape = 0x8512,
                   kBoxLibrary = 0x8520, kBoxRows = 0x8530, kBoxBaseMode = 0x8011, kBoxCenter = 0x8012,
                   kBoxSizePreset = 0x8900, kBoxWidth = 0x8013, kBoxHeight = 0x8014, kBoxDepthType = 0x8015,
                   kBoxDepth = 0x8016, kBoxShowDim = 0x8017;

// The position in the list is the value kept in BoxObjOpt::kPrim, and BoxGetOwn tests it by
// number: 2 is "LIB2D". Reordering the names would change the meaning of stored values and of that
// test. The null pointer ends the list.
const char* const kBoxPrims[] = {"Box", "Pyr", "LIB2D", "LIB3D", nullptr};

// The box panel shown last (its view is refreshed after every set) and the
// size option set whose presets "Size Preset" offers.
HostXPanelID s_boxPanel = nullptr;
// Kept at file level because the popup callbacks ignore their data argument and need some other
// way to reach the set. Count, names and picking all go through this one cell, so an index stands
// for the same entry in each of them.
SSlave<Cell> s_boxSizeSet;

// Answers 0 when there is no scene or the scene has no event; a caller has to accept 0 as "no
// pixel size known". The result is fed to FreezeErrFix after a new freeze error is typed.
double ScenePixelSize() {
    LwScene* scene = lw_scene.IsNull() ? nullptr : lw_scene.GetM();
    return scene && scene->EventM() ? scene->EventM()->ScrPixSizeUnits() : 0;
}

// shapeLib may be null, so lib is checked before each use. The three library rows also need a
// current slot, and answer null until there is one.
void* BoxGetOwn(st_BoxData& d, uint32_t vid) {
    RectTool& t = d.Rect();
    CShapeLibrary* lib = d.shapeLib.IsNull() ? nullptr : d.shapeLib.GetM();
    switch (vid) {
        case kBoxPrim:
            return Flag(Opt::kBox, BoxObjOpt::kPrim);
        // The freeze error is answered only for primitive 2, "LIB2D"; with 0, 1 or 3 the row gets
        // null. It lives in the option tree and not in the box option set, so it is read through
        // OptTreeTag.
        case kBoxFreezeErr:
            return TagInt(OptSetTag(Opt::kBox, BoxObjOpt::kPrim)) == 2
                       ? DblOut(TagDbl(OptTreeTag(Opt::kFreezeErr)))
                       : nullptr;
        case kBoxShape:
            return lib && lib->Current() ? IntOut(lib->PresetIndex()) : nullptr;
        case kBoxLibrary:
            return lib && lib->Current() ? IntOut(lib->DirIndex()) : nullptr;
        // Needs one more condition than the shape and library rows: a library of kind -1 answers
        // null here although it has a current slot.
        case kBoxRows:
            return lib && lib->Current() && lib->Kind() != -1 ? IntOut(lib->Current()->rows) : nullptr;
        case kBoxBaseMode:
            return IntOut(t.Mode());
        case kBoxCenter:
            return CenterGet(t);
        case kBoxSizePreset:
            // No item is ever shown chosen.
            return IntOut(-1);
        case kBoxWidth:
            return DblOut(t.SizeX());
        case kBoxHeight:
            return DblOut(t.SizeY());
        case kBoxDepthType:
            return IntOut(TagInt(SketchTag(t, CsTool::kDepthType)));
        case kBoxDepth:
            return DepthTypeIs3D(t) ? DblOut(TagDbl(SketchTag(t, CsTool::kDepth))) : nullptr;
        case kBoxShowDim:
            return Flag(Opt::kBox, BoxObjOpt::kShowDim);
        default:
            return nullptr;
    }
}

// Ids handled here must match those in BoxGetOwn and in the row table of PanelBox. Several
// branches accept a value that has nowhere to go, for instance when there is no library; they
// still answer kTaken, so the common end and the view refresh run.
int BoxSetOwn(st_BoxData& d, uint32_t vid, void* value) {
    RectTool& t = d.Rect();
    CShapeLibrary* lib = d.shapeLib.IsNull() ? nullptr : d.shapeLib.GetM();
    int i = 0;
    double v = 0;
    switch (vid) {
        case kBoxPrim: {
            if (!SetChoice(OptSetTag(Opt::kBox, BoxObjOpt::kPrim), value))
                return kRefused;
            // The choice is stored first and then read back from its tag, so the library is
            // switched to the index the option really holds and not to the raw number from the
            // host. The sketch is refreshed only after that, when option and library agree.
            if (lib)
                lib->ChangeLibIndex_LOCK(TagInt(OptSetTag(Opt::kBox, BoxObjOpt::kPrim)), true);
            t.Refresh();
            RefreshView(s_boxPanel);
            return kTaken;
        }
        case kBoxFreezeErr:
            if (!SetDbl(OptTreeTag(Opt::kFreezeErr), value))
                return kRefused;
            // The new error must be in its tag before the fix runs. Without an option object the
            // value stays stored and only the fix is left out.
            if (!g_opt.IsNull())
                g_opt.GetM()->FreezeErrFix(ScenePixelSize());
            return kTaken;
        // Nothing is stored for the thumbnail. Accepting the call is what matters, because it lets
        // PanelSetEnd run and SetBox refresh the view.
        case kBoxThumb:
            return kTaken;
        case kBoxShape:
            if (!IntIn(value, i))
                return kRefused;
            // An index outside the list is ignored, yet the set counts as taken. With
            // PresetCount() at 4, the indexes 0 to 3 select a shape, while -1 and 4 change
            // nothing.
            if (lib && lib->Current() && i >= 0 && i < lib->PresetCount())
                lib->SetPresetIndex(i);
            return kTaken;
        case kBoxLibrary:
            if (!IntIn(value, i))
                return kRefused;
            if (lib)
                lib->ChangeDirIndex_LOCK(i);
            return kTaken;
        case kBoxRows:
            if (!IntIn(value, i))
                return kRefused;
            // Clamping and write-back happen only when there is a slot to hold the count. Typing 0
            // then stores 1 row and shows 1; without a slot the typed number is left alone and
            // dropped.
            if (LibSlot* slot = lib ? lib->CurrentM() : nullptr)
                slot->rows = ClampCount(value, i, 1, kPanelMaxPreviewRows);
            return kTaken;
        case kBoxBaseMode:
            if (!IntIn(value, i))
                return kRefused;
            t.ChangeMode(i);
            return kTaken;
        case kBoxCenter:
            return Taken(CenterSet(t, value));
        case kBoxSizePreset: {
            if (!IntIn(value, i))
                return kRefused;
            // Only a listed entry loads, saves or opens the folder.
            PresetPick(s_boxSizeSet.Get(), i);
            // Runs after every readable pick, listed or not. The pick works on s_boxSizeSet and
            // not through the sketch's own accessors, so the sketch's size tag is marked dirty by
            // hand before the refresh.
            if (BTag* size = t.GetTagM(RectTool::kSize))
                size->Dirty();
            t.Refresh();
            return kTaken;
        }
        case kBoxWidth:
        // Both ids share the check and differ only in the tag they write, kX for the width and kY
        // for the height. A typed -3 becomes 0 in the tag and in the caller's double. Without a
        // size cell the corrected number is not stored, but the set still counts as taken.
        case kBoxHeight: {
            if (!DblIn(value, v))
                return kRefused;
            v = NonNegative(value, v);
            if (RectToolSize* s = t.SizeDirtSynap())
                SetTagDbl(s->GetTagM(vid == kBoxWidth ? RectToolSize::kX : RectToolSize::kY), v);
            return kTaken;
        }
        case kBoxDepthType:
            return Taken(SetChoice(SketchTag(t, CsTool::kDepthType), value));
        case kBoxDepth:
            return Taken(SetDbl(SketchTag(t, CsTool::kDepth), value));
        case kBoxShowDim:
            return Taken(SetFlag(OptSetTag(Opt::kBox, BoxObjOpt::kShowDim), value));
        default:
            return kUnknown;
    }
}

// ---- cylinder and sphere

constexpr uint32_t kCylPrim = 0x8000, kCylSides = 0x8001, kCylOffset = 0x8002, kCircBaseMode = 0x8010,
                   kCircCenter = 0x8011, kCircRadiusA = 0x8012, kCircRadiusB = 0x8013, kCylDepthType = 0x8014,
                   kCylDepth = 0x8015, kCylShowDim = 0x8016, kSphSides = 0x8001, kSphDepth = 0x8014,
                   kSphShowRad = 0x8015;

// The index is what CylObjOpt::kPrim holds. CylGetOwn relies on "Tube" being 2 when it decides
// whether the offset has a value, so new names belong after it and before the closing null.
const char* const kCylPrims[] = {"Cylinder", "Cone", "Tube", nullptr};

// The circle rows the cylinder and sphere share.
constexpr PanelRow kCircRows[] = {
    {kCircBaseMode, "Base Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCircCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kCircRadiusA, "Radius A", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCircRadiusB, "Radius B", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
};

// The circle controls the cylinder and sphere share.
bool CircGet(CircTool& t, uint32_t vid, void*& out) {
    // The return value says whose id it is, not whether there is a value: a circle id answers true
    // even if out ends up null. Callers must then return out as it is and not look further. Ids
    // 0x8010 to 0x8013 are reserved for these rows in both panels.
    switch (vid) {
        case kCircBaseMode:
            out = IntOut(t.Mode());
            return true;
        case kCircCenter:
            out = CenterGet(t);
            return true;
        // Both radii are handed over as the pointers the tool returns, without going through
        // DblOut like the other lengths. A change to what RadiusA_MP or RadiusB_MP return reaches
        // the panel directly.
        case kCircRadiusA:
            out = t.RadiusA_MP();
            return true;
        case kCircRadiusB:
            out = t.RadiusB_MP();
            return true;
        default:
            return false;
    }
}

// Passes on all three codes, because the caller has to tell a refused circle value from an id that
// is not a circle control. Only kUnknown sends the caller on to its own switch.
int CircSet(CircTool& t, uint32_t vid, void* value) {
    switch (vid) {
        case kCircBaseMode: {
            // The global circle mode takes the choice, the sketch follows.
            BTag* mode = OptSetTag(Opt::kCirc, CircToolOpt::kMode);
            if (!SetChoice(mode, value))
                return kRefused;
            // The mode is read back from the option and not taken from the host's number, so
            // sketch and option cannot differ after the set. A refused value returns before this
            // and changes neither.
            t.ChangeMode(TagInt(mode));
            return kTaken;
        }
        case kCircCenter:
            return Taken(CenterSet(t, value));
        // A readable radius is accepted even when the tool has no size cell, in which case nothing
        // is stored. The id picks the tag: kCircRadiusA writes kRadiusA, kCircRadiusB writes
        // kRadiusB.
        case kCircRadiusA:
        case kCircRadiusB: {
            CircToolSize* s = t.SizeM();
            double v = 0;
            if (!DblIn(value, v))
                return kRefused;
            if (s)
                SetTagDbl(s->GetTagM(vid == kCircRadiusA ? CircToolSize::kRadiusA : CircToolSize::kRadiusB),
                          v);
            return kTaken;
        }
        default:
            return kUnknown;
    }
}

// The circle controls are tried first, so the ids in the switch below must stay clear of 0x8010 to
// 0x8013; a case with one of those numbers would never be reached.
void* CylGetOwn(st_CylinderData& d, uint32_t vid) {
    CircTool& t = d.Circ();
    void* out = nullptr;
    if (CircGet(t, vid, out))
        return out;
    switch (vid) {
        case kCylPrim:
            return Flag(Opt::kCyl, CylObjOpt::kPrim);
        // The count is answered only while the geometry type is polygons, otherwise null.
        // CylSetOwn has no such condition and stores a count in either case.
        case kCylSides:
            return IsPolygons() ? Flag(Opt::kCyl, CylObjOpt::kSides) : nullptr;
        // Only primitive 2, "Tube", has an offset to show. The stored number survives a switch to
        // "Cylinder" or "Cone", as nothing here clears it, and appears again when the tube
        // returns.
        case kCylOffset:
            return TagInt(OptSetTag(Opt::kCyl, CylObjOpt::kPrim)) == 2
                       ? DblOut(TagDbl(OptSetTag(Opt::kCyl, CylObjOpt::kOffset)))
                       : nullptr;
        case kCylDepthType:
            return IntOut(TagInt(SketchTag(t, CsTool::kDepthType)));
        case kCylDepth:
            // Typed before the first click and while the depth is 0 too.
            return DepthTypeIs3D(t) ? DblOut(TagDbl(SketchTag(t, CsTool::kDepth))) : nullptr;
        case kCylShowDim:
            return Flag(Opt::kCyl, CylObjOpt::kShowDim);
        default:
            return nullptr;
    }
}

int CylSetOwn(st_CylinderData& d, uint32_t vid, void* value) {
    CircTool& t = d.Circ();
    const int r = CircSet(t, vid, value);
    // The comparison has to be with kUnknown and not a plain truth test. Both 1 and 0 are final: a
    // radius that is not finite gives 0, and going on to the switch would turn that refusal into
    // an unknown id.
    if (r != kUnknown)
        return r;
    switch (vid) {
        case kCylPrim:
            return Taken(SetChoice(OptSetTag(Opt::kCyl, CylObjOpt::kPrim), value));
        case kCylSides:
            return Taken(SetSides(OptSetTag(Opt::kCyl, CylObjOpt::kSides), value));
        case kCylOffset:
            return Taken(SetDbl(OptSetTag(Opt::kCyl, CylObjOpt::kOffset), value));
        case kCylDepthType:
            return Taken(SetChoice(SketchTag(t, CsTool::kDepthType), value));
        case kCylDepth:
            return Taken(SetDbl(SketchTag(t, CsTool::kDepth), value));
        case kCylShowDim:
            return Taken(SetFlag(OptSetTag(Opt::kCyl, CylObjOpt::kShowDim), value));
        default:
            return kUnknown;
    }
}

// Own ids are only unique within one panel. 0x8014 is the depth here but the depth type in the
// cylinder, and 0x8015 is the radius display here but the cylinder's depth, so cases cannot be
// copied from one panel to the other by number.
void* SphGetOwn(st_SphereData& d, uint32_t vid) {
    CircTool& t = d.Circ();
    void* out = nullptr;
    if (CircGet(t, vid, out))
        return out;
    switch (vid) {
        case kSphSides:
            return IsPolygons() ? Flag(Opt::kSph, SphObjOpt::kSides) : nullptr;
        case kSphDepth:
            // The sphere takes the depth whatever its kind: always typed.
            return DblOut(TagDbl(SketchTag(t, CsTool::kDepth)));
        case kSphShowRad:
            return Flag(Opt::kSph, SphObjOpt::kShowRad);
        default:
            return nullptr;
    }
}

// Same order as the cylinder: circle controls first, own switch only on kUnknown. There is no
// depth type among the ids, so the depth is written without regard to one.
int SphSetOwn(st_SphereData& d, uint32_t vid, void* value) {
    CircTool& t = d.Circ();
    const int r = CircSet(t, vid, value);
    if (r != kUnknown)
        return r;
    switch (vid) {
        case kSphSides:
            return Taken(SetSides(OptSetTag(Opt::kSph, SphObjOpt::kSides), value));
        case kSphDepth:
            return Taken(SetDbl(SketchTag(t, CsTool::kDepth), value));
        case kSphShowRad:
            return Taken(SetFlag(OptSetTag(Opt::kSph, SphObjOpt::kShowRad), value));
        default:
            return kUnknown;
    }
}

// ---- arc section

constexpr uint32_t kArcSides = 0x800F, kArcInvert = 0x8010, kArcInvRad = 0x8011, kArcMode = 0x8012,
                   kArcCenter = 0x8015, kArcRadius = 0x8016, kArcAngle = 0x8017, kArcDepthType = 0x8018,
                   kArcDepth = 0x8019, kArcShowDim = 0x8020, kArcShowAng = 0x8021;

// size may be null, and the radius and angle then answer null while the other rows go on working.
// The pointer is fetched anew on every call and not kept between calls.
void* ArcGetOwn(st_ArcSectionData& d, uint32_t vid) {
    ArcTool& t = d.Arc();
    ArcToolSize* size = t.SizeM();
    switch (vid) {
        case kArcSides:
            return IsPolygons() ? Flag(Opt::kArcsec, ArcsecObjOpt::kSides) : nullptr;
        case kArcInvert:
            return Flag(Opt::kArcsec, ArcsecObjOpt::kInvert);
        // The inverted radius is answered only while the invert flag is nonzero. Turning the flag
        // off hides the number but does not reset it.
        case kArcInvRad:
            return TagInt(OptSetTag(Opt::kArcsec, ArcsecObjOpt::kInvert)) != 0
                       ? DblOut(TagDbl(OptSetTag(Opt::kArcsec, ArcsecObjOpt::kInvRad)))
                       : nullptr;
        case kArcMode:
            return Flag(Opt::kArc, ArcToolOpt::kMode);
        case kArcCenter:
            return CenterGet(t);
        case kArcRadius:
            return size ? DblOut(TagDbl(size->GetTagM(ArcToolSize::kRadius))) : nullptr;
        case kArcAngle:
            return size ? DblOut(TagDbl(size->GetTagM(ArcToolSize::kAngle))) : nullptr;
        case kArcDepthType:
            return IntOut(TagInt(SketchTag(t, CsTool::kDepthType)));
        case kArcDepth:
            return DepthTypeIs3D(t) ? DblOut(TagDbl(OptSetTag(Opt::kPrim, PrimOpt::kDepth))) : nullptr;
        case kArcShowDim:
            return Flag(Opt::kArcsec, ArcsecObjOpt::kShowDim);
        case kArcShowAng:
            return Flag(Opt::kArcsec, ArcsecObjOpt::kShowAng);
        default:
            return nullptr;
    }
}

int ArcSetOwn(st_ArcSectionData& d, uint32_t vid, void* value) {
    ArcTool& t = d.Arc();
    ArcToolSize* size = t.SizeM();
    int i = 0;
    switch (vid) {
        case kArcSides:
            return Taken(SetSides(OptSetTag(Opt::kArcsec, ArcsecObjOpt::kSides), value));
        case kArcInvert:
            return Taken(SetFlag(OptSetTag(Opt::kArcsec, ArcsecObjOpt::kInvert), value));
        // The correction is made on the tag after the store: with -4 typed, the tag holds -4
        // briefly and then 0. Nothing refreshes between the two writes, and PanelSetEnd runs only
        // after this function has returned.
        case kArcInvRad: {
            BTag* tag = OptSetTag(Opt::kArcsec, ArcsecObjOpt::kInvRad);
            if (!SetDbl(tag, value))
                return kRefused;
            if (TagDbl(tag) < 0)
                SetTagDbl(tag, 0);
            return kTaken;
        }
        // The mode goes to the sketch tool itself, which does the switching; the number is not
        // stored through SetChoice here.
        case kArcMode:
            if (!IntIn(value, i))
                return kRefused;
            t.ChangeMode(i);
            return kTaken;
        case kArcCenter:
            return Taken(CenterSet(t, value));
        // Radius and angle share the reading and differ only in the tag. No limit applies to
        // either, so a negative angle is stored as typed. Without a size cell the value is
        // dropped, but the set counts as taken.
        case kArcRadius:
        case kArcAngle: {
            double v = 0;
            if (!DblIn(value, v))
                return kRefused;
            if (size)
                SetTagDbl(size->GetTagM(vid == kArcRadius ? ArcToolSize::kRadius : ArcToolSize::kAngle), v);
            return kTaken;
        }
        case kArcDepthType:
            return Taken(SetChoice(SketchTag(t, CsTool::kDepthType), value));
        case kArcDepth:
            return Taken(SetDbl(SketchTag(t, CsTool::kDepth), value));
        case kArcShowDim:
            return Taken(SetFlag(OptSetTag(Opt::kArcsec, ArcsecObjOpt::kShowDim), value));
        case kArcShowAng:
            return Taken(SetFlag(OptSetTag(Opt::kArcsec, ArcsecObjOpt::kShowAng), value));
        default:
            return kUnknown;
    }
}

// ---- pipe

constexpr uint32_t kPipeShape = 0x8001, kPipeWidth = 0x8002, kPipeSides = 0x8003, kPipeMode = 0x8004,
                   kPipeDivisions = 0x8006, kPipeRadius = 0x8009, kPipeOfsMode = 0x8007, kPipeOffset = 0x8008,
                   kPipeWeight = 0x8808, kPipeHndRadius = 0x8809, kPipeShowId = 0x8020,
                   kPipeShowDist = 0x8021, kPipeShowAng = 0x8022, kPipeShowWght = 0x8023,
                   kPipeShowRad = 0x8024;

// The index is stored in PipeObjOpt::kShapeType. PipeGetOwn tests for 1, "Circle", before it
// answers the sides per segment, so the order is part of the code's meaning.
const char* const kPipeShapes[] = {"Square", "Circle", nullptr};
// PipeGetOwn decides by these positions: 0 "Line" has neither weight nor radius, 1 "Curve" has the
// weight and 2 "Round" the radii. The divisions belong to both 1 and 2.
const char* const kPipeModes[] = {"Line", "Curve", "Round", nullptr};
// Position 0 has to stay "off", since each nonzero mode makes the offset length visible.
const char* const kPipeOfsModes[] = {"off", "Offset", "Handle", nullptr};

int PipeMode() {
    return TagInt(OptSetTag(Opt::kPipe, PipeObjOpt::kMode));
}

// Chain controls are settled first and their answer is final, null included. The rail mode is then
// read once, so one call judges all its conditions by the same mode.
void* PipeGetOwn(st_PipeData& d, uint32_t vid) {
    NetTool& t = d.Net();
    void* out = nullptr;
    if (ChainGet(t, vid, out))
        return out;
    const int mode = PipeMode();
    switch (vid) {
        case kPipeShape:
            return Flag(Opt::kPipe, PipeObjOpt::kShapeType);
        case kPipeWidth:
            return DblOut(TagDbl(OptSetTag(Opt::kPipe, PipeObjOpt::kWidth)));
        // Three conditions must hold together: polygon geometry, shape 1 "Circle" and a width
        // above 0. A square pipe, or a circle of diameter 0, answers null whatever count is
        // stored.
        case kPipeSides:
            return IsPolygons() && TagInt(OptSetTag(Opt::kPipe, PipeObjOpt::kShapeType)) == 1 &&
                           TagDbl(OptSetTag(Opt::kPipe, PipeObjOpt::kWidth)) > 0
                       ? Flag(Opt::kPipe, PipeObjOpt::kSides)
                       : nullptr;
        case kPipeMode:
            return IntOut(mode);
        // The divisions are kept in g_opt_leg, apart from the pipe's own option set, so they need
        // a null check of their own. Mode 0, "Line", answers null even when a count is stored.
        case kPipeDivisions:
            return (mode == 1 || mode == 2) && !g_opt_leg.IsNull()
                       ? IntOut(g_opt_leg.Get()->GetInt(OptLeg::kRailDivisions))
                       : nullptr;
        case kPipeRadius:
            return mode == 2 ? DblOut(TagDbl(SketchTag(t, NetTool::kRadius))) : nullptr;
        case kPipeOfsMode:
            return Flag(Opt::kPipe, PipeObjOpt::kOfsMode);
        case kPipeOffset:
            return TagInt(OptSetTag(Opt::kPipe, PipeObjOpt::kOfsMode)) != 0
                       ? DblOut(TagDbl(OptSetTag(Opt::kPipe, PipeObjOpt::kOffset)))
                       : nullptr;
        // Weight and handle radius are two views of one number, the value of the active handle.
        // The mode decides which row gets it: 1 gives the weight, 2 the radius, 0 neither, so the
        // two rows are never filled at the same time.
        case kPipeWeight:
            return mode == 1 ? t.GetActiveHndValueP() : nullptr;
        case kPipeHndRadius:
            return mode == 2 ? t.GetActiveHndValueP() : nullptr;
        case kPipeShowId:
            return Flag(Opt::kPipe, PipeObjOpt::kShowId);
        case kPipeShowDist:
            return Flag(Opt::kPipe, PipeObjOpt::kShowDist);
        case kPipeShowAng:
            return Flag(Opt::kPipe, PipeObjOpt::kShowAng);
        case kPipeShowWght:
            return mode == 1 ? Flag(Opt::kPipe, PipeObjOpt::kShowWght) : nullptr;
        case kPipeShowRad:
            return mode == 2 ? Flag(Opt::kPipe, PipeObjOpt::kShowRad) : nullptr;
        default:
            return nullptr;
    }
}

// A length option that may not be negative.
bool SetLength(BTag* tag, void* value) {
    // DblIn must run before NonNegative: it fills v and settles that value may be written through.
    // A typed -1 is stored as 0 and also shown as 0.
    double v = 0;
    return DblIn(value, v) && (SetTagDbl(tag, NonNegative(value, v)), true);
}

int PipeSetOwn(st_PipeData& d, uint32_t vid, void* value) {
    NetTool& t = d.Net();
    bool ok = true;
    // Here the return value says that the id is a chain control, and ok says whether its value was
    // taken. Both are needed: testing ok alone would send a refused chain value on to the switch
    // as an unknown id.
    if (ChainSet(t, vid, value, ok))
        return Taken(ok);
    int i = 0;
    double v = 0;
    switch (vid) {
        case kPipeShape:
            return Taken(SetChoice(OptSetTag(Opt::kPipe, PipeObjOpt::kShapeType), value));
        case kPipeWidth:
            return Taken(SetLength(OptSetTag(Opt::kPipe, PipeObjOpt::kWidth), value));
        case kPipeSides:
            return Taken(SetSides(OptSetTag(Opt::kPipe, PipeObjOpt::kSides), value));
        case kPipeMode:
            if (!SetChoice(OptSetTag(Opt::kPipe, PipeObjOpt::kMode), value))
                return kRefused;
            // The mode is stored before this call, so the tool's values are refreshed with the new
            // rail mode already in place. A refused mode returns earlier and leaves the tool as it
            // was.
            PipeRefreshToolVal(d);
            return kTaken;
        case kPipeDivisions:
            if (!IntIn(value, i))
                return kRefused;
            // Clamping sits inside the null check, so without g_opt_leg the typed number is
            // neither corrected nor stored, though still accepted. Otherwise 0 becomes 1, and a
            // number above kPanelMaxRailDivisions becomes that maximum, in the option and in the
            // panel.
            if (!g_opt_leg.IsNull())
                g_opt_leg.GetM()->SetInt(OptLeg::kRailDivisions,
                                         ClampCount(value, i, 1, kPanelMaxRailDivisions));
            return kTaken;
        // This radius belongs to the sketch and not to the options, so the sketch has to be
        // refreshed once the length is stored.
        case kPipeRadius:
            if (!SetLength(SketchTag(t, NetTool::kRadius), value))
                return kRefused;
            t.Refresh();
            return kTaken;
        case kPipeOfsMode:
            return Taken(SetChoice(OptSetTag(Opt::kPipe, PipeObjOpt::kOfsMode), value));
        case kPipeOffset:
            return Taken(SetLength(OptSetTag(Opt::kPipe, PipeObjOpt::kOffset), value));
        // Both ids end in the same ChangeValue, as both rows show the one active handle value. The
        // mode is not asked and no limit is applied here, so a negative number is passed on as
        // typed.
        case kPipeWeight:
        case kPipeHndRadius:
            if (!DblIn(value, v))
                return kRefused;
            t.ChangeValue(v);
            return kTaken;
        case kPipeShowId:
            return Taken(SetFlag(OptSetTag(Opt::kPipe, PipeObjOpt::kShowId), value));
        case kPipeShowDist:
            return Taken(SetFlag(OptSetTag(Opt::kPipe, PipeObjOpt::kShowDist), value));
        case kPipeShowAng:
            return Taken(SetFlag(OptSetTag(Opt::kPipe, PipeObjOpt::kShowAng), value));
        case kPipeShowWght:
            return Taken(SetFlag(OptSetTag(Opt::kPipe, PipeObjOpt::kShowWght), value));
        case kPipeShowRad:
            return Taken(SetFlag(OptSetTag(Opt::kPipe, PipeObjOpt::kShowRad), value));
        default:
            return kUnknown;
    }
}

// The record attached to the pipe panel's "Delete"; null without one.
st_PipeData* PipeOfPanel(HostXPanelID panel) {
    // The cast is right only because PanelPipe attaches its st_PipeData to this very control.
    // Attaching another record type to kCtlDelete, or moving the attachment to another control,
    // would break both button callbacks.
    return static_cast<st_PipeData*>(AttachedRecord(panel, kCtlDelete));
}

}  // namespace
}  // namespace primpanel

// ---- box panel

int boxsize_popupcount(void* /*data*/) {
    using namespace primpanel;
    // Counts the entries of the set PanelBox chose last. It must go on using the same cell as
    // boxsize_popupname and the pick in BoxSetOwn, or an index would name one entry and load
    // another.
    return SizePresetCount(s_boxSizeSet.Get());
}

const char* boxsize_popupname(void* /*data*/, int index) {
    using namespace primpanel;
    return SizePresetName(s_boxSizeSet.Get(), index);
}

HostXPanelID PanelBox(st_BoxData& data) {
    using namespace primpanel;
    // The rows are joined at compile time and kept static, as is the table built from them, so
    // both stay valid after this function returns. The other panels follow the same pattern.
    static constexpr auto rows =
        Join<PanelRow>(kSolidHead,
                       {{kBoxPrim, "Primitive", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        kRowGeometryType,
                        {kBoxFreezeErr, "shape freeze error", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kBoxThumb, "dThumbnail", HOST_XCTL_THUMBNAIL, HOST_XCTL_THUMBNAIL},
                        {kBoxShape, "Shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
                        {kBoxLibrary, "Library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
                        {kBoxRows, "preview rows", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
                        {kBoxBaseMode, "Base Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kBoxCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
                        {kBoxSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
                        {kBoxWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kBoxHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kBoxDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kBoxDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}},
                       kUvRows, {{kBoxShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
    static constexpr PanelTables tables{rows.items};
    // The size set whose presets the panel offers follows the sketch's.
    RectTool& t = data.Rect();
    // When the sketch has no size tag or the tag has no cell, the set from an earlier panel is
    // kept. The comparison skips the assignment when the set is already the right one. All this
    // happens before OpenPanel receives the popup callbacks that read it.
    BTag* size = t.GetTagM(RectTool::kSize);
    Cell* set = size ? size->GetM() : nullptr;
    if (set && s_boxSizeSet.Get() != set)
        s_boxSizeSet = *set;
    // The library callbacks show this tool's browser.
    glv = PanelFuncs();
    // The library callbacks find their browser through globals, so these are set before the panel
    // opens. The other two pointers are cleared so that nothing from another panel stays selected.
    // The pointer does not own the browser; the destructor of st_BoxData withdraws it.
    g_shape_lib_F = data.shapeLib.IsNull() ? nullptr : data.shapeLib.GetM();
    g_preset_lib_P = nullptr;
    g_param_obj_P = nullptr;

    const auto hints = SolidHints({
        ChoicesHint(kBoxPrim, kBoxPrims),
        ChoicesHint(kBoxBaseMode, kRectModes),
        ChoicesHint(kBoxDepthType, kDepthTypes),
        ThumbDrawHint(kBoxThumb, DrawFunc_libthumb_F),
        ThumbZoomHint(kBoxThumb, ZoomFunc_libthumb_F),
        PopupHint(kBoxShape, PopCnt_preset_F, PopFnc_preset_F),
        PopupHint(kBoxLibrary, PopCnt_dir_F, PopFnc_dir_F),
        DividerHint(kBoxRows),
        PopupHint(kBoxSizePreset, boxsize_popupcount, boxsize_popupname),
        DividerHint(kBoxDepth),
    });
    // Remembered because the set callback gets only the record and not the panel, yet has to
    // refresh the panel's view. Opening another box panel replaces the handle.
    s_boxPanel = OpenPanel(data, tables.controls, tables.data, GetBox, SetBox, hints.items);
    return s_boxPanel;
}

void* GetBox(void* inst, uint32_t vid) {
    using namespace primpanel;
    return RunGet<st_BoxData>(inst, vid, BoxGetOwn);
}

int SetBox(void* inst, uint32_t vid, void* value) {
    using namespace primpanel;
    const int r = RunSet<st_BoxData>(inst, vid, value, BoxSetOwn);
    // The view is refreshed after every accepted set, shared controls included, since a choice can
    // change which other rows have a value. A refused set changed nothing that needs redrawing.
    if (r != HOST_XSET_REFUSED)
        RefreshView(s_boxPanel);
    return r;
}

// ---- cylinder panel

HostXPanelID PanelCylinder(st_CylinderData& data) {
    using namespace primpanel;
    static constexpr auto rows =
        Join<PanelRow>({{kCtlSketchColor, "Sketch Color", HOST_XCTL_POPUP, HOST_XCTL_POPUP},
                        kRowSurface,
                        kRowPolygonBoolean,
                        kRowReduce,
                        {kCylPrim, "Primitive", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        kRowGeometryType,
                        {kCylSides, "Sides per Seg", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
                        {kCylOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}},
                       kCircRows,
                       {{kCylDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kCylDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}},
                       kUvRows, {{kCylShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
    static constexpr PanelTables tables{rows.items};
    const auto hints = SolidHints({
        ChoicesHint(kCylPrim, kCylPrims),
        ChoicesHint(kCircBaseMode, kCircleModes),
        ChoicesHint(kCylDepthType, kDepthTypes),
        DividerHint(kCylOffset),
        DividerHint(kCylDepth),
    });
    return OpenPanel(data, tables.controls, tables.data, GetCylinder, SetCylinder, hints.items);
}

void* GetCylinder(void* inst, uint32_t vid) {
    using namespace primpanel;
    // The record type named here must be the one PanelCylinder opens with, because RunGet casts
    // inst to it unchecked. The function passed must be the cylinder's own, as other panels use
    // the same id numbers for different controls.
    return RunGet<st_CylinderData>(inst, vid, CylGetOwn);
}

int SetCylinder(void* inst, uint32_t vid, void* value) {
    using namespace primpanel;
    return RunSet<st_CylinderData>(inst, vid, value, CylSetOwn);
}

// ---- sphere panel

HostXPanelID PanelSphere(st_SphereData& data) {
    using namespace primpanel;
    // The head rows are listed one by one because kSolidHead contains "Reduce", which this panel
    // leaves out. Geometry type and sides follow directly, since there is no primitive choice.
    static constexpr auto rows =
        Join<PanelRow>({kRowSketchColor,
                        kRowSurface,
                        kRowPolygonBoolean,
                        kRowGeometryType,
                        {kSphSides, "Sides per Seg", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER}},
                       kCircRows, {{kSphDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}}, kUvRows,
                       {{kSphShowRad, "show radius (diameter)", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
    static constexpr PanelTables tables{rows.items};
    // No "Reduce": the divider stands under "Polygon Boolean".
    const auto hints =
        SolidHints({ChoicesHint(kCircBaseMode, kCircleModes), DividerHint(kSphSides), DividerHint(kSphDepth)},
                   kCtlBoolMode);
    return OpenPanel(data, tables.controls, tables.data, GetSphere, SetSphere, hints.items);
}

void* GetSphere(void* inst, uint32_t vid) {
    using namespace primpanel;
    // Has to be tested before RunGet, which asks SharedGet first; the shared controls would
    // otherwise answer for "Reduce" although this panel has no such row. SetSphere refuses the id
    // at the same point for the same reason.
    if (vid == kCtlReduce)
        return nullptr;
    return RunGet<st_SphereData>(inst, vid, SphGetOwn);
}

int SetSphere(void* inst, uint32_t vid, void* value) {
    using namespace primpanel;
    // The sphere panel has no "Reduce".
    if (vid == kCtlReduce)
        return HOST_XSET_REFUSED;
    return RunSet<st_SphereData>(inst, vid, value, SphSetOwn);
}

// ---- arc section panel

HostXPanelID PanelArcSection(st_ArcSectionData& data) {
    using namespace primpanel;
    // The "Inverted Radius", "Radius" and "Angle" rows are always listed, even when they have no
    // value. Their presence is fixed at compile time, and ArcGetOwn answers null for the ones that
    // do not apply.
    static constexpr auto rows =
        Join<PanelRow>(kSolidHead,
                       {kRowGeometryType,
                        {kArcSides, "Sides per Seg", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
                        {kArcInvert, "Inverted Mode", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                        {kArcInvRad, "Inverted Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kArcMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kArcCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
                        {kArcRadius, "Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kArcAngle, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
                        {kArcDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kArcDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}},
                       kUvRows,
                       {{kArcShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                        {kArcShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
    static constexpr PanelTables tables{rows.items};
    const auto hints = SolidHints({
        ChoicesHint(kArcMode, kArcModes),
        ChoicesHint(kArcDepthType, kDepthTypes),
        DividerHint(kArcInvRad),
        DividerHint(kArcDepth),
    });
    return OpenPanel(data, tables.controls, tables.data, GetArcSection, SetArcSection, hints.items);
}

void* GetArcSection(void* inst, uint32_t vid) {
    using namespace primpanel;
    return RunGet<st_ArcSectionData>(inst, vid, ArcGetOwn);
}

int SetArcSection(void* inst, uint32_t vid, void* value) {
    using namespace primpanel;
    return RunSet<st_ArcSectionData>(inst, vid, value, ArcSetOwn);
}

// ---- pipe panel

void BtnPipeCloseClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    using namespace primpanel;
    // The callback gets the panel and no record, so the record is looked up through the attachment
    // on "Delete", even though this is the "Close" button. Without one the click does nothing. The
    // sketch is closed first and the test code set afterwards, so the update is asked for only
    // once the change is made.
    GuardEntry([&] {
        if (st_PipeData* d = PipeOfPanel(panel)) {
            d->Net().Close();
            d->testCode = HOST_TOOL_TEST_UPDATE;
        }
    });
}

void BtnPipeUndoClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    using namespace primpanel;
    // Bound to kCtlDelete, the control that also carries the record. It takes a point away through
    // DeletePnt and then requests an update through testCode; it does not go through SetPipe, so
    // PanelSetEnd is not run here.
    GuardEntry([&] {
        if (st_PipeData* d = PipeOfPanel(panel)) {
            d->Net().DeletePnt();
            d->testCode = HOST_TOOL_TEST_UPDATE;
        }
    });
}

HostXPanelID PanelPipe(st_PipeData& data) {
    using namespace primpanel;
    // Two rows carry the label "Radius": kPipeRadius is the sketch's radius, kPipeHndRadius the
    // value of the active handle. Only the ids tell them apart, and both answer null outside mode
    // 2.
    static constexpr auto rows =
        Join<PanelRow>({kRowSketchColor,
                        kRowSurface,
                        kRowGeometryType,
                        kRowPolygonBoolean,
                        kRowReduce,
                        {kPipeShape, "Shape Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kPipeWidth, "Width/Diameter", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kPipeSides, "Sides per Seg", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
                        {kPipeMode, "Rail Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kPipeDivisions, "Rail Divisions", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
                        {kPipeRadius, "Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        {kPipeOfsMode, "Offset Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                        {kPipeOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}},
                       kChainRows,
                       {{kPipeWeight, "Weight", HOST_XCTL_FLOAT, HOST_XCTL_FLOAT},
                        {kPipeHndRadius, "Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                        kRowDistance,
                        kRowAngle},
                       kUvRows,
                       {{kPipeShowId, "Show Point Index", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                        {kPipeShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                        {kPipeShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                        {kPipeShowWght, "Show Weight", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                        {kPipeShowRad, "Show Radius", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
    static constexpr PanelTables tables{rows.items};
    const auto hints = SolidHints({
        ButtonHint(kCtlClose, BtnPipeCloseClickFunc),
        ButtonHint(kCtlDelete, BtnPipeUndoClickFunc),
        ChoicesHint(kPipeOfsMode, kPipeOfsModes),
        ChoicesHint(kPipeShape, kPipeShapes),
        ChoicesHint(kPipeMode, kPipeModes),
        DividerHint(kPipeSides),
        DividerHint(kPipeOffset),
        DividerHint(kCtlDelete),
        DividerHint(kPipeHndRadius),
        DividerHint(kCtlAngle),
    });
    // The last argument attaches the record to kCtlDelete, where PipeOfPanel looks for it. It has
    // to name the same control as that lookup, or the two buttons find no record and do nothing.
    return OpenPanel(data, tables.controls, tables.data, GetPipe, SetPipe, hints.items, kCtlDelete);
}

void* GetPipe(void* inst, uint32_t vid) {
    using namespace primpanel;
    return RunGet<st_PipeData>(inst, vid, PipeGetOwn);
}

int SetPipe(void* inst, uint32_t vid, void* value) {
    using namespace primpanel;
    return RunSet<st_PipeData>(inst, vid, value, PipeSetOwn);
}

// ---- the records' panel callbacks

// The library callbacks must not reach a browser that went with its tool.
st_BoxData::~st_BoxData() {
    using namespace primpanel;
    // The global is cleared only if it still points at this tool's browser. If a second box panel
    // has put its own browser there since, that pointer stays, and destroying the older record
    // does not cut off the newer panel.
    if (!shapeLib.IsNull() && g_shape_lib_F == shapeLib.GetM())
        g_shape_lib_F = nullptr;
    s_boxPanel = nullptr;
}

HostXPanelID st_BoxData::Panel() {
    using namespace primpanel;
    // Hands over the record itself and not a copy, and so do the Panel methods below. The get and
    // set callbacks work on it later, so it must stay alive and in place for as long as its panel
    // is in use.
    return PanelBox(*this);
}

HostXPanelID st_CylinderData::Panel() {
    using namespace primpanel;
    return PanelCylinder(*this);
}

HostXPanelID st_SphereData::Panel() {
    using namespace primpanel;
    return PanelSphere(*this);
}

HostXPanelID st_ArcSectionData::Panel() {
    using namespace primpanel;
    return PanelArcSection(*this);
}

HostXPanelID st_PipeData::Panel() {
    using namespace primpanel;
    return PanelPipe(*this);
}
