#pragma once
// Centre-line models for the walls network tests: polylines and splines over
// a shared point table in the ground plane of an axis view, the walls option
// set, and checks of the outlines and the walls built from them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "architecture/walls/Walls2dNurbs.h"
#include "architecture/walls/WallsNurbs.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Nurbs.h"
#include "host/CellClasses.h"
#include "options/WallOpt.h"

namespace wallstest {

using V = Vec3<double>;
using Cur = NurbsCurve<double>;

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
        return Add(new Cur(m.pnts, d, closed));
    }
    // A cubic B-spline through the plan control points.
    int Spline(const std::vector<std::pair<double, double>>& uv) {
        DynamicArray<V> pos;
        for (const auto& [u, v] : uv)
            pos.Add(Plan(u, v, axis), 8);
        Cur* c = Cur::CreateCurve(m.pnts, pos, nullptr, 3, false);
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

}  // namespace wallstest
