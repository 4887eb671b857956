// Random host meshes read into an element set and a polygon set, each
// against a plain walk of the same host calls (ids looked up in a map, one
// list per element and per point): the same points, elements, corners and
// point users, the same faces, point table and point-to-face records in the
// same order. Meshes mix shared and own points, bridged holes, repeated
// corners, curves and dimensions, three layers, selections, corners on
// points the scan leaves out and corners on removed points; some hosts list
// their points out of id order.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "geometry/polys/Polys.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwSketchColor.h"
#include "host/mesh/tests/FakeMeshEdit.h"

namespace LwElementsReadRandomTest {

namespace {

using V3 = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

int ScanPnt(void* d, st_GCoreVertex* h) {
    static_cast<VH*>(d)->push_back(h);
    return 0;
}
int ScanPol(void* d, st_GCorePolygon* h) {
    static_cast<std::vector<st_GCorePolygon*>*>(d)->push_back(h);
    return 0;
}

bool Kept(int sel, int flags, int bit, bool anyFlag) {
    if (sel == LwElements::kSelSelected)
        return (flags & bit) != 0;
    if (sel == LwElements::kSelUnselected)
        return anyFlag ? flags == 0 : (flags & bit) == 0;
    return true;
}

struct Plain {
    VH pnts;
    std::vector<V3> pos;
    std::vector<st_GCorePolygon*> pols;
    std::vector<uint32_t> types;
    std::vector<std::vector<int>> corners;
    std::vector<VH> ids;  // corner ids as the host listed them
    std::vector<std::vector<int>> users;
    int fetched = 0;  // points a corner brought in past the scan
    int lost = 0;     // elements with a corner the host does not know
};

Plain PlainRead(st_MeshEditOp* op, const FakeMeshEdit& m, int sel, uint32_t type, int layers) {
    Plain r;
    std::set<int> listed(m.fgLayers.begin(), m.fgLayers.end());
    listed.insert(m.bgLayers.begin(), m.bgLayers.end());
    auto inLayer = [&](int layer) { return layers != HOST_LAYER_ALL || listed.count(layer) > 0; };
    VH scanned;
    op->pointScan(op->state, &ScanPnt, &scanned, layers, 0);
    std::map<st_GCoreVertex*, int> at;
    HostPointInfo pi{};
    auto addPnt = [&](st_GCoreVertex* h) {
        at[h] = int(r.pnts.size());
        r.pnts.push_back(h);
        r.pos.emplace_back(pi.pos[0], pi.pos[1], pi.pos[2]);
    };
    for (st_GCoreVertex* h : scanned)
        if (op->pointInfo(op->state, h, &pi) && inLayer(pi.layer) &&
            Kept(sel, pi.flags, HOST_PNTF_SELECTED, true))
            addPnt(h);
    std::vector<st_GCorePolygon*> pols;
    op->polyScan(op->state, &ScanPol, &pols, layers, 0);
    HostPolyInfo qi{};
    std::vector<VH>& ids = r.ids;
    for (st_GCorePolygon* h : pols) {
        if (!op->polyInfo(op->state, h, &qi) || !inLayer(qi.layer) || (type != 0 && qi.type != type) ||
            !Kept(sel, qi.flags, HOST_POLF_SELECTED, type == 0))
            continue;
        r.pols.push_back(h);
        r.types.push_back(qi.type);
        ids.emplace_back(qi.points, qi.points + qi.numPnts);
    }
    for (const VH& c : ids) {
        std::vector<int> list;
        for (st_GCoreVertex* h : c) {
            if (!at.count(h) && op->pointInfo(op->state, h, &pi)) {
                addPnt(h);
                ++r.fetched;
            }
            if (at.count(h))
                list.push_back(at[h]);
        }
        r.lost += list.size() < c.size();
        r.corners.push_back(list);
    }
    r.users.resize(r.pnts.size());
    for (size_t e = 0; e < r.corners.size(); ++e)
        if (r.types[e] == HOST_ID_FACE || r.types[e] == HOST_ID_QDIM)
            for (int k : r.corners[e]) {
                std::vector<int>& u = r.users[size_t(k)];
                if (std::find(u.begin(), u.end(), int(e)) == u.end())
                    u.push_back(int(e));
            }
    return r;
}

std::vector<int> Vals(RunSpan<const int> s) {
    return std::vector<int>(s.begin(), s.end());
}

VH Ids(const LwElements& set, int e) {
    DynamicArray<st_GCoreVertex*> ids;
    const int n = set.CornerIds(e, ids);
    EXPECT_EQ(n, ids.Count());
    return VH(ids.begin(), ids.end());
}

// Hosts listing their points out of id order and in it: the fake's scan,
// its handles shuffled by a draw from the seed (the same order every scan),
// or sorted by id.
struct ShuffledScan {
    static inline st_MeshEditOp* s_inner = nullptr;
    static inline unsigned s_seed = 0;
    static inline bool s_sorted = false;
    st_MeshEditOp op;

    ShuffledScan(st_MeshEditOp* inner, unsigned seed, bool sorted) : op(*inner) {
        s_inner = inner;
        s_seed = seed;
        s_sorted = sorted;
        op.pointScan = &Scan;
    }
    static int Scan(void* state, LWFastPointScanFunc* f, void* data, int layers, int selectedOnly) {
        VH all;
        s_inner->pointScan(state, &ScanPnt, &all, layers, selectedOnly);
        std::mt19937 rng(s_seed);
        if (s_sorted)
            std::sort(all.begin(), all.end(), std::less<const void*>());
        else
            std::shuffle(all.begin(), all.end(), rng);
        for (st_GCoreVertex* h : all)
            if (const int r = f(data, h))
                return r;
        return 0;
    }
};

// Points on a grid and off it over layers 1 to 3, faces of grid cells
// (some bridged around a hole, some with a corner repeated), faces on
// points of their own, curves and dimensions over any points; then a few
// points removed under the polygons.
void RandomMesh(FakeMeshEdit& m, std::mt19937& rng) {
    auto layer = [&] { return rng() % 3 == 0 ? 2 + int(rng() % 2) : 1; };
    const int nx = 2 + int(rng() % 6), ny = 2 + int(rng() % 6);
    VH grid;
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) {
            grid.push_back(m.AddPnt(i, j, 0.1 * (rng() % 5), layer()));
            m.SelectPnt(grid.back(), rng() % 3 == 0);
        }
    auto P = [&](int i, int j) { return grid[size_t(i * (ny + 1) + j)]; };
    const uint32_t others[] = {HOST_ID_CURV, HOST_ID_QDIM, HOST_ID_QCUR, HOST_ID_PTCH};
    auto add = [&](uint32_t type, const VH& c) {
        st_GCorePolygon* h = m.AddPol(type, c, nullptr, layer());
        m.Select(h, rng() % 3 == 0);
        if (rng() % 2)
            m.SetTag(h, HOST_ID_COLR, rng() % 5 ? kLwSketchCol[rng() % kLwSketchColCount].tag : "blue");
    };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            VH c = {P(i, j), P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)};
            switch (rng() % 6) {
                case 0:
                    std::reverse(c.begin(), c.end());
                    break;
                case 1:
                    c.erase(c.begin() + int(rng() % 4));
                    break;
                case 2:
                    // A corner twice in a row.
                    c.insert(c.begin() + int(rng() % 4), c[rng() % 4]);
                    break;
                case 3:
                    if (i + 2 <= nx && j + 2 <= ny) {
                        // An outline bridged to a hole and back.
                        c = {P(i, j), P(i + 2, j), P(i + 2, j + 2), P(i, j + 2), P(i, j), P(i + 1, j + 1)};
                        c.push_back(m.AddPnt(i + 1.5, j + 1, 0));
                        c.push_back(m.AddPnt(i + 1.5, j + 1.5, 0));
                        c.push_back(P(i + 1, j + 1));
                    }
                    break;
                default:
                    break;
            }
            add(HOST_ID_FACE, c);
        }
    const int own = int(rng() % 5);
    for (int f = 0; f < own; ++f) {
        VH c;
        const int n = 3 + int(rng() % 3);
        for (int k = 0; k < n; ++k)
            c.push_back(m.AddPnt(100 + f, k, k % 2, layer()));
        add(HOST_ID_FACE, c);
    }
    const int loose = int(rng() % 8);
    for (int f = 0; f < loose; ++f) {
        VH c;
        const int n = 2 + int(rng() % 4);
        for (int k = 0; k < n; ++k)
            c.push_back(grid[rng() % grid.size()]);
        add(others[rng() % 4], c);
    }
    const int gone = int(rng() % 3);
    for (int k = 0; k < gone; ++k)
        m.Op()->remPoint(m.Op()->state, grid[rng() % grid.size()]);
    m.primaryLayer = 1 + int(rng() % 2);
    m.fgLayers = {1};
    m.bgLayers.clear();
    if (rng() % 2)
        m.fgLayers.insert(2);
    if (rng() % 2)
        m.bgLayers.insert(3);
}

}  // namespace

TEST(LwElementsReadRandom, ReadsAsThePlainWalk) {
    std::mt19937 rng(2024);
    const int sels[] = {0, LwElements::kSelSelected, LwElements::kSelUnselected};
    const int layerSel[] = {HOST_LAYER_PRIMARY, HOST_LAYER_FG, HOST_LAYER_FG_BG, HOST_LAYER_ALL};
    int faces = 0, fetched = 0, lost = 0;
    // Read again each round over what the last round's read left: the
    // tables it keeps hold nothing of that read.
    LwElements reused;
    for (int round = 0; round < 60; ++round) {
        FakeMeshEdit m;
        m.MakeCurrent();
        globalm = FakeMeshEdit::Global();
        RandomMesh(m, rng);
        const int sel = sels[rng() % 3], layers = layerSel[rng() % 4];
        const uint32_t type = rng() % 4 == 0 ? HOST_ID_FACE : 0;
        const int order = round % 3;  // as the fake lists them, shuffled, by id
        SCOPED_TRACE(testing::Message()
                     << "round " << round << " sel " << sel << " layers " << layers << " order " << order);
        ShuffledScan scan(m.Op(), unsigned(rng()), order == 2);
        st_MeshEditOp* op = order == 0 ? m.Op() : &scan.op;
        const Plain plain = PlainRead(op, m, sel, type, layers);
        LwElements set;
        set.AddLwMesh(sel, type, layers, op);
        // The point users are made on first need.
        EXPECT_TRUE(set.pntUsers.IsOwed());

        ASSERT_EQ(set.PntCount(), int(plain.pnts.size()));
        ASSERT_EQ(set.readPnts.Count(), set.PntCount());
        for (int k = 0; k < set.PntCount(); ++k) {
            EXPECT_EQ(set.readPnts[k], plain.pnts[size_t(k)]) << k;
            EXPECT_EQ(set.points[k], plain.pos[size_t(k)]) << k;
        }
        ASSERT_EQ(set.ElemCount(), int(plain.pols.size()));
        for (int e = 0; e < set.ElemCount(); ++e) {
            EXPECT_EQ(set.readPols[e], plain.pols[size_t(e)]);
            EXPECT_EQ(set.TypeOf(e), plain.types[size_t(e)]);
            EXPECT_EQ(Vals(set.elements[e]), plain.corners[size_t(e)]) << "element " << e;
            EXPECT_EQ(Ids(set, e), plain.ids[size_t(e)]) << "element " << e;
        }
        ASSERT_EQ(set.pntUsers.Count(), set.PntCount());
        for (int k = 0; k < set.PntCount(); ++k)
            EXPECT_EQ(Vals(set.pntUsers[k]), plain.users[size_t(k)]) << "point " << k;

        reused.AddLwMesh(sel, type, layers, op);
        ASSERT_EQ(reused.PntCount(), set.PntCount());
        ASSERT_EQ(reused.ElemCount(), set.ElemCount());
        EXPECT_TRUE(std::equal(set.readPnts.begin(), set.readPnts.end(), reused.readPnts.begin(),
                               reused.readPnts.end()));
        EXPECT_TRUE(std::equal(set.readPols.begin(), set.readPols.end(), reused.readPols.begin(),
                               reused.readPols.end()));
        for (int e = 0; e < set.ElemCount(); ++e) {
            EXPECT_EQ(Vals(reused.elements[e]), Vals(set.elements[e])) << "element " << e;
            EXPECT_EQ(Ids(reused, e), Ids(set, e)) << "element " << e;
            EXPECT_EQ(reused.SketchColor(e), set.SketchColor(e));
        }
        for (int k = 0; k < set.PntCount(); ++k)
            EXPECT_EQ(Vals(reused.pntUsers[k]), Vals(set.pntUsers[k])) << "point " << k;
        // Made at the read, the lists are those made on need.
        LwElements upFront;
        upFront.AddLwMesh(sel, type, layers, op);
        upFront.AllocPntUsers();
        ASSERT_EQ(upFront.pntUsers.Count(), set.PntCount());
        for (int k = 0; k < set.PntCount(); ++k)
            EXPECT_EQ(Vals(upFront.pntUsers[k]), Vals(set.pntUsers[k])) << "point " << k;

        // The faces over a table of the points they use, in first use.
        Polys polys(set, true, false, false);
        polys.polTopo.AllocPntPolI();
        std::vector<int> table, map(plain.pnts.size(), -1);
        std::vector<std::vector<int>> corners;
        std::vector<int> elems;
        for (size_t e = 0; e < plain.corners.size(); ++e) {
            const std::vector<int>& c = plain.corners[e];
            if (plain.types[e] != HOST_ID_FACE || c.size() < 2)
                continue;
            std::vector<int> f;
            for (int k : c) {
                if (map[size_t(k)] < 0) {
                    map[size_t(k)] = int(table.size());
                    table.push_back(k);
                }
                if (f.empty() || f.back() != map[size_t(k)])
                    f.push_back(map[size_t(k)]);
            }
            corners.push_back(f);
            elems.push_back(int(e));
        }
        ASSERT_EQ(polys.pnts.Count(), int(table.size()));
        for (int i = 0; i < polys.pnts.Count(); ++i) {
            EXPECT_EQ(polys.pnts[i].srcIndex, table[size_t(i)]);
            EXPECT_EQ(polys.pnts[i].state, e_PntState_Host);
            EXPECT_EQ(polys.pnts.Pos(i), plain.pos[size_t(table[size_t(i)])]);
        }
        ASSERT_EQ(polys.pols.Count(), int(corners.size()));
        std::vector<std::vector<PPI>> records(table.size());
        for (int f = 0; f < polys.pols.Count(); ++f) {
            const Pol& p = *polys.pols[f];
            EXPECT_EQ(Vals(p.corners), corners[size_t(f)]) << "face " << f;
            EXPECT_EQ(p.elem, elems[size_t(f)]);
            const std::string* colour = m.Tag(plain.pols[size_t(p.elem)], HOST_ID_COLR);
            EXPECT_EQ(p.sketch, LwSketchColIndex(colour ? colour->c_str() : nullptr));
            Box3<double> box;
            for (int k : corners[size_t(f)])
                box += polys.pnts.Pos(k);
            EXPECT_EQ(p.box.min, box.min);
            EXPECT_EQ(p.box.max, box.max);
            for (size_t k = 0; k < corners[size_t(f)].size(); ++k)
                records[size_t(corners[size_t(f)][k])].push_back(PPI{f, int(k)});
        }
        ASSERT_EQ(polys.polTopo.pntPolI.Count(), int(table.size()));
        for (int q = 0; q < polys.polTopo.pntPolI.Count(); ++q) {
            const RunSpan<const PPI> l = polys.polTopo.pntPolI[q];
            EXPECT_EQ(std::vector<PPI>(l.begin(), l.end()), records[size_t(q)]) << "point " << q;
        }
        faces += polys.pols.Count();
        fetched += plain.fetched;
        lost += plain.lost;
        globalm = nullptr;
    }
    // The draw reached the paths that matter.
    EXPECT_GT(faces, 300);
    EXPECT_GT(fetched, 10);
    EXPECT_GT(lost, 10);
}

}  // namespace LwElementsReadRandomTest
