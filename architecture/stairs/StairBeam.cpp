// The stringers under separate treads: per stringer one point under the
// back edge of every tread of a flight, extended down to the floor below
// the first tread and on to the next at a landing; drawn as curves or as
// vertical plates down to the base plane.

#include <cmath>
#include <vector>

#include "architecture/stairs/StairGeom.h"
#include "architecture/stairs/Stair.h"
#include "geometry/loops/Curs.h"
#include "geometry/surface/flat/FSurf.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/StepOpt.h"

using namespace stairgeom;

namespace {

// The point at length q along the edge, beyond its ends along the end
// tangents.
V3 EdgePointAt(const Seg& e, double q, double L) {
    V3 p, t;
    if (q < 0) {
        e.CalcTan(t, e.StartT());
        return FirstCp(e) + t * q;
    }
    if (q > L) {
        e.CalcTan(t, e.EndT());
        return LastCp(e) + t * (q - L);
    }
    e.CalcPnt(p, L > 0 ? e.CalcLengthT(q) : e.StartT());
    return p;
}

// v turned about the unit axis k by angle a.
V3 Turn(const V3& v, const V3& k, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1 - c));
}

// The signed turn about k from the horizontal part of u to that of w.
double SignedTurn(const V3& u, const V3& w, const V3& k) {
    const V3 a = u - k * u.Dot(k), b = w - k * w.Dot(k);
    if (a.IsZero() || b.IsZero())
        return 0;
    return std::atan2(k.Dot(a.Cross(b)), a.Dot(b));
}

// The direction of the polyline leaving p0 (arriving at its end with
// atEnd): the first chord, turned back by half the turn of the next one so
// that it follows a curved run.
V3 EndDirection(const std::vector<V3>& pts, const V3& k, bool atEnd) {
    const size_t n = pts.size();
    V3 d = atEnd ? pts[n - 1] - pts[n - 2] : pts[1] - pts[0];
    d.Normalize();
    if (n >= 3) {
        const double a = atEnd ? SignedTurn(pts[n - 2] - pts[n - 3], pts[n - 1] - pts[n - 2], k)
                               : SignedTurn(pts[1] - pts[0], pts[2] - pts[1], k);
        d = Turn(d, k, atEnd ? a / 2 : -a / 2);
    }
    return d;
}

}  // namespace

void Stair::BuildBeam(double tol) {
    const StepsOpt* opt = StepsC();
    GObjGeom* geom = GeomM();
    if (!opt || !geom || !cs || !opt->IsBeam())
        return;
    const IntCell* countCell = opt->At<IntCell>(StepsOpt::kBeamCount);
    const int c = countCell ? std::max(1, countCell->m_val) : 1;
    if (c > kMaxBeams)
        return;
    const EnumICell* kindCell = opt->At<EnumICell>(StepsOpt::kBeam);
    const int kind = kindCell ? kindCell->m_val : 0;
    const DistCell* oc = opt->At<DistCell>(StepsOpt::kBeamOffset);
    const DistCell* hc = opt->At<DistCell>(StepsOpt::kStepHeight);
    const DistCell* tc = opt->At<DistCell>(StepsOpt::kThickness);
    const double o = oc ? oc->m_val : 0.0;
    const double h = hc ? std::abs(hc->m_val) : 0.0;
    const double t = tc ? tc->m_val : 0.0;
    const V3 K = Up();
    const V3 O = cs->O;

    std::vector<std::vector<V3>> lists(static_cast<size_t>(c));
    std::vector<int> firstStep(static_cast<size_t>(c), -1);
    auto emit = [&](std::vector<V3>& pts, int startStep, bool atLanding) {
        if (pts.size() < 2)
            return;
        std::vector<V3> poly;
        if (h > t) {
            const V3 dir = EndDirection(pts, K, false);
            const double cosK = dir.Dot(K);
            if (cosK > 0) {
                const double d = h / cosK;
                V3 s = pts[0] - dir * d;
                if (startStep == 0)
                    s = pts[0] - dir * ((pts[0] - O).Dot(K) / cosK);
                poly.push_back(s);
            }
            poly.insert(poly.end(), pts.begin(), pts.end());
            if (atLanding) {
                const V3 de = EndDirection(pts, K, true);
                const double cosE = de.Dot(K);
                if (cosE > 0)
                    poly.push_back(pts.back() + de * (h / cosE));
            }
        } else {
            poly = pts;
        }
        if (kind == 1) {
            VectorArray<V3, double> arr;
            for (const V3& p : poly)
                arr.Add(p, int(poly.size()));
            geom->curs.AddPolyLine(arr, false, -1, 16);
            return;
        }
        // Plates down to the base plane; neighbours share their corners.
        Polys& m = geom->polys;
        int prevFoot = -1, prevTop = -1;
        for (size_t k = 0; k + 1 < poly.size(); ++k) {
            const V3 &p = poly[k], &q = poly[k + 1];
            const double hp = (p - O).Dot(K), hq = (q - O).Dot(K);
            const V3 fp = p - K * hp, fq = q - K * hq;
            const bool quad = hp > tol, tri = !quad && hq > tol;
            if (!quad && !tri) {
                prevFoot = prevTop = -1;
                continue;
            }
            const int a = prevFoot >= 0 ? prevFoot : m.pnts.AddPoint(fp, 64);
            const int b = m.pnts.AddPoint(fq, 64);
            const int d = m.pnts.AddPoint(q, 64);
            DynamicArray<int> idx;
            idx.Add(a, 4);
            idx.Add(b, 4);
            idx.Add(d, 4);
            if (quad)
                idx.Add(prevTop >= 0 ? prevTop : m.pnts.AddPoint(p, 64), 4);
            auto* f = new FSurf(m.pnts);
            f->AllocPolygon(idx);
            V3 n = (q - p).Cross(K);
            f->AlignSurf(n);
            m.surfs.Add(f, 16);
            prevFoot = b;
            prevTop = d;
        }
    };

    for (int i = 0; i < steps.Count(); ++i) {
        const Step* s = steps[i];
        if (!s)
            continue;
        if (!s->platform) {
            const Seg* ref = s->backExt ? s->backExt.get() : s->back.get();
            for (int j = 0; j < c; ++j) {
                V3 p;
                if (ref && ref->Count() >= 2) {
                    const double L = ref->CalcLength();
                    const double span = o != 0 ? L + 2 * o : L;
                    const double at = c == 1 ? span / 2 : j * span / (c - 1);
                    p = EdgePointAt(*ref, at - o, L);
                } else {
                    const Seg* piece = s->left.Count() > 0 && s->left.Last() ? s->left.Last() : nullptr;
                    if (!piece)
                        piece = s->right.Count() > 0 && s->right.Last() ? s->right.Last() : nullptr;
                    if (!piece)
                        break;
                    p = LastCp(*piece);
                }
                if (lists[size_t(j)].empty())
                    firstStep[size_t(j)] = i;
                lists[size_t(j)].push_back(p + K * (h * (i + 1) - t));
            }
        }
        if (s->platform || i + 1 == steps.Count())
            for (int j = 0; j < c; ++j) {
                emit(lists[size_t(j)], firstStep[size_t(j)], s->platform != 0);
                lists[size_t(j)].clear();
                firstStep[size_t(j)] = -1;
            }
    }
}
