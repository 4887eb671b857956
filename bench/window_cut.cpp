// The Window tool's build as each drag step runs it, on a wall 10 m long
// already holding nine openings: the wall probe, the window (default
// options, as NURBS surfaces, taken into the world and written), its drill
// solid and the cut opening. The wall was read once, as the tool reads it
// only when the mesh changed. Beside it OpenCASCADE's BRepAlgoAPI_Cut of the
// same wall (a box less nine boxes, made untimed) and the same drill box.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/WindowObj.h"
#include "bench/BenchRatio.h"
#include "bench/BoxFaces.h"
#include "geometry/polys/Polys.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/RectTool.h"

#if STAVORA_HAVE_OCCT_BOOL
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

using benchratio::kHaveOcctBool;
using V = Vec3<double>;

// Faces over shared points, read as the host's; writes counted, removals
// listed.
class WallElems : public Elements {
public:
    int written = 0;
    std::vector<std::vector<V>> faces;  // what the last cut wrote
    std::vector<int> removed;
    bool keep = false;  // record the written faces

    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsFace(int e) const override { return ElemPntCount(e) > 2; }
    int WritePolys(Container<Pol>& pols, const PolMaps&, const DynamicArray<int>* list) override {
        const int n = list ? list->Count() : pols.Count();
        for (int j = 0; j < n; ++j)
            if (const Pol* f = pols[list ? (*list)[j] : j]) {
                ++written;
                if (keep) {
                    std::vector<V> c;
                    for (int k = 0; k < f->Count(); ++k)
                        c.push_back(f->CornerPos(k));
                    faces.push_back(c);
                }
            }
        return 0;
    }
    int WriteSurfaces(const Container<Surf>& surfs, Points<double>&) override {
        written += surfs.Count();
        return 0;
    }
    void Remove(int e) override { removed.push_back(e); }

    // The faces given, on points shared by position.
    void Fill(const std::vector<std::vector<V>>& in) {
        Reset(true);
        std::map<std::tuple<double, double, double>, int> at;
        for (const std::vector<V>& f : in) {
            DynamicArray<int> c;
            for (const V& p : f) {
                auto it = at.find({p.x, p.y, p.z});
                if (it == at.end()) {
                    points.Add(p, 64);
                    it = at.insert({{p.x, p.y, p.z}, points.Count() - 1}).first;
                }
                c.Add(it->second, 4);
            }
            elements.AddList(c);
        }
        AllocPntUsers();
    }
    // The faces left after the last cut: those not removed, then those
    // written.
    std::vector<std::vector<V>> After() const {
        std::vector<std::vector<V>> out;
        for (int e = 0; e < elements.Count(); ++e) {
            bool gone = false;
            for (int r : removed)
                gone = gone || r == e;
            if (gone)
                continue;
            std::vector<V> f;
            for (int k = 0; k < elements[e].Count(); ++k)
                f.push_back(points[elements[e][k]]);
            out.push_back(f);
        }
        out.insert(out.end(), faces.begin(), faces.end());
        return out;
    }
};

constexpr double kLength = 10, kHeight = 2.6, kDepth = 0.3, kWidth = 0.6, kBottom = 0.9, kTop = 2.1;
constexpr int kDone = 9;

double SlotX(int i) {
    return 0.5 + i;
}

CSys<double> FrameAt(int i) {
    return CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, -1), V(SlotX(i), (kBottom + kTop) / 2, 0));
}

std::vector<std::vector<V>> WallBox() {
    const V lo(0, 0, 0), hi(kLength, kHeight, kDepth);
    std::vector<std::vector<V>> out;
    for (const auto& f : benchbox::kQuads)
        out.push_back({benchbox::Corner(lo, hi, f[0]), benchbox::Corner(lo, hi, f[1]),
                       benchbox::Corner(lo, hi, f[2]), benchbox::Corner(lo, hi, f[3])});
    return out;
}

struct Scene {
    WallElems elems;
    WindowObjOpt opt;
    GObj* wall = nullptr;
    Scene() {
        RegisterCellClasses();
        opt.At<PopupRectToolSize>(WindowObjOpt::kSize)->At<DblCell>(RectToolSize::kX)->m_val = kWidth;
        opt.At<PopupRectToolSize>(WindowObjOpt::kSize)->At<DblCell>(RectToolSize::kY)->m_val = kTop - kBottom;
        // Nine openings cut one after another, each into the wall the one
        // before left.
        std::vector<std::vector<V>> faces = WallBox();
        elems.keep = true;
        for (int i = 0; i < kDone; ++i) {
            elems.Fill(faces);
            elems.removed.clear();
            elems.faces.clear();
            Read();
            Build(i);
            faces = elems.After();
        }
        elems.keep = false;
        elems.Fill(faces);
        Read();
    }
    Scene(const Scene&) = delete;
    ~Scene() { delete wall; }
    void Read() {
        delete wall;
        wall = new GObj(elems);
        wall->AllocVolumesUV(false, false);
    }
    // One build of the tool at slot i.
    int Build(int i) {
        PopupWindowOpt& win = *opt.At<PopupWindowOpt>(WindowObjOpt::kPreset);
        PopupRectToolSize& size = *opt.At<PopupRectToolSize>(WindowObjOpt::kSize);
        const CSys<double> cs = FrameAt(i), frame(cs.I, cs.J, -cs.K, cs.O);
        CVolumes& vols = wall->GeomM()->vols;
        const WallDepthEdge probe(vols, cs, opt, size, 1e-6);
        WindowObj w(elems);
        w.AllocWindow(win, size, 0, probe, 1e-6);
        w.TransfToWorld(frame);
        w.SetSketchColor(12);
        w.WriteAll();
        RectTool tool;
        if (!w.AllocDrillPolys(probe, tool, 16, frame))
            return -1;
        return int(w.CutOpening(vols, probe, 1e-6));
    }
};

void BM_WindowBuild_Ours(benchmark::State& st) {
    Scene s;
    int result = 0;
    for (auto _ : st) {
        s.elems.removed.clear();
        result = s.Build(kDone);
        benchmark::DoNotOptimize(result);
    }
    st.counters["cut"] = result == WindowObj::kCutDone;
    st.counters["wallFaces"] = s.elems.ElemCount();
}
BENCHMARK(BM_WindowBuild_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_BOOL
TopoDS_Shape Box(const V& lo, const V& hi) {
    return BRepPrimAPI_MakeBox(gp_Pnt(lo.x, lo.y, lo.z), gp_Pnt(hi.x, hi.y, hi.z)).Shape();
}

// The opening's drill as the tool makes it: the rectangle through the wall
// and a tenth of its depth beyond either face.
TopoDS_Shape Drill(int i) {
    return Box(V(SlotX(i) - kWidth / 2, kBottom, -0.1 * kDepth),
               V(SlotX(i) + kWidth / 2, kTop, 1.1 * kDepth));
}

void BM_WindowBuild_Occt(benchmark::State& st) {
    TopoDS_Shape wall = Box(V(0, 0, 0), V(kLength, kHeight, kDepth));
    for (int i = 0; i < kDone; ++i)
        wall = BRepAlgoAPI_Cut(wall, Drill(i)).Shape();
    const TopoDS_Shape drill = Drill(kDone);
    bool ok = true;
    for (auto _ : st) {
        BRepAlgoAPI_Cut op(wall, drill);
        ok = op.IsDone();
        benchmark::DoNotOptimize(ok);
    }
    st.counters["ok"] = ok;
}
BENCHMARK(BM_WindowBuild_Occt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_WindowBuild", "Occt", "OpenCASCADE", kHaveOcctBool}});
}
