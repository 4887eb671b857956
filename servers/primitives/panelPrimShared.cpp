/*
 * Holds the option access and control handling shared by the primitive panels. Small tag helpers
 * read and write cells by their type, and SharedGet and SharedSet use them for the global options.
 * GetDrawShared and SetDrawShared serve the drawn tools, trying the common ids first and then the
 * chain controls if the tool is a net. Throughout, the answer whether an id is known is kept apart
 * from the value, so a known control can still have nothing to show.
 */
#include "servers/primitives/PrimPanel.h"

#include <cmath>
#include <cstring>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "library/ShapeLibrary.h"
#include "servers/primitives/AutoBool.h"
#include "servers/primitives/PrimTool.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/PresetPopup.h"
#include "options/drawing/PrimOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/net/NetTool.h"

namespace primpanel {

// The position of a string in its list is the number stored in the option, and a null pointer ends
// each list. Reordering entries would change the meaning of stored values and of tests such as
// IsPolygons, which takes 0 as "polygons".
const char* const kGeometryTypes[] = {"polygons", "nurbs", nullptr};
const char* const kBoolModes[] = {"off", "add", "sub", "int", nullptr};
const char* const kBoolGeoms[] = {"curves", "polygons", nullptr};
const char* const kDrawBoolModes[] = {"off", "add", "sub", "int", "cut", nullptr};
const char* const kLineModes[] = {"Line", "Curve", "Spline", nullptr};
const char* const kRectPrims[] = {"RECT", "LIB1D", "LIB2D", nullptr};
const char* const kMappingModes[] = {"Polygon", "Plane", "Proj", nullptr};
const char* const kCircleModes[] = {"Radius", "Diameter", "3point", "Elliptic", nullptr};
const char* const kRectModes[] = {"Center", "Corner", "Rotate", nullptr};
const char* const kArcModes[] = {"3point", "tangent", "angle", nullptr};
const char* const kDepthTypes[] = {"2D", "3D", nullptr};

namespace {

// The scene event's pixel size in scene units; 0 without a scene.
double PixelSize() {
    LwScene* scene = lw_scene.GetM();
    return scene ? scene->EventM()->ScrPixSizeUnits() : 0.0;
}

}  // namespace

// A bool cell is read from its own m_val and gives 0 or 1; other cells go through Int. A missing
// tag or cell reads as 0, so callers can't tell it from a stored 0.
int TagInt(const BTag* tag) {
    const Cell* c = tag ? tag->Get() : nullptr;
    if (!c)
        return 0;
    if (c->IsInherited(BoolCell::kCellKey))
        return static_cast<const BoolCell*>(c)->m_val != 0;
    return tag->Int();
}

// A cell that is not a DblCell reads as 0, the same as a missing one.
double TagDbl(const BTag* tag) {
    const Cell* c = tag ? tag->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0;
}

// Returns whether a value was stored. Bool cells are handled first and turn any nonzero v into
// true; other cells need a pointer from IntDirt, and without one nothing is written.
bool SetTagInt(BTag* tag, int v) {
    Cell* c = tag ? tag->GetDirt() : nullptr;
    if (!c)
        return false;
    if (c->IsInherited(BoolCell::kCellKey)) {
        static_cast<BoolCell*>(c)->m_val = v != 0;
        return true;
    }
    int* p = tag->IntDirt();
    if (!p)
        return false;
    *p = v;
    return true;
}

// Only an enum cell with at least one entry has its index passed through WrapIndex; otherwise v
// goes on as given. SetTagInt does the actual write, so the lookup here uses GetM and not GetDirt.
bool SetTagChoice(BTag* tag, int v) {
    Cell* c = tag ? tag->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        const int n = static_cast<EnumICell*>(c)->Cnt();
        if (n > 0)
            v = WrapIndex(v, n);
    }
    return SetTagInt(tag, v);
}

bool SetTagDbl(BTag* tag, double v) {
    Cell* c = tag ? tag->GetDirt() : nullptr;
    if (!c || !c->IsInherited(DblCell::kCellKey))
        return false;
    // The number enters through the cell's Copy from a temporary DistCell instead of by assigning
    // m_val.
    DistCell d;
    d.m_val = v;
    c->Copy(d);
    return true;
}

bool IsPolygons() {
    return TagInt(OptTreeTag(::Opt::kPolygonsNurbs)) == 0;
}

// The return value says whether the id belongs here, and out carries the value. With nurbs
// selected, kCtlBoolMode returns true with out null: a known control with nothing to show.
bool SharedGet(uint32_t vid, void*& out) {
    out = nullptr;
    switch (vid) {
        case kCtlSketchColor:
            out = IntOut(TagInt(OptTreeTag(::Opt::kSketchColor)));
            return true;
        case kCtlSurface:
            out = GetSurface();
            return true;
        case kCtlGeometryType:
            out = IntOut(TagInt(OptTreeTag(::Opt::kPolygonsNurbs)));
            return true;
        case kCtlBoolMode:
            if (IsPolygons())
                out = IntOut(TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode)));
            return true;
        case kCtlReduce:
            // Reduce has a value only while the boolean mode is not 0, "off" in kBoolModes.
            if (TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode)) != 0)
                out = IntOut(TagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kReduce)));
            return true;
        case kCtlMakeUV:
        case kCtlRealWorld:
        case kCtlUSize:
        case kCtlVSize:
            if (IsPolygons())
                UvBlockGet(OptLeg::kPrimUV, vid, out);
            return true;
        default:
            return false;
    }
}

// Returns whether the id belongs here, while ok tells whether the input could be taken. The
// assignments inside the conditions are intended: they record the result of IntIn and guard the
// write at once.
bool SharedSet(uint32_t vid, void* value, bool& ok) {
    ok = true;
    int i = 0;
    switch (vid) {
        case kCtlSketchColor:
            // Colours index a table of 13: others wrap.
            if ((ok = IntIn(value, i)))
                SetSketchColor(i);
            return true;
        case kCtlSurface:
            if ((ok = IntIn(value, i)))
                SetSurface(i);
            return true;
        case kCtlGeometryType:
            if ((ok = IntIn(value, i)))
                SetTagChoice(OptTreeTag(::Opt::kPolygonsNurbs), i);
            return true;
        case kCtlBoolMode:
            if ((ok = IntIn(value, i)))
                SetTagChoice(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kBoolMode), i);
            return true;
        case kCtlReduce:
            if ((ok = IntIn(value, i)))
                SetTagInt(OptSetTag(::Opt::kBoolOpt, BoolObjOpt::kReduce), i != 0);
            return true;
        default:
            // The UV ids have no cases here, so UvBlockSet decides both the return value and ok
            // for whatever is left.
            return UvBlockSet(OptLeg::kPrimUV, vid, value, ok);
    }
}

// Gives the pivot handle's position converted to user coordinates, or null when there is no
// handle. CenterSet makes the opposite conversion.
void* CenterGet(CsTool& t) {
    const HndLeg* h = t.PivotHnd();
    if (!h)
        return nullptr;
    const double p[3] = {h->pos.x, h->pos.y, h->pos.z};
    return Dbl3Out(t.ConvHndPosLWtoUCS(p));
}

bool CenterSet(CsTool& t, const void* value) {
    double xyz[3];
    if (!Dbl3In(value, xyz))
        return false;
    const double* lw = t.ConvHndPosUCStoLW(xyz);
    if (!lw)
        return false;
    // The values are copied out of the returned pointer first, so the tool calls below do not
    // depend on what it points to by then.
    const Vec3<double> p(lw[0], lw[1], lw[2]);
    t.DirtyRecur();
    t.ToolCSysOriginModif(p);
    return true;
}

void CenterMove(CsTool& t, const void* value) {
    // Follows the same condition as CenterGet, so a center that has no value to show can't be
    // moved either. The result of CenterSet is dropped.
    if (t.PivotHnd())
        CenterSet(t, value);
}

int EndSet(PrimToolRecord& rec, HostXPanelID view) {
    // The chain marks are settled before PanelSetEnd sees the record, and the view is refreshed
    // last. The result is held in a variable so that the refresh can come in between.
    SettleChainMarks(rec);
    const int result = PanelSetEnd(rec);
    RefreshView(view);
    return result;
}

// ---- shared controls

int SizePresetCount(Cell* set) {
    return GuardEntry(0, [&] { return PresetCount(set); });
}

const char* SizePresetName(Cell* set, int index) {
    return GuardEntry<const char*>(nullptr, [&] { return PresetName(set, index); });
}

void SetListedSketchColor(int v) {
    // Out-of-range colours are ignored here, whereas SharedSet passes them on to be wrapped: with
    // 13 colours, 13 changes nothing on this path.
    if (v >= 0 && v < kSketchColorCount)
        SetSketchColor(v);
}

// ---- the drawn tools' controls

void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn, bool& known) {
    // Set up front so that the common cases can return directly, even with null. Only an id that
    // matches no case, on a tool that is not a net, ends with false; for a net, GetChain decides.
    known = true;
    CsTool& tool = rec.Sketch();
    switch (vid) {
        case kCtlSketchColor:
            return GetSketchColor();
        case kCtlPolygon: {
            CsArea* area = tool.AreaM();
            // The polygon switch has a value only when the tool has an area and that area is
            // enabled.
            if (!area || area->GetTag(CsArea::kEnabled)->Int() == 0)
                return nullptr;
            return TagIntOut(area->GetTagM(CsArea::kPol));
        }
        case kCtlBoolGeom: {
            if (!autoBool || rec.snapSnap.IsNull())
                return nullptr;
            // The value comes from autoBool, worked out with the record's object and snap, and not
            // from the kCurPolBoolean tag that the setter writes.
            const int* v = autoBool->Refresh_curpol_mode(rec.Obj(), *rec.snapSnap.Get());
            return v ? IntOut(*v) : nullptr;
        }
        case kCtlBoolMode:
            return TagIntOut(SetTag(Opt::kPrim, PrimOpt::kCurBoolean));
        case kCtlFreezeErr: {
            // Three conditions must hold: the caller allows it, the boolean mode is not "off", and
            // the boolean geometry is 1, "polygons" in kBoolGeoms.
            if (!freezeOn || OptInt(Opt::kPrim, PrimOpt::kCurBoolean) == 0 ||
                OptInt(Opt::kPrim, PrimOpt::kCurPolBoolean) == 0)
                return nullptr;
            return GetFreezeErr(PixelSize());
        }
        default:
            break;
    }
    // The inheritance test makes the cast valid, so chain ids are looked up only for net tools.
    if (tool.IsInherited(NetTool::kCellKey))
        return GetChain(static_cast<NetTool&>(tool), vid, known);
    known = false;
    return nullptr;
}

void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn) {
    bool known = false;
    return GetDrawShared(rec, autoBool, vid, freezeOn, known);
}

bool SetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, void* value) {
    CsTool& tool = rec.Sketch();
    // Read as an integer for every id, but used only in the integer cases. The freeze error and
    // the chain controls get the raw value, which may have another type.
    const int iv = value ? *static_cast<const int*>(value) : 0;
    switch (vid) {
        case kCtlSketchColor:
            if (value)
                SetListedSketchColor(iv);
            return true;
        // True is returned even when there is no area or no value: the id is known and the input
        // is simply dropped. The tool turns dirty only if the write returns true.
        case kCtlPolygon:
            if (CsArea* area = tool.AreaM();
                area && value && WriteInt(area->GetTagM(CsArea::kPol), iv != 0 ? 1 : 0))
                tool.Dirty();
            return true;
        case kCtlBoolGeom:
            // The buttons are refreshed only after a write that returns true, and only when the
            // caller passed an autoBool.
            if (value && WriteInt(SetTag(Opt::kPrim, PrimOpt::kCurPolBoolean), iv != 0 ? 1 : 0) && autoBool)
                autoBool->RefreshButtons();
            return true;
        case kCtlBoolMode: {
            if (!value)
                return true;
            // Builds read the mode modulo 5; polygons take no "cut".
            int m =
                static_cast<int>(((static_cast<long long>(iv) % kDrawBoolModeCount) + kDrawBoolModeCount) %
                                 kDrawBoolModeCount);
            if (OptInt(Opt::kPrim, PrimOpt::kCurPolBoolean) == 1)
                m %= 4;
            WriteInt(SetTag(Opt::kPrim, PrimOpt::kCurBoolean), m);
            return true;
        }
        case kCtlFreezeErr:
            SetFreezeErr(value, PixelSize());
            return true;
        default:
            break;
    }
    if (tool.IsInherited(NetTool::kCellKey))
        return SetChain(static_cast<NetTool&>(tool), vid, value);
    return false;
}

// ---- chain controls with the buttons

// ---- shape library

namespace {

// Every id other than shape and library maps to kRows, so callers must sort out foreign ids
// beforehand, as GetShapeLib and SetShapeLib do.
LibControl LibControlOf(uint32_t vid) {
    return vid == kCtlShape     ? LibControl::kShape
           : vid == kCtlLibrary ? LibControl::kFolder
                                : LibControl::kRows;
}

}  // namespace

void* GetShapeLib(PrimToolRecord& rec, uint32_t vid) {
    // Reading takes the library through Get and writing through GetM; both overloads then share
    // the id check of the versions that take a library pointer.
    return GetShapeLib(rec.shapeLib.Get(), vid);
}

void SetShapeLib(PrimToolRecord& rec, uint32_t vid, int v) {
    SetShapeLib(rec.shapeLib.GetM(), vid, v);
}

void* GetShapeLib(const CShapeLibrary* lib, uint32_t vid) {
    // Foreign ids get null here and are ignored by the setter, so neither can touch the rows
    // control by mistake.
    if (vid != kCtlShape && vid != kCtlLibrary && vid != kCtlRows)
        return nullptr;
    return LibControlGet(lib, LibControlOf(vid));
}

void SetShapeLib(CShapeLibrary* lib, uint32_t vid, int v) {
    if (vid == kCtlShape || vid == kCtlLibrary || vid == kCtlRows)
        LibControlSet(lib, LibControlOf(vid), v);
}

}  // namespace primpanel
