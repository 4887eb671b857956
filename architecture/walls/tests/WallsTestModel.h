#pragma once
// Centre-line models for the walls network tests: polylines and splines over
// a shared point table in the ground plane of an axis view, the walls option
// set, and checks of the outlines and the walls built from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "architecture/walls/Walls2dNurbs.h"
#include "architecture/walls/WallsNurbs.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/Surface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "servers/table/CellClasses.h"
#include "options/building/WallOpt.h"

namespace wallstest {

using V = Vec3<double>;
// Not "Cur": batched with tests that see the curve-set class of that name.
using NCur = NurbsCurve<double>;

// The walls build's tolerance: 1e-5 in single precision.
inline const double kTol = double(float(1e-5));

// A point of the ground plane of view axis (plan coordinates u, v on the
// view's I and J axes).
inline V Plan(double u, double v, int axis = 1) {
    CSys<double> cs;
    cs.AllocRCSysInLeft(axis);
    return cs.I * u + cs.J * v;
}

struct Model {
    Nurbs<double> m;
    int axis = 1;

    int Pnt(double u, double v) { return m.pnts.AddPoint(Plan(u, v, axis), 16); }
    int Add(Element<double>* e) {
        e->elemIndex = m.elems.Count();
        m.elems.Add(e, 16);
        return e->elemIndex;
    }
    // A polyline through plan points, each its own table point.
    int Line(const std::vector<std::pair<double, double>>& uv, bool closed = false) {
        DynamicArray<int> d;
        for (const auto& [u, v] : uv)
            d.Add(Pnt(u, v), 4);
        return Add(new NCur(m.pnts, d, closed));
    }
    // A quarter-circle-like rational arc from plan point s to e whose end
    // tangents meet at c (weights other than 1).
    int Arc(std::pair<double, double> s, std::pair<double, double> c, std::pair<double, double> e) {
        auto* seg = NurbsSegment<double>::CreateArc(
            Plan(s.first, s.second, axis), Plan(c.first, c.second, axis), Plan(e.first, e.second, axis));
        NCur* cur = new NCur(m.pnts, seg, false);
        BaseSeg<double>::RefreshNoPntCur(m.pnts, cur->SegM(), false);
        return Add(cur);
    }
    // A cubic B-spline through the plan control points.
    int Spline(const std::vector<std::pair<double, double>>& uv) {
        DynamicArray<V> pos;
        for (const auto& [u, v] : uv)
            pos.Add(Plan(u, v, axis), 8);
        NCur* c = NCur::CreateCurve(m.pnts, pos, nullptr, 3, false);
        // Every control point on a table point, as the host's curves are.
        BaseSeg<double>::RefreshNoPntCur(m.pnts, c->SegM(), false);
        return Add(c);
    }
};

// A walls option set: type 0 "Out", 1 "In", 2 "Out+In".
inline std::unique_ptr<WallsOpt> Opt(int type, double out, double in, double height, int axis = 1) {
    RegisterCellClasses();
    auto o = std::make_unique<WallsOpt>();
    o->At<EnumICell>(WallsOpt::kType)->m_val = type;
    o->At<DblCell>(WallsOpt::kOutVal)->m_val = out;
    o->At<DblCell>(WallsOpt::kInVal)->m_val = in;
    o->At<DblCell>(WallsOpt::kHeight)->m_val = height;
    o->At<IntCell>(WallsOpt::kAxis)->m_val = axis;
    return o;
}

// The outline stage over a model with an option set.
inline std::unique_ptr<Walls2dNurbs<double>> Outlines(const Nurbs<double>& m,
                                                      const std::unique_ptr<WallsOpt>& o) {
    auto w = std::make_unique<Walls2dNurbs<double>>();
    w->tol = kTol;
    w->ProcessObj(m).ReleaseFromRef();
    w->ProcessObj(*o).ReleaseFromRef();
    w->Alloc();
    return w;
}

// Both stages over a model with an option set.
struct Walls {
    std::unique_ptr<Walls2dNurbs<double>> outline;
    std::unique_ptr<WallsNurbs<double>> walls;
};
inline Walls Build(const Nurbs<double>& m, const std::unique_ptr<WallsOpt>& o) {
    Walls w;
    w.outline = Outlines(m, o);
    w.walls = std::make_unique<WallsNurbs<double>>();
    w.walls->tol = kTol;
    w.walls->ProcessObj(*w.outline).ReleaseFromRef();
    w.walls->ProcessObj(*o).ReleaseFromRef();
    w.walls->Alloc();
    return w;
}

// The centre edges of a model in element and segment order: the order of
// the segment ids of the outlines.
inline std::vector<const BaseSeg<double>*> CentreEdges(const Nurbs<double>& m) {
    std::vector<const BaseSeg<double>*> out;
    for (const Element<double>* e : m.elems)
        if (const auto* c = dynamic_cast<const NCur*>(e))
            for (const BaseSeg<double>* s : c->Seg())
                out.push_back(s);
    return out;
}

// Distance from p to a centre edge: to the line through a straight edge, to
// the nearest of many samples of a curved one.
inline double DistTo(const V& p, const BaseSeg<double>& s) {
    const V a = s.PC(0).CalcCp(), b = s.PC(s.Count() - 1).CalcCp();
    if (s.Count() == 2) {
        const V d = (b - a).Normalized();
        const V r = p - a;
        return (r - d * r.Dot(d)).Length();
    }
    double best = 1e300;
    const int n = 4000;
    for (int k = 0; k <= n; ++k) {
        V q;
        s.CalcPnt(q, s.StartT() + (s.EndT() - s.StartT()) * k / n);
        best = std::min(best, (q - p).Length());
    }
    return best;
}

// Every outline segment offset from a centre edge (id 0 or more) lies at dist
// from that edge: a straight one at its ends and middle from the edge's
// line, a curved one at its middle (its ends may lie on a mitre); the
// number that do not.
inline int CountOffOutline(const Walls2dNurbs<double>& w, const Nurbs<double>& src, double dist, double tol) {
    const auto centre = CentreEdges(src);
    int bad = 0;
    for (const Element<double>* e : w.elems) {
        const auto* c = dynamic_cast<const NCur*>(e);
        for (int l = 0; c && l < c->SegCount(); ++l) {
            const BaseSeg<double>& s = *c->Seg()[l];
            if (s.id < 0)
                continue;
            if (s.id >= int(centre.size())) {
                ++bad;
                continue;
            }
            for (double f : {0.0, 0.5, 1.0}) {
                if (s.Count() != 2 && f != 0.5)
                    continue;
                V p;
                s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * f);
                const double d = DistTo(p, *centre[s.id]);
                if (std::abs(d - dist) > tol) {
                    ++bad;
                    ADD_FAILURE() << "outline segment " << l << " of id " << s.id << " at " << d
                                  << " from its centre";
                }
            }
        }
    }
    return bad;
}

// One element edge: its end points, its middle and its direction.
struct EdgeRec {
    int elem = -1;
    int a = -1, b = -1;
    V mid;
    bool flat = false;
};

inline std::vector<EdgeRec> EdgesOf(const Nurbs<double>& m) {
    std::vector<EdgeRec> out;
    for (int i = 0; i < m.elems.Count(); ++i) {
        const Element<double>* e = m.elems[i];
        if (!e)
            continue;
        for (int l = 0; l < e->IhCount(); ++l)
            for (int k = 0; k < e->EdgCount(l); ++k) {
                const EdgTopo et{i, l, k};
                const BaseSeg<double>* s = e->EdgSeg(et);
                EdgeRec r;
                r.elem = i;
                r.a = e->PC(e->EdgPT(et, 0)).pnt;
                r.b = e->EtpEndP(et).pnt;
                if (s)
                    s->CalcPnt(r.mid, (s->StartT() + s->EndT()) / 2);
                r.flat = e->Type() == e_ElemType_FlatSurface;
                out.push_back(r);
            }
    }
    return out;
}

// Every edge of the model is met by exactly one edge of another element
// over the same two points whose middle lies within tol of its own; two
// flat surfaces walk their shared edge in opposite directions. Reports each
// edge that fails; the number of them.
inline int CountUnmatchedEdges(const Nurbs<double>& m, double tol) {
    const std::vector<EdgeRec> e = EdgesOf(m);
    int bad = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        int found = 0;
        bool opposite = true;
        for (size_t j = 0; j < e.size(); ++j) {
            if (j == i || e[j].elem == e[i].elem)
                continue;
            const bool same = e[j].a == e[i].a && e[j].b == e[i].b;
            const bool rev = e[j].a == e[i].b && e[j].b == e[i].a;
            if ((!same && !rev) || (e[j].mid - e[i].mid).Length() > tol)
                continue;
            ++found;
            if (e[i].flat && e[j].flat && !rev)
                opposite = false;
        }
        if (found != 1 || !opposite || e[i].a < 0 || e[i].b < 0) {
            ++bad;
            ADD_FAILURE() << "edge of element " << e[i].elem << " from " << e[i].a << " to " << e[i].b
                          << " met " << found << " times" << (opposite ? "" : ", in the same direction");
        }
    }
    return bad;
}

// The boundary of loop l of a surface, each curved edge sampled in n pieces.
inline std::vector<V> LoopPolygon(const Element<double>& e, int l, int n = 64) {
    std::vector<V> p;
    for (int k = 0; k < e.EdgCount(l); ++k) {
        const BaseSeg<double>* s = e.EdgSeg(EdgTopo{e.elemIndex, l, k});
        const int pieces = s->Count() == 2 ? 1 : n;
        for (int j = 0; j < pieces; ++j) {
            V q;
            s->CalcPnt(q, s->StartT() + (s->EndT() - s->StartT()) * j / pieces);
            p.push_back(q);
        }
    }
    return p;
}

// Area vector of a closed polygon (right-handed, half the cross sums).
inline V AreaVec(const std::vector<V>& p) {
    V a;
    for (size_t k = 0; k < p.size(); ++k)
        a += p[k].Cross(p[(k + 1) % p.size()]);
    return a * 0.5;
}

// The signed volume the flat surfaces of a closed model enclose (outward
// normals give a positive volume); NaN when another kind of surface is there.
inline double FlatVolume(const Nurbs<double>& m) {
    double v = 0;
    for (int i = 0; i < m.elems.Count(); ++i) {
        const Element<double>* e = m.elems[i];
        if (!e)
            continue;
        if (e->Type() != e_ElemType_FlatSurface)
            return std::nan("");
        for (int l = 0; l < e->IhCount(); ++l) {
            const std::vector<V> p = LoopPolygon(*e, l);
            v += p[0].Dot(AreaVec(p)) / 3;
        }
    }
    return v;
}

// The area of the surfaces whose normal lies within a degree of dir.
inline double FacingArea(const Nurbs<double>& m, const V& dir) {
    double a = 0;
    for (int i = 0; i < m.elems.Count(); ++i) {
        const auto* s = dynamic_cast<const Surface<double>*>(m.elems[i]);
        V n;
        if (!s || !s->CalcSurfNorm(n) || n.Angle(dir) > 0.0175)
            continue;
        for (int l = 0; l < s->IhCount(); ++l)
            a += AreaVec(LoopPolygon(*s, l)).Dot(dir.Normalized());
    }
    return a;
}

}  // namespace wallstest
