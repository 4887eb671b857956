#pragma once
// Checks the volume set boolean tests share: scenes of boxes, running a
// boolean with the host faces it leaves, and the volume, area, closure and
// twin-point checks of a result.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CutEdgLegTestUtil.h"

namespace cvoltest {
using namespace celtest;
using meshtest::NoElems;

using Face = std::vector<V>;
using Key = std::tuple<long long, long long, long long>;

inline Key KeyOf(const V& p) {
    return {std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6)};
}

// A face by its corner positions.
inline Face FaceOf(const Pol& f) {
    Face out;
    for (int k = 0; k < f.Count(); ++k)
        out.push_back(f.CornerPos(k));
    return out;
}

// One volume set object per box; face i of object j reads as host element
// 100 j + i when host is set.
struct Scene {
    NoElems elems;
    CVolumes vols;
    void Add(const V& lo, const V& hi, bool host = true, int skip = -1) {
        Polys s(elems);
        AddBox(s, lo, hi);
        if (skip >= 0) {
            s.SetPolNull(meshtest::Ints({skip}));
            s.ShrinkNull();
        }
        for (int i = 0; host && i < s.pols.Count(); ++i)
            s.pols[i]->elem = 100 * vols.Count() + i;
        vols.AddObject(s, false, 8);
    }
};

struct Outcome {
    NoElems elems;
    Polys r{elems};
    DynamicArray<int> removed;
    std::vector<Face> all;  // the result and the host faces that stay
};

inline void RunBool(Scene& sc, const Polys& b, e_RTBOOL mode, Outcome& out, double tol = kTol) {
    sc.vols.BooleanRT_UV(out.r, &out.removed, b, nullptr, mode, tol);
    const std::set<int> gone(out.removed.begin(), out.removed.end());
    for (int i = 0; i < out.r.pols.Count(); ++i)
        if (out.r.pols[i])
            out.all.push_back(FaceOf(*out.r.pols[i]));
    for (int j = 0; j < sc.vols.Count(); ++j)
        for (int i = 0; i < sc.vols.objects[j]->pols.Count(); ++i) {
            const Pol* f = sc.vols.objects[j]->pols[i];
            if (f && f->elem != -1 && !gone.count(f->elem))
                out.all.push_back(FaceOf(*f));
        }
}

inline Polys& BoxSet(Polys& s, const V& lo, const V& hi) {
    AddBox(s, lo, hi);
    return s;
}

// The box [lo, hi] as the new object against the scene by mode.
inline void RunBox(Scene& sc, const V& lo, const V& hi, e_RTBOOL mode, Outcome& out) {
    NoElems be;
    Polys b(be);
    BoxSet(b, lo, hi);
    RunBool(sc, b, mode, out);
}

// The box [lo, hi] as the new object against the box [0, 2]^3 by mode; the
// new object stays for checks against the result.
struct CubeRun {
    Scene sc;
    NoElems be;
    Polys b{be};
    Outcome o;
    CubeRun(const V& lo, const V& hi, e_RTBOOL mode) {
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        BoxSet(b, lo, hi);
        RunBool(sc, b, mode, o);
    }
};

// Twice the face's area along its normal, by its whole winding.
inline V AreaVec(const Face& f) {
    V n;
    for (size_t k = 0; k < f.size(); ++k)
        n = n + f[k].Cross(f[(k + 1) % f.size()]);
    return n;
}

// Signed volume inside the faces (positive when they face outwards).
inline double Volume(const std::vector<Face>& faces) {
    double v = 0;
    for (const Face& f : faces)
        for (size_t k = 1; k + 1 < f.size(); ++k)
            v += f[0].Dot(f[k].Cross(f[k + 1]));
    return v / 6;
}

inline double Area(const std::vector<Face>& faces) {
    double a = 0;
    for (const Face& f : faces)
        a += 0.5 * AreaVec(f).Length();
    return a;
}

// Every edge, by its end positions, run as often one way as the other: the
// faces close (bridges into holes cancel within their face).
inline void ExpectClosed(const std::vector<Face>& faces, const std::string& what) {
    // Sorted edge runs: a tree of keys costs most of a scene's check.
    std::vector<std::pair<Key, Key>> run;
    for (const Face& f : faces)
        for (size_t k = 0; k < f.size(); ++k) {
            const Key a = KeyOf(f[k]), b = KeyOf(f[(k + 1) % f.size()]);
            if (a != b)
                run.push_back({a, b});
        }
    std::sort(run.begin(), run.end());
    const auto count = [&](const std::pair<Key, Key>& e) {
        const auto [lo, hi] = std::equal_range(run.begin(), run.end(), e);
        return hi - lo;
    };
    int open = 0;
    for (size_t i = 0; i < run.size(); i += size_t(count(run[i])))
        if (count({run[i].second, run[i].first}) != count(run[i]))
            ++open;
    EXPECT_EQ(open, 0) << what << ": edges without a partner";
}

// The shell of each point faces of r use: points joined through faces.
inline std::map<int, int> ShellOfPoints(const Polys& r) {
    std::map<int, int> up;
    const auto root = [&](int p) {
        while (up[p] != p)
            p = up[p] = up[up[p]];
        return p;
    };
    for (int i = 0; i < r.pols.Count(); ++i)
        for (int c = 0; r.pols[i] && c < r.pols[i]->Count(); ++c)
            up.insert({r.pols[i]->corners[c], r.pols[i]->corners[c]});
    for (int i = 0; i < r.pols.Count(); ++i)
        for (int c = 1; r.pols[i] && c < r.pols[i]->Count(); ++c)
            up[root(r.pols[i]->corners[c])] = root(r.pols[i]->corners[0]);
    std::map<int, int> out;
    for (const auto& [p, u] : up)
        out[p] = root(p);
    return out;
}

// No two points of one shell of the result that faces use at one position
// (shells that only touch keep a point each there).
inline void ExpectNoTwins(const Polys& r, const std::string& what) {
    const std::map<int, int> shell = ShellOfPoints(r);
    std::map<std::pair<Key, int>, int> at;
    for (const auto& [p, s] : shell) {
        ASSERT_TRUE(r.pnts.IsPnt(p)) << what;
        const auto [it, fresh] = at.insert({{KeyOf(r.pnts.Pos(p)), s}, p});
        EXPECT_TRUE(fresh) << what << ": points " << it->second << " and " << p << " coincide";
    }
}

// The result with the host faces left closes, and the result uses no two
// points at one position.
inline void ExpectSound(const Outcome& out, const std::string& what) {
    ExpectClosed(out.all, what);
    ExpectNoTwins(out.r, what);
}

// Box A as the one object and box B as the new object by mode: the volume
// of the result with the host faces left, closed and without twin points.
inline void ExpectBoxesGive(const V& a0, const V& a1, const V& b0, const V& b1, e_RTBOOL mode, double want,
                            const std::string& what) {
    Scene sc;
    sc.Add(a0, a1);
    Outcome o;
    RunBox(sc, b0, b1, mode, o);
    EXPECT_NEAR(Volume(o.all), want, 1e-9);
    ExpectSound(o, what);
}

inline std::vector<Face> Faces(const Polys& r) {
    std::vector<Face> out;
    for (int i = 0; i < r.pols.Count(); ++i)
        if (r.pols[i])
            out.push_back(FaceOf(*r.pols[i]));
    return out;
}

// Face boxes and projections after points moved.
inline void Refresh(Polys& s) {
    for (int i = 0; i < s.pols.Count(); ++i)
        if (s.pols[i]) {
            s.pols[i]->SetBox();
            s.pols[i]->Reset2D();
        }
}

inline void MoveBy(Polys& s, const V& d) {
    for (int i = 0; i < s.pnts.Count(); ++i)
        s.pnts.PosM(i) = s.pnts.Pos(i) + d;
    Refresh(s);
}

// The open square sheet [-1, 3]^2 at z = 1 as the new object against the box
// [0, 2]^3 by mode.
struct SheetRun {
    Scene sc;
    NoElems be;
    Polys sheet{be};
    Outcome o;
    explicit SheetRun(e_RTBOOL mode) {
        sc.Add(V(0, 0, 0), V(2, 2, 2));
        AddSquare(sheet, 4);
        MoveBy(sheet, V(-1, -1, 1));
        RunBool(sc, sheet, mode, o);
    }
};

// Every corner of f within 1e-9 of the plane at height z.
inline bool IsOnPlaneZ(const Face& f, double z) {
    bool flat = true;
    for (const V& p : f)
        flat = flat && std::abs(p.z - z) < 1e-9;
    return flat;
}

}  // namespace cvoltest
