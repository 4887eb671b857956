// Lofts along rails of frames: profile instances at the frames (scaled and
// twisted by the keys), then one lofted surface per profile segment and rail
// segment, neighbours sharing their common edge.

#include <memory>

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfCreate.h"

namespace {

using Seg = BaseSeg<double>;
using NSeg = NurbsSegment<double>;
using Sur = NurbsSurface<double>;
using Frames = Container<DynamicArray<CSys<double>>>;

bool HasNullSeg(const SurfSegs& segs) {
    for (int k = 0; k < segs.Count(); ++k)
        if (!segs[k])
            return true;
    return false;
}

// The number of instances a loftable rail takes, and the first instance of
// each rail segment's sections.
int InstanceCount(const RailLoftRail& rail, DynamicArray<int>* first) {
    const Frames& f = *rail.frames;
    int n = 0;
    for (int k = 0; k < f.Count(); ++k) {
        if (first)
            first->Add(n, f.Count());
        n += f[k]->Count() - 1;
    }
    return rail.closed ? n : n + 1;
}

// One instance at frame cs: rational copies of the profile without points
// (the profile need not live on table), scaled by (s, s aspect) and turned
// by twist about the origin when keyed, taken to world and put on new points.
SurfSegs* MakeInstance(Points<double>& table, const RailLoftProfile& profile, const CSys<double>& cs,
                       bool keyed, double s, double twist) {
    const SurfSegs& src = *profile.segs;
    std::unique_ptr<SurfSegs> inst(new SurfSegs);
    inst->ReAllocMem(src.Count());
    for (int j = 0; j < src.Count(); ++j) {
        // Rational copies: the polynomial kind has no planar turn of its own.
        NSeg* c = NSeg::CloneNSeg(*src[j]);
        if (!c)
            return nullptr;
        inst->Add(c, src.Count());
        c->ClearPnt();
        if (keyed) {
            c->Move2D_leg(Vec2<double>(-profile.origin.x, -profile.origin.y));
            c->Scale2D_leg(Vec2<double>(s, s * profile.aspect));
            c->RotateAcw2D_leg(twist);
        }
        c->TransfIjkToWorld(cs);
    }
    Seg::RefreshNoPntCur(table, *inst, profile.closed);
    for (int j = 0; j < inst->Count(); ++j)
        (*inst)[j]->RefreshBox();
    return inst.release();
}

}  // namespace

bool IsRailLoftable(const RailLoftRail& rail) {
    if (!rail.frames || rail.frames->Count() < 1)
        return false;
    const Frames& f = *rail.frames;
    for (int k = 0; k < f.Count(); ++k)
        if (!f[k] || f[k]->Count() < 2)
            return false;
    return !rail.keys || rail.keys->Count() == 0 || rail.keys->Count() >= f.Count();
}

bool CalcRailLoftInstances(Container<SurfSegs>& inst, Points<double>& table, const RailLoftRail& rail,
                           const RailLoftProfile& profile) {
    if (!IsRailLoftable(rail) || !profile.segs || profile.segs->Count() < 1 || HasNullSeg(*profile.segs))
        return false;
    const Frames& f = *rail.frames;
    const int nk = rail.keys ? rail.keys->Count() : 0;
    const int total = InstanceCount(rail, nullptr);
    const int first = inst.Count();
    inst.ReAllocMem(first + total);
    DynamicArray<double> scale, twist;
    for (int k = 0; k < f.Count(); ++k) {
        const DynamicArray<CSys<double>>& fr = *f[k];
        const int c = fr.Count();
        scale.count = twist.count = 0;
        if (nk > 0) {
            const Vec2<double>&a = (*rail.keys)[k], &z = (*rail.keys)[(k + 1) % nk];
            scale.data =
                AddArrayStepToArray(scale.data, scale.count, scale.capacity, a.x, (z.x - a.x) / (c - 1), c);
            twist.data =
                AddArrayStepToArray(twist.data, twist.count, twist.capacity, a.y, (z.y - a.y) / (c - 1), c);
        }
        const bool last = k + 1 == f.Count() && !rail.closed;
        for (int i = 0; i < (last ? c : c - 1); ++i) {
            SurfSegs* one =
                MakeInstance(table, profile, fr[i], nk > 0, nk > 0 ? scale[i] : 1.0, nk > 0 ? twist[i] : 0.0);
            if (!one) {
                while (inst.Count() > first)
                    inst.DeleteLast();
                return false;
            }
            inst.Add(one, total);
        }
    }
    return true;
}

void LoftRailInstances(SurfGrid& grid, Points<double>& table, const Container<SurfSegs>& inst,
                       const RailLoftRail& rail, bool closedProfile) {
    if (!IsRailLoftable(rail))
        return;
    DynamicArray<int> first;
    const int ni = InstanceCount(rail, &first);
    if (inst.Count() != ni || ni < 1 || !inst[0])
        return;
    const int np = inst[0]->Count();
    for (int i = 0; i < ni; ++i)
        if (!inst[i] || inst[i]->Count() != np || HasNullSeg(*inst[i]))
            return;
    const Frames& f = *rail.frames;
    const int nr = f.Count();
    grid.Alloc(np, nr);
    for (int k = 0; k < nr; ++k) {
        const int c = f[k]->Count();
        for (int j = 0; j < np; ++j) {
            SurfSegs sections;
            for (int m = 0; m < c; ++m)
                sections.Add(NSeg::CloneNSeg(*(*inst[(first[k] + m) % ni])[j]), c);
            std::unique_ptr<Sur> s(new Sur(&table));
            if (!HasNullSeg(sections) && s->AllocLoftSegU(sections, false, nullptr, nullptr))
                grid[j][k].MoveObj(s.release());
        }
        // Each surface shares its u = max edge with the next one's u = 0
        // edge, and its V knots, so the two meet exactly.
        for (int j = 0; j < np; ++j) {
            const int next = j + 1 < np ? j + 1 : (closedProfile && np > 1 ? 0 : -1);
            Sur* a = grid[j][k].GetM();
            Sur* b = next < 0 ? nullptr : grid[next][k].GetM();
            if (!a || !b)
                continue;
            Sur::ConnectSurfToSurfLegacy(table, *a, e_AcwEdg4(1), *b, e_AcwEdg4(3), true);
            if (b->knotV.Count() == a->knotV.Count() && b->knotV.p == a->knotV.p)
                b->KnotVM() = a->KnotVM();
        }
        for (int j = 0; j < np; ++j)
            if (Sur* s = grid[j][k].GetM()) {
                s->RefreshNoPnt(table);
                s->RefreshBox();
            }
    }
}

void Surf::CreateRailLoft(Container<Surf>& out, Pnts& table,
                          const Container<DynamicArray<CSys<double>>>& frames,
                          const VectorArray<Vec2<double>, double>& keys, bool closedRail, const Segs& profile,
                          bool closedProfile, double aspect, const Vec2<double>& origin) {
    const RailLoftRail rail{&frames, &keys, closedRail};
    const RailLoftProfile prof{&profile, closedProfile, aspect, origin};
    Container<SurfSegs> inst;
    if (!CalcRailLoftInstances(inst, table, rail, prof) || inst.Count() < 1)
        return;
    SurfGrid grid;
    LoftRailInstances(grid, table, inst, rail, closedProfile);

    // A profile running anticlockwise lofts surfaces facing into the tube.
    VectorArray<Vec3<double>, double> cps;
    Seg::ExportChainCp(cps, profile, closedProfile);
    if (CSys<double>::CalcOrient2D(cps) == 1)
        Sur::FlipNormal(grid);

    // Cells that could not be lofted make no element.
    int set = 0;
    for (int j = 0; j < grid.CountU(); ++j)
        for (int k = 0; k < grid.CountV(); ++k)
            set += grid[j][k].IsNull() ? 0 : 1;
    if (set == grid.CountU() * grid.CountV()) {
        NSurf::MoveNSurfGrid(out, grid);
    } else if (set > 0) {
        SurfGrid row;
        row.Alloc(1, set);
        int at = 0;
        for (int j = 0; j < grid.CountU(); ++j)
            for (int k = 0; k < grid.CountV(); ++k)
                if (!grid[j][k].IsNull())
                    row[0][at++].MoveObj(grid[j][k].ExcludeObj());
        NSurf::MoveNSurfGrid(out, row);
    }

    if (closedRail || !closedProfile)
        return;
    // End caps: the first and last instances, facing back along the rail at
    // the start and on along it at the end.
    const DynamicArray<CSys<double>>& f0 = *frames[0];
    const DynamicArray<CSys<double>>& fz = *frames[frames.Count() - 1];
    const Vec3<double> dirs[2] = {f0[0].K, fz[fz.Count() - 1].K * -1.0};
    const SurfSegs* caps[2] = {inst[0], inst[inst.Count() - 1]};
    for (int c = 0; c < 2; ++c) {
        std::unique_ptr<FSurf> e(new FSurf(table, *caps[c]));
        e->AlignSurf(dirs[c]);
        out.Add(e.release(), 2);
    }
}

bool LoftProfileAlongChain(Container<Surf>& out, Points<double>& table, const SurfSegs& chain, bool closed,
                           const Vec3<double>& up, const Vec3<double>& side, int div,
                           const SurfSegs& profile) {
    Container<DynamicArray<CSys<double>>> frames;
    NurbsSegment<double>::CreateRail_legacy(frames, chain, closed, up, side, false, div);
    const int before = out.Count(), pntsBefore = table.Count();
    const VectorArray<Vec2<double>, double> keys;
    Surf::CreateRailLoft(out, table, frames, keys, closed, profile, true, 1.0, Vec2<double>(0, 0));
    bool finite = true;
    for (int i = pntsBefore; i < table.Count() && finite; ++i)
        finite = table.Pos(i).IsFinite();
    if (!finite) {
        while (out.Count() > before)
            out.DeleteLast();
        table.ReAlloc(pntsBefore);
    }
    return finite && out.Count() > before;
}
