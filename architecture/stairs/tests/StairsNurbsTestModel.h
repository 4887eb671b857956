#pragma once
// Outlines for the NURBS stairs tests (the walls network's centre-line
// models: polylines, arcs and splines in the ground plane of a view), the
// operation made by class key and sent its source, options and level
// marks, and checks of what it writes: edges covered by exactly one other
// face's edge, the enclosed volume by the faces' own normals, heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "architecture/stairs/StairsNurbs.h"
#include "architecture/walls/tests/WallsTestModel.h"
#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/Surface.h"
#include "options/building/StairOpt.h"

namespace stairsnurbstest {

using wallstest::Model;
using wallstest::Plan;
using V = Vec3<double>;

// The level marks: (element, edge) of curve elements, and the level.
struct Mark {
    int elem, edge, level;
};

inline std::unique_ptr<StairsCacheParam> Marks(const std::vector<Mark>& marks) {
    auto p = std::make_unique<StairsCacheParam>();
    for (const Mark& m : marks)
        p->etps.Add(IdEtp{EdgTopo{m.elem, 0, m.edge}, m.level}, 8);
    return p;
}

inline std::unique_ptr<StairsNurbsOpt> MakeStairsNurbsOpt(int axis = 1) {
    RegisterCellClasses();
    auto o = std::make_unique<StairsNurbsOpt>();
    o->At<IntCell>(StairsNurbsOpt::kAxis)->m_val = axis;
    return o;
}

// Options with some values set: (tag, value) pairs written into the cells.
inline void Set(StairsNurbsOpt& o, std::initializer_list<std::pair<int, double>> values) {
    for (const auto& [tag, v] : values) {
        if (IntCell* c = o.At<IntCell>(tag))
            c->m_val = int(v);
        else if (EnumICell* e = o.At<EnumICell>(tag))
            e->m_val = int(v);
        else if (DblCell* d = o.At<DblCell>(tag))
            d->m_val = v;
    }
}

// The operation as a tool would make it: by class key, then its messages.
inline std::unique_ptr<StairsNurbs<double>> Build(const Nurbs<double>& src, StairsNurbsOpt& opt,
                                                  const StairsCacheParam* marks) {
    RegisterCellClasses();
    std::unique_ptr<Cell> c(Cell::CreateByKey(StairsNurbs<double>::kCellKey));
    auto* op = dynamic_cast<StairsNurbs<double>*>(c.get());
    EXPECT_NE(op, nullptr);
    if (!op)
        return nullptr;
    c.release();
    std::unique_ptr<StairsNurbs<double>> s(op);
    s->ProcessObj(src).ReleaseFromRef();
    s->ProcessObj(opt).ReleaseFromRef();
    if (marks)
        s->ProcessObj(*marks).ReleaseFromRef();
    s->Alloc();
    return s;
}

// A rectangle outline u0..u1 by v0..v1 as one closed polyline: edge 0 the
// front (v0), 1 the right side, 2 the back (v1), 3 the left side.
inline int Rect(Model& M, double u0, double v0, double u1, double v1) {
    return M.Line({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, true);
}

// Distance from p to a segment: exact for a line; otherwise the nearest of
// a few samples, refined by halving the bracket around it.
inline double DistToSeg(const V& p, const BaseSeg<double>& s) {
    const V a = s.PC(0).CalcCp(), b = s.PC(s.Count() - 1).CalcCp();
    if (s.Count() == 2) {
        const V d = b - a;
        const double dd = d.Dot(d);
        const double t = dd > 0 ? std::clamp((p - a).Dot(d) / dd, 0.0, 1.0) : 0.0;
        return (a + d * t - p).Length();
    }
    const double t0 = s.StartT(), t1 = s.EndT();
    auto dist = [&](double t) {
        V q;
        s.CalcPnt(q, t);
        return (q - p).Length();
    };
    const int n = 64;
    int best = 0;
    for (int k = 1; k <= n; ++k)
        if (dist(t0 + (t1 - t0) * k / n) < dist(t0 + (t1 - t0) * best / n))
            best = k;
    double lo = t0 + (t1 - t0) * std::max(best - 1, 0) / n, hi = t0 + (t1 - t0) * std::min(best + 1, n) / n;
    for (int it = 0; it < 60; ++it) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (dist(m1) < dist(m2))
            hi = m2;
        else
            lo = m1;
    }
    return dist((lo + hi) / 2);
}

// Surfaces whose material is named one of names (all with no names).
inline std::vector<const Element<double>*> Faces(const Nurbs<double>& m,
                                                 std::vector<const char*> names = {}) {
    std::vector<const Element<double>*> out;
    for (const Element<double>* e : m.elems) {
        if (!e)
            continue;
        bool take = names.empty();
        for (const char* n : names)
            take = take || (e->mat >= 0 && e->mat < m.matNames.Count() && m.matNames[e->mat]->IsEqual(n));
        if (take)
            out.push_back(e);
    }
    return out;
}

// Every edge of the faces is covered by exactly one edge of another face:
// at a fifth, a half and four fifths of it some other face's edge passes
// within tol, and only one. A place on another edge's end point says
// nothing (an edge may end in the middle of a longer one) and is passed
// over. Reports each failure; their number.
inline int CountUncovered(const std::vector<const Element<double>*>& faces, double tol) {
    std::vector<std::vector<const BaseSeg<double>*>> edges(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        for (int l = 0; l < faces[i]->IhCount(); ++l)
            for (int k = 0; k < faces[i]->EdgCount(l); ++k)
                if (const BaseSeg<double>* t = faces[i]->EdgSeg(EdgTopo{faces[i]->elemIndex, l, k}))
                    edges[i].push_back(t);
    int bad = 0;
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t k = 0; k < edges[i].size(); ++k) {
            const BaseSeg<double>& s = *edges[i][k];
            for (double f : {0.2, 0.5, 0.8}) {
                V p;
                s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * f);
                int found = 0;
                bool atEnd = false;
                for (size_t j = 0; j < faces.size() && !atEnd; ++j) {
                    if (j == i)
                        continue;
                    bool on = false;
                    for (const BaseSeg<double>* t : edges[j]) {
                        atEnd = atEnd || (t->PC(0).CalcCp() - p).Length() <= tol ||
                                (t->PC(t->Count() - 1).CalcCp() - p).Length() <= tol;
                        on = on || DistToSeg(p, *t) <= tol;
                    }
                    found += on ? 1 : 0;
                }
                if (atEnd || found == 1)
                    continue;
                ++bad;
                ADD_FAILURE() << "edge " << k << " of element " << faces[i]->elemIndex << " at " << f << " ("
                              << p.x << ", " << p.y << ", " << p.z << ") met " << found << " times";
                break;
            }
        }
    return bad;
}

// The volume the faces enclose, each counted by its own normal: positive
// when they all face out of a closed body.
inline double Volume(const std::vector<const Element<double>*>& faces) {
    double v = 0;
    for (const Element<double>* e : faces) {
        const auto* s = dynamic_cast<const Surface<double>*>(e);
        V n;
        if (!s || !s->CalcSurfNorm(n))
            return std::nan("");
        for (int l = 0; l < e->IhCount(); ++l) {
            const std::vector<V> p = wallstest::LoopPolygon(*e, l);
            const double a = wallstest::AreaVec(p).Length();
            v += p[0].Dot(n) * a / 3 * (l == 0 ? 1 : -1);
        }
    }
    return v;
}

// Lowest and highest point of the faces along up.
inline Range<double> Heights(const std::vector<const Element<double>*>& faces, const V& up) {
    Range<double> r(1e300, -1e300);
    for (const Element<double>* e : faces)
        for (int l = 0; l < e->IhCount(); ++l)
            for (const V& p : wallstest::LoopPolygon(*e, l, 8)) {
                r.low = std::min(r.low, p.Dot(up));
                r.high = std::max(r.high, p.Dot(up));
            }
    return r;
}

}  // namespace stairsnurbstest
