// A rectangle added to 1,000 selected closed rectangles of a layer, as a
// drawing tool does at every drag: the layer's curves read, their groups'
// inner loops made, and the combination written (GObj::AddCurs), against
// Clipper's union of the same outlines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchRatio.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

#ifndef STAVORA_HAVE_CLIPPER
#define STAVORA_HAVE_CLIPPER 0
#endif
#if STAVORA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

using V3 = Vec3<double>;

// 40 x 25 squares of side 1.5 on a pitch of 2; the new rectangle crosses
// the ring of ten round two of them and encloses those two.
constexpr int kCols = 40, kRows = 25;
constexpr double kPitch = 2, kSide = 1.5;
constexpr double kNew[4] = {3.25, 3.25, 9.25, 7.25};  // x0, y0, x1, y1
constexpr double kTol = 1e-6;

struct Rect {
    double x0, y0, x1, y1;
};

Rect Square(int i) {
    const double x = (i % kCols) * kPitch, y = double(i / kCols) * kPitch;
    return Rect{x, y, x + kSide, y + kSide};
}

// The layer: every square a closed polyline curve (its first corner
// repeated), all selected; writes are counted, removals dropped.
class Layer : public Elements {
public:
    int written = 0;

    Layer() {
        for (int i = 0; i < kCols * kRows; ++i) {
            const Rect r = Square(i);
            DynamicArray<int> c;
            const int first = points.Count();
            for (const V3& p : {V3(r.x0, r.y0, 0), V3(r.x1, r.y0, 0), V3(r.x1, r.y1, 0), V3(r.x0, r.y1, 0)}) {
                c.Add(points.Count(), 5);
                points.Add(p, 4096);
            }
            c.Add(first, 5);
            elements.AddList(c);
        }
    }
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return true; }
    bool IsElemSel(int) const override { return true; }
    bool IsElemSel() const override { return true; }
    Cur* AcquireNCur2(Points<double>& table, int e, DynamicArray<int>& map) const override {
        // As lean as a host's access: the corner list on the stack, the
        // curve in the reader's blocks when the read set them.
        const RunSpan<const int> c = elements[e];
        int room[8];
        DynamicArray<int> idx(room, 8);
        for (int k = 0; k + 1 < c.Count(); ++k) {
            const int p = AcquirePnt(table, c[k], map);
            if (p < 0)
                return nullptr;
            idx.Add(p, 4);
        }
        auto* cur = Element<double>::MakeRead<Cur>(e_ElemType_Curve, table, -1, e);
        cur->AllocPolyLine(idx, true);
        return cur;
    }
    int WriteCurs(const Container<Cur>& curs, Points<double>&, const DynamicArray<int>*) override {
        written += curs.Count();
        return 0;
    }
};

const CSys<double> kUcs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());

// The layer read into obj and its groups' inner loops into loops.
void ReadLayer(GObj& obj, Curs& loops) {
    obj.Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Sel);
    CGroups::ExportIloops(obj.Geom()->curs, e_PAxis_Front, kTol, loops);
}

// The new rectangle added; false when nothing was written.
bool AddNew(GObj& obj, Curs& loops, Layer& layer) {
    Curs add;
    VectorArray<V3, double> corners;
    for (const V3& p :
         {V3(kNew[0], kNew[1], 0), V3(kNew[2], kNew[1], 0), V3(kNew[2], kNew[3], 0), V3(kNew[0], kNew[3], 0)})
        corners.Add(p, 4);
    add.AddPolyLine(corners, true, -1, 1);
    layer.written = 0;
    return obj.AddCurs(loops, add, e_RTBOOL_Add, kUcs, 0, kTol, nullptr) && layer.written > 0;
}

// Every drag: the layer read and grouped, then the rectangle added. The
// layer's curves are the input; each iteration reads them as a drag does,
// with no copy of its own (Clipper's side adds the same outlines, built once).
// The fake host's access is as lean as a host's: its corner list on the
// stack, its curve in the read's blocks; the lines, the table and all the
// rest are our read's, inside the timing.
void BM_CurveBooleanAddRect_Ours(benchmark::State& st) {
    Layer layer;
    for (auto _ : st) {
        GObj obj(layer);
        Curs loops;
        ReadLayer(obj, loops);
        if (!AddNew(obj, loops, layer))
            st.SkipWithError("nothing added");
        benchmark::DoNotOptimize(layer.written);
    }
    st.counters["written"] = layer.written;
}
BENCHMARK(BM_CurveBooleanAddRect_Ours)->Unit(benchmark::kMillisecond);

// The combination alone: the layer read and grouped once (it is left as it
// was, the cuts dropped).
void BM_CurveBooleanAddRectReadOnce_Ours(benchmark::State& st) {
    Layer layer;
    GObj obj(layer);
    Curs loops;
    ReadLayer(obj, loops);
    for (auto _ : st) {
        if (!AddNew(obj, loops, layer))
            st.SkipWithError("nothing added");
        benchmark::DoNotOptimize(layer.written);
    }
    st.counters["written"] = layer.written;
}
BENCHMARK(BM_CurveBooleanAddRectReadOnce_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_CLIPPER
// Clipper works on integers: a thousandth of a unit.
constexpr double kScale = 1000;

ClipperLib::Path ClipperRect(const Rect& r) {
    auto at = [](double x, double y) {
        return ClipperLib::IntPoint(std::llround(x * kScale), std::llround(y * kScale));
    };
    return ClipperLib::Path{at(r.x0, r.y0), at(r.x1, r.y0), at(r.x1, r.y1), at(r.x0, r.y1)};
}

// The outlines are made once; each iteration adds them to a fresh Clipper
// (its read of them) and unites, as our side reads the layer.
void BM_CurveBooleanAddRect_Clipper(benchmark::State& st) {
    ClipperLib::Paths outlines;
    for (int i = 0; i < kCols * kRows; ++i)
        outlines.push_back(ClipperRect(Square(i)));
    const ClipperLib::Path add = ClipperRect(Rect{kNew[0], kNew[1], kNew[2], kNew[3]});
    for (auto _ : st) {
        ClipperLib::Clipper c;
        c.AddPaths(outlines, ClipperLib::ptSubject, true);
        c.AddPath(add, ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(out.size());
        st.counters["outlines"] = double(out.size());
    }
}
BENCHMARK(BM_CurveBooleanAddRect_Clipper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveBooleanAddRect_Clipper)
    ->Name("BM_CurveBooleanAddRectReadOnce_Clipper")
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_CurveBooleanAddRect", "Clipper", "Clipper", STAVORA_HAVE_CLIPPER != 0},
         {"BM_CurveBooleanAddRectReadOnce", "Clipper", "Clipper", STAVORA_HAVE_CLIPPER != 0}});
}
