/*
 * Turns a finished sketch and the current roof options into a roof in the tool's element set. The
 * three builds follow one path: ReadInputs gathers options, tolerance and work frame, the refusal
 * checks look at the values, a local Roof allocates its geometry, and Write draws it against the
 * background. A null answer covers both success and nothing to build, while a text is a refusal or
 * a failed write. Rectangle and circle roofs are made in the sketch's own frame and moved into
 * place before they are drawn.
 */
#include "servers/roofs/RoofBuild.h"

#include <cstdio>

#include "architecture/roofs/Roof.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/OptSet.h"
#include "options/building/RoofOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

namespace {

// What every roof build reads of the options and the scene.
struct RoofInputs {
    RoofOpt* opt = nullptr;
    // Stays -1 when the option tree holds no sketch colour.
    int colour = -1;
    const char* uvName = nullptr;
    // Not owned: points into the legacy record or at the fallback block of the calling build,
    // which must live as long as these inputs.
    st_UV_OPTIONS* uv = nullptr;
    e_RTBOOL mode = e_RTBOOL_Off;
    double tol = 0;
    // Keeps its default frame when the sketch has no work UCS.
    CSys<double> workCs;
};

// False without the roof options.
bool ReadInputs(RoofInputs& in, const CsTool& sketch, st_UV_OPTIONS& fallback) {
    Opt* tree = g_opt.GetM();
    in.opt = tree ? tree->At<RoofOpt>(Opt::kRoof) : nullptr;
    // Passing this test also proves that tree is not null, which the reads below rely on.
    if (!in.opt)
        return false;
    const IntCell* colour = tree->At<IntCell>(Opt::kSketchColor);
    in.colour = colour ? colour->m_val : -1;
    in.uvName = get_active_UVmap_name();
    OptLeg* leg = g_opt_leg.GetM();
    // Without a legacy record the caller's zeroed block is used, so uv is set whenever this
    // function answers true.
    in.uv = leg ? &leg->UvBlock(OptLeg::kRoofUV) : &fallback;
    const IntCell* unify = in.opt->At<IntCell>(RoofOpt::kUnify);
    in.mode = unify && unify->m_val != 0 ? e_RTBOOL_Add : e_RTBOOL_Off;
    const LwScene* scene = lw_scene.Get();
    // Without a scene there is no view to take a threshold from, and the fixed value, about
    // 0.0000016, stands in.
    in.tol = scene ? scene->EventC()->ViewThresh() : 1.0 / 630000.0;
    if (const BUcs* work = sketch.WorkUcsC())
        in.workCs = work->RCSysC();
    return true;
}

// The tree's set at tag i when it is of class T, else null.
template <class T>
const T* TreeSet(int i) {
    return g_opt.IsNull() ? nullptr : g_opt.Get()->At<T>(i);
}

const char* Write(Roof& roof, GObj& background, const RoofInputs& in) {
    return roof.Draw(true, in.mode, 1.0, 1, &background, in.workCs, false, in.tol, nullptr) ? nullptr
                                                                                            : kRoofWriteError;
}

}  // namespace

const char* BuildRoofLine(NetTool& chain, Elements& elems, GObj& background) {
    RoofInputs in;
    st_UV_OPTIONS uvDefault{};
    VectorArray<Vec3<double>, double> pts;
    // ReadInputs comes first, so the chain is exported only when roof options exist. Fewer than
    // two points span no segment, which counts as nothing to build and not as an error.
    if (!ReadInputs(in, chain, uvDefault) || !chain.ExportChain(pts, nullptr, nullptr, nullptr) ||
        pts.Count() < 2)
        return nullptr;
    const LineRoofObjOpt* line = TreeSet<LineRoofObjOpt>(Opt::kLineRoof);
    // Both refusals are settled before BuildBegin, so a refused value has not started a build in
    // the element set.
    if (const char* why = OptBuildRefusal({in.opt, line}, {}, {OptLeg::kRoofUV}))
        return why;
    // The width is checked as the chain holds it, because that value and not the option's goes
    // into the allocation below.
    if (const char* why = OptValueRefusal(line, LineRoofObjOpt::kWidth, chain.Dbl(NetTool::kWidth)))
        return why;
    Roof roof(elems);
    // A locked chain gets its first point again at the end: A, B, C becomes A, B, C, A, which adds
    // the closing segment C to A.
    if (chain.Int(NetTool::kLocked) != 0)
        pts.Add(pts[0], 1);
    elems.BuildBegin(lw_wrap.GetM());
    if (!roof.AllocLineRoofUV(*in.opt, pts, chain.Int(NetTool::kSide), chain.Dbl(NetTool::kWidth), in.colour,
                              in.workCs, in.uvName, *in.uv)) {
        // The roof goes with this build; the host shows the text after it.
        static DynamicString<char> refusal;
        // The static text keeps the returned pointer valid after roof is destroyed, until the next
        // refused line roof overwrites it. An empty refusal becomes null, so that failure passes
        // without a message.
        refusal.SetString(roof.Refusal());
        return refusal.IsEmpty() ? nullptr : refusal.GetString();
    }
    return Write(roof, background, in);
}

const char* BuildRoofRect(RectTool& rect, Elements& elems, GObj& background) {
    RoofInputs in;
    st_UV_OPTIONS uvDefault{};
    CSys<double> cs;
    // The sizes are tested as "not greater than", so a NaN is turned away as well as a size equal
    // to the tolerance. CalcToolRCSys comes last and fills cs, which places the roof further down.
    if (!ReadInputs(in, rect, uvDefault) || !(rect.SizeX() > in.tol) || !(rect.SizeY() > in.tol) ||
        !rect.IsPhased() || !rect.CalcToolRCSys(cs))
        return nullptr;
    const RectRoofObjOpt* rectOpt = TreeSet<RectRoofObjOpt>(Opt::kRectRoof);
    if (const char* why = OptBuildRefusal({in.opt, rectOpt}, {}, {OptLeg::kRoofUV}))
        return why;
    const RectToolSize* size = rectOpt ? rectOpt->At<RectToolSize>(RectRoofObjOpt::kSize) : nullptr;
    if (const char* why = OptValueRefusal(size, RectToolSize::kX, rect.SizeX()))
        return why;
    if (const char* why = OptValueRefusal(size, RectToolSize::kY, rect.SizeY()))
        return why;
    Roof roof(elems);
    elems.BuildBegin(lw_wrap.GetM());
    rect.Refresh();
    if (!roof.AllocRectRoofUV(*in.opt, rect.Mode(), rect.GetTag(CsTool::kOrientHV)->Int(), rect.SizeOrientX(),
                              rect.SizeOrientY(), in.colour, in.uvName, *in.uv))
        return nullptr;
    // The rectangle was roofed in its own frame, so its polygons must be moved by cs before Write
    // draws them. The line roof needs no such step, as its points are exported in the world.
    roof.GeomM()->polys.TransfRightCStoPlatfCS(cs);
    return Write(roof, background, in);
}

const char* BuildRoofCirc(CircTool& circ, Elements& elems, GObj& background) {
    RoofInputs in;
    st_UV_OPTIONS uvDefault{};
    CSys<double> cs;
    NGonRoofObjOpt* ngon = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<NGonRoofObjOpt>(Opt::kNGonRoof);
    if (!ReadInputs(in, circ, uvDefault) || !ngon || !circ.IsPhased() || !circ.CalcToolRCSys(cs))
        return nullptr;
    const int sides = ngon->Sides();
    if (sides > NGonRoofObjOpt::kMaxSides) {
        // The count is stored back before the option check and the allocation. Both work from
        // ngon, and the allocation calls Sides() again, so the local sides must not be passed on
        // in its place.
        ngon->SetSides(sides);
        char text[64];
        std::snprintf(text, sizeof text, "Edge Count cut back to %d!", NGonRoofObjOpt::kMaxSides);
        if (SysIO* sys = SysM())
            sys->MessageInfo(text, nullptr);
    }
    if (const char* why = OptBuildRefusal({in.opt, ngon}, {}, {OptLeg::kRoofUV}))
        return why;
    const EnumICell* tip = ngon->At<EnumICell>(NGonRoofObjOpt::kTipEdge);
    Roof roof(elems);
    elems.BuildBegin(lw_wrap.GetM());
    circ.Refresh();
    // Both radii are read after Refresh, so the checks below see the same values as the
    // allocation. The second one needs a variable of its own because it is passed by address.
    const double r2 = circ.RadiusB();
    if (const char* why = OptLengthRefusal("Radius", circ.RadiusA()))
        return why;
    if (const char* why = OptLengthRefusal("Radius", r2))
        return why;
    // Without a tip option the tip value is 0.
    if (!roof.AllocCircRoofUV(*in.opt, circ.Mode(), tip ? tip->m_val : 0, circ.RadiusA(), &r2, ngon->Sides(),
                              in.colour, in.uvName, *in.uv))
        return nullptr;
    roof.GeomM()->polys.TransfRightCStoPlatfCS(cs);
    return Write(roof, background, in);
}
