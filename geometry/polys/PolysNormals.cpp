// Offset directions of a polygon set: the normal at a picked face, edge or
// corner and at every point, from the faces that meet there.

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "geometry/polys/Polys.h"
#include "view/PolPick.h"

namespace {

using PnPos = Vec3<double>;

// v with v.a = |a|^2, v.b = |b|^2, v.c = |c|^2 (Cramer); false when the
// three planes do not meet in one point.
bool PnSolvePlanes(PnPos& v, const PnPos& a, const PnPos& b, const PnPos& c) {
    // Dotting v with a leaves |a|^2, since ca and ab are both perpendicular to a; the same holds
    // for b and c.
    const PnPos bc = b.Cross(c), ca = c.Cross(a), ab = a.Cross(b);
    const double det = a.Dot(bc);
    // The negated comparison refuses a NaN determinant too, and v then keeps its old value. Unit
    // normals along x, y and z give det 1 and v = (1, 1, 1).
    if (!(std::fabs(det) > 1e-300))
        return false;
    v = (bc * a.LengthSq() + ca * b.LengthSq() + ab * c.LengthSq()) / det;
    return true;
}

}  // namespace

// Tries a corner, then an edge, then the whole face. False means the face is missing or has no
// corners; true does not promise that n was written, so n should hold a usable value on entry.
bool Polys::objectNormal(Pos3& n, const PolPick<double>& pick) const {
    const int p = pick.ItemIdx;
    const Pol* f = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    if (!f || f->Count() == 0)
        return false;
    const double t = pick.EdgParam;
    if (pick.EdgPntIdx != -1 || t == 0 || t == 1) {
        if (pick.EdgIdx < 0)
            return true;
        // The wide type keeps EdgIdx + 1 from overflowing. k stays -1 when neither end matches,
        // and n is then left as it came.
        long long k = -1;
        if (pick.EdgPntIdx == 0 || t == 0)
            k = pick.EdgIdx;
        else if (pick.EdgPntIdx == 1 || t == 1)
            k = pick.EdgIdx + 1LL;
        if (k >= 0 && f->At(k) >= 0)
            pointNormal(n, f->At(k));
        return true;
    }
    if (pick.EdgIdx >= 0) {
        DynamicArray<int> faces;
        polTopo.PolEdgIncidPolys(PE{p, static_cast<int32_t>(WrapIndex(pick.EdgIdx, f->Count()))}, faces);
        VectorArray<Pos3, double> ns;
        // With no normals or more than two, n is left unchanged.
        CalculatePolysNormals(ns, faces);
        if (ns.Count() == 1)
            n = ns[0];
        else if (ns.Count() == 2)
            EdgeNormal(n, ns[0], ns[1]);
        return true;
    }
    Pos3 fn;
    n = f->CalcNorm(fn) ? fn : Pos3();
    return true;
}

// The number of faces at d picks the method: one gives its own normal and two an edge normal.
// Three go by how many different normals are found; four or more leave chosen empty and end in the
// mean.
void Polys::pointNormal(Pos3& n, int d) const {
    DynamicArray<int> P;
    polTopo.PntIncidPolys(d, P);
    if (P.Count() == 0) {
        n = Pos3();
        return;
    }
    VectorArray<Pos3, double> N;
    CalculatePolysNormals(N, P);
    DynamicArray<int> chosen;
    if (P.Count() == 1) {
        chosen.Add(0, 1);
    } else if (P.Count() == 2) {
        chosen.Add(0, 2);
        chosen.Add(1, 2);
    } else if (P.Count() == 3) {
        Find3DifferentNormals(N, chosen);
    }
    if (chosen.Count() == 1) {
        n = N[chosen[0]];
        return;
    }
    if (chosen.Count() == 2) {
        const Pos3 a = N[chosen[0]], b = N[chosen[1]];
        const int A = P[chosen[0]], B = P[chosen[1]];
        // The last neighbour on each face and not on the other first face.
        DynamicArray<int> nbs;
        polTopo.PntIncidPnts(d, nbs);
        const Pos3 at = pnts.Pos(d);
        Pos3 dA, dB;
        bool hasA = false, hasB = false;
        for (int i = 0; i < nbs.Count(); ++i) {
            const int q = nbs[i];
            if (polTopo.IsPolIncid(q, A) && !polTopo.IsPolIncid(q, P[1])) {
                dA = pnts.Pos(q) - at;
                hasA = true;
            }
            if (polTopo.IsPolIncid(q, B) && !polTopo.IsPolIncid(q, P[0])) {
                dB = pnts.Pos(q) - at;
                hasB = true;
            }
        }
        Pos3 third;
        bool useThird = false;
        if (hasA && hasB) {
            const double ang = dA.Angle(dB);
            // The upper bound is pi - 0.001: for edges in a nearly straight line dA x dB is too
            // short to give a reliable direction.
            if (ang >= 0 && ang < 3.1405926535897932) {
                const Pos3 c1 = dA.Cross(a).Normalized();
                const Pos3 c3 = dA.Cross(dB).Normalized();
                // c3 is perpendicular to both outer edges. When it makes the same angle with both
                // face normals, EdgeNormal also gets c1, the direction in the plane of face a
                // square to dA.
                if (std::fabs(c3.Angle(a) - c3.Angle(b)) < 0.001) {
                    third = c1;
                    useThird = true;
                }
            }
        }
        EdgeNormal(n, a, b, useThird ? &third : nullptr);
        return;
    }
    if (chosen.Count() == 3 && PnSolvePlanes(n, N[chosen[0]], N[chosen[1]], N[chosen[2]]))
        return;
    // No clear choice: the mean, lengthened by the mean spread.
    Pos3 m;
    for (int i = 0; i < N.Count(); ++i)
        m = m + N[i];
    m.Normalize();
    double spread = 0;
    // Negative angles count as zero. If four unit normals each lean 60 degrees from the mean, c is
    // 0.5 and n gets length 2, which gives it a component of 1 along each normal.
    for (int i = 0; i < N.Count(); ++i)
        spread += std::max(0.0, m.Angle(N[i]));
    const double c = std::cos(spread / N.Count());
    n = c != 0 ? m / c : m;
}

// Appends in point order without emptying out first, so index i matches point i only if out
// arrives empty.
void Polys::CalculatePointsNormals(VectorArray<Pos3, double>& out) const {
    for (int i = 0; i < pnts.Count(); ++i) {
        Pos3 n;
        pointNormal(n, i);
        out.Add(n, pnts.Count());
    }
}

bool Polys::CalcEdgeScaleNormal(Pos3& n, int p, int e, int other) const {
    const Pol* f = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    Pos3 np;
    if (!f || !f->CalcNorm(np))
        np = Pos3();
    const int q = f && f->Count() > 0
                      ? polTopo.PolEdgIncidPol(PE{p, static_cast<int32_t>(WrapIndex(e, f->Count()))})
                      : -1;
    if (q < 0) {
        n = np;
        return true;
    }
    Pos3 nq;
    if (!pols[q]->CalcNorm(nq))
        nq = Pos3();
    if (q != other) {
        n.MeanVecScale(np, nq);
        return true;
    }
    // u runs along the fold between the two planes, so u x nq lies in the neighbour's plane,
    // square to the fold. With np = z and nq = x, u is -y and n becomes z.
    const Pos3 u = nq.Cross(np).Normalized();
    n = u.Cross(nq).Normalized();
    n.Align(np);
    return true;
}

// A flag is true when no edge of the group leads to a face outside it, open edges being ignored;
// an empty group gets true.
void Polys::CalculateGroupsOpenLoops(DynamicArray<bool>& flags,
                                     const Container<DynamicArray<int>>& groups) const {
    flags.Reset();
    DynamicArray<int> grp;
    for (int i = 0; i < pols.Count(); ++i)
        grp.Add(-1, pols.Count());
    DynamicArray<int> faces;
    for (int j = 0; j < groups.Count(); ++j) {
        const DynamicArray<int>& g = *groups[j];
        // The group is stamped in full before its edges are tested, so a face that an earlier
        // group also lists still counts as a member here.
        for (int i = 0; i < g.Count(); ++i)
            if (g[i] >= 0 && g[i] < grp.Count())
                grp[g[i]] = j;
        bool flag = true;
        for (int i = 0; i < g.Count() && flag; ++i) {
            const int a = g[i];
            const Pol* f = a >= 0 && a < pols.Count() ? pols[a] : nullptr;
            for (int m = 0; f && m < f->Count() && flag; ++m) {
                if (IsPolEdgOpen(a, m, true))
                    continue;
                faces.Reset();
                polTopo.PolEdgIncidPolys(PE{a, m}, faces);
                for (int k = 0; k < faces.Count() && flag; ++k)
                    flag = faces[k] >= 0 && faces[k] < grp.Count() && grp[faces[k]] == j;
            }
        }
        flags.Add(flag, groups.Count());
    }
}

int Polys::CalculateConnectedPol(DynamicArray<PPI>& out, int j) const {
    const Pol* f = j >= 0 && j < pols.Count() ? pols[j] : nullptr;
    for (int c = 0; f && c < f->Count(); ++c)
        polTopo.PntIncidPolys(f->corners[c], out);
    for (int i = 0; i < out.Count();) {
        if (out[i].pol == j) {
            // The last entry fills the gap, so the order changes and i stays put to test the moved
            // entry.
            out[i] = out[out.Count() - 1];
            out.Delete(out.Count() - 1);
        } else {
            ++i;
        }
    }
    return out.Count();
}

// Works from point positions, so points that no face uses count as well.
void Polys::CalcBoxPrecise(Box3<double>& out) const {
    out = Box3<double>();
    for (int i = 0; i < pnts.Count(); ++i)
        out += pnts.Pos(i);
    for (int i = 0; i < shpInsts.Count(); ++i)
        if (shpInsts[i])
            out += shpInsts[i]->box;
}

// Merges stored boxes instead of visiting points, so the result is only as current as those boxes.
void Polys::CalcBox(Box3<double>& out) const {
    out = Box3<double>();
    // Starting inverted lets the first box set both bounds; with nothing to add, out stays
    // inverted.
    out.SetInverted();
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i] && pols[i]->box.set)
            out.AddBoxFast(pols[i]->box);
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i] && surfs[i]->Box().set)
            out.AddBoxFast(surfs[i]->Box());
    for (int i = 0; i < shpInsts.Count(); ++i)
        if (shpInsts[i] && shpInsts[i]->box.set)
            out.AddBoxFast(shpInsts[i]->box);
}

void Polys::CalcBoxCS(Box3<double>& out, const CSys<double>& cs) const {
    out = Box3<double>();
    out.SetInverted();
    Pos3 l;
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* f = pols[i];
        for (int k = 0; f && k < f->Count(); ++k) {
            cs.CalcPntWorldToIjk(l, f->CornerPos(k));
            out.AddPntFast(l);
        }
    }
    for (int i = 0; i < shpInsts.Count(); ++i) {
        if (!shpInsts[i] || !shpInsts[i]->box.set)
            continue;
        cs.CalcPntWorldToIjk(l, shpInsts[i]->box.min);
        out.AddPntFast(l);
        cs.CalcPntWorldToIjk(l, shpInsts[i]->box.max);
        out.AddPntFast(l);
    }
}
