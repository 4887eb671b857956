/*
 * Turns a finished layout into the stair's geometry and brings step height and total height into
 * agreement. A layout first sets the frame, cross edges and sides; BuildStair then checks the
 * options, has the steps cut, settles the heights and adds body, rails and stringers in that
 * order. Refusals travel through one shared text, m_refusal: once it is set, building stops or
 * what was made is dropped. The step options are reached through the "Steps" tag on each use, so a
 * height written there is what the later parts read.
 */
#include "architecture/stairs/Stair.h"

#include <cmath>

#include "architecture/stairs/StairGeom.h"
#include "data_structures/cell/Tag.h"
#include "geometry/loops/Curs.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptSet.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/cs/CsTool.h"

using namespace stairgeom;

namespace {

// A distance, or the plain number a picked edge's zone carries.
DblCell* HeightOfTag(Tag& t) {
    // The key check must come before the static cast, as a tag may be empty or hold another kind
    // of cell. Both give null, and BuildStair then makes nothing.
    Cell* c = t.GetM();
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<DblCell*>(c) : nullptr;
}

}  // namespace

// AllocTags has to run before SetSteps, which does nothing while the "Steps" tag is missing.
Stair::Stair(Elements& elems, Tag& stepsTag) : _PrimObj(elems) {
    m_is2d = false;
    Stair::AllocTags();
    SetSteps(stepsTag);
}

Stair::~Stair() = default;

// The base class's tags come first because the position constants in the header count on that
// order. The search keeps a second call from adding "Steps" twice.
void Stair::AllocTags() {
    GObj::AllocTags();
    if (FindTag("Steps") < 0)
        AddExTag("Steps");
}

void Stair::DefaultTags() {
    GObj::DefaultTags();
}

void Stair::SetSteps(Tag& stepsTag) {
    const int i = FindTag("Steps");
    if (i >= 0)
        SetExTagAt(i, stepsTag);
}

StepsOpt* Stair::StepsM() {
    const int i = FindTag("Steps");
    ExTag* t = i >= 0 ? GetExTagM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(StepsOpt::kCellKey) ? static_cast<StepsOpt*>(c) : nullptr;
}

const StepsOpt* Stair::StepsC() const {
    return const_cast<Stair*>(this)->StepsM();
}

// Counts as flat only when the tool is a CsTool that has the depth tag and its value is 0; a
// missing or different tool means a solid stair.
bool Stair::IsTool2d(const StepsOpt& opt) {
    const auto* t = dynamic_cast<const CsTool*>(opt.Tool());
    if (!t || t->TagCount() <= CsTool::kDepthType)
        return false;
    const Tag* d = t->GetTagT(CsTool::kDepthType);
    return d && d->Int() == 0;
}

Stair::V3 Stair::Up() const {
    if (!cs)
        return V3(0, 0, 1);
    V3 k = cs->K;
    k.Normalize();
    return k;
}

void Stair::IniFrame(const CSys<double>* frame) {
    cs = std::make_unique<CSys<double>>();
    if (frame)
        *cs = *frame;
    else
        cs->AllocRCSysInLeft(e_PAxis_Front);
    cs->Normalize();
}

// Needs the frame already normalised, so that K times height is a true distance. A height of -3
// moves the origin 3 down along K, and the steps can then be built upwards from there.
void Stair::LowerForHeight(double height) {
    m_reversed = height < 0;
    if (cs && height < 0)
        cs->O += cs->K * height;
}

void Stair::SetRefusalIfTurns(double angle) {
    // The limit is about 201 radians either way. Negating the comparison makes NaN fail it too.
    if (!(std::abs(angle) <= kMaxTurns * 2 * 3.141592653589793))
        SetRefusal("The stair turns more than 32 times: nothing is built");
}

// The surfaces must live until SurfToPolys has read them. Their slots are nulled after deletion so
// that ShrinkNull can remove them without leaving dangling pointers.
void Stair::SurfacesToFaces(Polys& p, int sides) {
    if (p.surfs.Count() == 0)
        return;
    p.surfTopo.Reset();
    p.SurfToPolys(sides);
    for (int i = 0; i < p.surfs.Count(); ++i) {
        delete p.surfs.items[i];
        p.surfs.items[i] = nullptr;
    }
    p.ShrinkNull();
    p.ResetTopo();
}

void Stair::MapFacesUV(Polys& p, const char* uvName, const st_UV_OPTIONS& uv) {
    st_UV_OPTIONS own = uv;
    Polys::Map* map = PrimUvBegin(p, uvName && uvName[0] ? uvName : "1", own, uv.StretchMode);
    if (!map)
        return;
    for (int i = 0; i < p.pols.Count(); ++i) {
        const Pol* f = p.pols[i];
        if (!f || f->Count() < 3)
            continue;
        // The face's own plane: its winding's normal, its first edge.
        V3 n(0, 0, 0);
        // Summing the cross products round the outline gives a normal that holds for concave faces
        // and does not depend on the origin. The unit square from (0, 0) anticlockwise sums to (0,
        // 0, 2), twice its area.
        for (int k = 0; k < f->Count(); ++k)
            n += f->CornerPos(k).Cross(f->CornerPos((k + 1) % f->Count()));
        const V3 o = f->CornerPos(0);
        V3 along = f->CornerPos(1) - o;
        // A face without area or with a first edge of no length has no plane to project in and is
        // skipped.
        if (!(n.Length() > 0) || !(along.Length() > 0))
            continue;
        n.Normalize();
        along.Normalize();
        PrimUvPlanar(*map, p, o, o + along, o + n.Cross(along), i, own);
    }
}

void Stair::Reset() {
    cross.Reset();
    lefts.Reset();
    rights.Reset();
    steps.Reset();
}

void Stair::BuildStair(bool fixedHeight, Tag& heightTag, e_CwAcw orient, RailingOpt* railing, double tol) {
    StepsOpt* opt = StepsM();
    DblCell* height = HeightOfTag(heightTag);
    if (!opt || !height || !cs || Refusal()[0] != 0)
        return;
    // Every value the build reads in its range, before anything is made.
    OptRangeFault fault;
    if (!CheckBuildSets({opt, railing}, m_refusal))
        return;
    if (!OptRangeCheck("Height", height->m_val, -OptMaxLengthInUnits(), OptMaxLengthInUnits(), &fault)) {
        OptRefusal(fault, m_refusal);
        return;
    }
    // Too small a depth ends the build quietly, without a refusal text; NaN ends it as well.
    if (!(DistOf(*opt, StepsOpt::kStepDepth) >= tol))
        return;
    const IntCell* beams = opt->At<IntCell>(StepsOpt::kBeamCount);
    if (opt->IsBeam() && beams && beams->m_val > kMaxBeams) {
        SetRefusal("A stair takes at most 64 stringers: nothing is built");
        return;
    }
    AllocCurveSteps(height->m_val, tol);
    if (Refusal()[0] != 0) {
        steps.Reset();
        return;
    }
    GObjGeom* geom = GeomM();
    if (!geom)
        return;
    // Flat stairs leave here, before the heights are settled, so neither height is changed and no
    // rails or stringers are made.
    if (IsTool2d(*opt)) {
        for (int i = 0; i < steps.Count(); ++i)
            if (steps[i])
                steps[i]->ExportCurs2D(geom->curs);
        geom->curs.Join(tol);
        return;
    }
    const int n = steps.Count();
    // Without a step neither height can follow the other: both stay.
    if (n == 0)
        return;
    // Steps without rise are treads lying on one another.
    const bool fixed = fixedHeight && height->m_val != 0;
    // A fixed height of 0 counts as not fixed, so the step height from the options is tested and
    // used instead.
    if (!(std::abs(fixed ? height->m_val / n : DistOf(*opt, StepsOpt::kStepHeight)) > tol)) {
        SetRefusal("A step height of 0 makes no stair: nothing is built");
        steps.Reset();
        return;
    }
    // What the build stores is checked like what it reads: a height out of
    // range is refused, never written.
    if (fixed) {
        // 15 steps in a height of 3 give 0.2 each. A height of -3 gives -0.2, stored with its
        // sign, which is why readers take the absolute value.
        const double stepHeight = height->m_val / n;
        if (!CheckBuildValue(*opt, StepsOpt::kStepHeight, stepHeight, m_refusal)) {
            steps.Reset();
            return;
        }
        if (DistCell* sh = opt->StepHeightDirtSynap())
            sh->m_val = stepHeight;
    } else {
        // The total height keeps its sign: a descending stair stays one.
        const double h = n * std::abs(DistOf(*opt, StepsOpt::kStepHeight));
        // 15 steps of 0.2 turn a height of -2.8 into -3.
        const double total = height->m_val < 0 ? -h : h;
        if (!OptRangeCheck("Height", total, -OptMaxLengthInUnits(), OptMaxLengthInUnits(), &fault)) {
            OptRefusal(fault, m_refusal);
            steps.Reset();
            return;
        }
        heightTag.GetDirt();
        height->m_val = total;
    }
    // Read back only now, after a fixed height has had its step height written, so both cases
    // extrude with the settled value. BuildBeam reads the same option and must also come later.
    const double h = std::abs(DistOf(*opt, StepsOpt::kStepHeight));
    Step::ExtrudeToPolys(geom->polys, steps, *opt, *cs, h, orient, tol);
    if (IntOf(*opt, StepsOpt::kRail) != 0) {
        if (IntOf(*opt, StepsOpt::kRightRail) != 0)
            BuildRail(1, railing, tol);
        if (IntOf(*opt, StepsOpt::kLeftRail) != 0)
            BuildRail(0, railing, tol);
    }
    BuildBeam(tol);
    // A part refused past its limit: the stair is written whole or not at all.
    if (Refusal()[0] != 0) {
        ResetGeom();
        steps.Reset();
    }
}
