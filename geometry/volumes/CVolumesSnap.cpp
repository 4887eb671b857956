// Volume set booleans, the first phase: the new object's places within
// reach of the objects moved onto them. A face of the new object lying
// within reach of the plane of an object face near it goes into that plane
// whole (its corners onto every such plane they have); then each point goes
// onto a corner within reach, else onto an edge, else, where no plane took
// it, onto a face it lies over.

#include "geometry/volumes/CVolumesSnap.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/volumes/CVolumes.h"

namespace {

using SnapV = Vec3<double>;

// A plane by a point on it and its unit normal.
struct SnapPlane {
    SnapV o, n;
    double Dist(const SnapV& p) const { return (p - o).Dot(n); }
};

// At most three planes a point goes into; a plane nearly parallel to one it
// has is passed over.
struct SnapPlanes {
    SnapPlane at[3];
    int count = 0;
    void Add(const SnapPlane& pl) {
        for (int i = 0; i < count; ++i)
            if (at[i].n.Cross(pl.n).Length() < 1e-6)
                return;
        if (count < 3)
            at[count++] = pl;
    }
    // The place nearest p on every plane: p moved along the normals, the
    // step found from their Gram matrix (the planes' line or point). p
    // itself when the planes do not meet in one place.
    SnapV Project(const SnapV& p) const {
        if (count == 1)
            return p - at[0].n * at[0].Dist(p);
        double g[3][3], d[3];
        for (int i = 0; i < count; ++i) {
            d[i] = at[i].Dist(p);
            for (int k = 0; k < count; ++k)
                g[i][k] = at[i].n.Dot(at[k].n);
        }
        double x[3] = {0, 0, 0};
        if (count == 2) {
            const double det = g[0][0] * g[1][1] - g[0][1] * g[1][0];
            if (!(std::fabs(det) > 1e-12))
                return p;
            x[0] = (d[0] * g[1][1] - g[0][1] * d[1]) / det;
            x[1] = (g[0][0] * d[1] - d[0] * g[1][0]) / det;
        } else {
            const SnapV a(g[0][0], g[1][0], g[2][0]), b(g[0][1], g[1][1], g[2][1]),
                c(g[0][2], g[1][2], g[2][2]);
            const double det = a.Dot(b.Cross(c));
            if (!(std::fabs(det) > 1e-12))
                return p;
            const SnapV r(d[0], d[1], d[2]);
            x[0] = r.Dot(b.Cross(c)) / det;
            x[1] = a.Dot(r.Cross(c)) / det;
            x[2] = a.Dot(b.Cross(r)) / det;
        }
        SnapV q = p;
        for (int i = 0; i < count; ++i)
            q = q - at[i].n * x[i];
        return q;
    }
};

// The plane the cuts take face f in; false for a face without one.
bool SnapFacePlane(Pol& f, SnapPlane& out) {
    if (f.Count() < 3 || !f.points || !(f.Is2D() || f.Alloc2d()))
        return false;
    const SnapV& k = f.cache->cs.K;
    const double kl = k.Length();
    if (!(kl > 0))
        return false;
    out = SnapPlane{f.cache->cs.O, k / kl};
    return true;
}

}  // namespace

void CvbSnapBest::Offer(int r, double d, const Vec3<double>& p) {
    if (r < rank || (r == rank && d < dist)) {
        rank = r;
        dist = d;
        at = p;
    }
}

namespace {

// An object face as the offers read it: its plane (where it has one) and
// how far its corners lie from that plane (a missing point at the origin),
// and the magnitudes of its plane's point and box the margins scale by.
struct SnapFace {
    Pol* f = nullptr;
    SnapPlane pl;
    bool flat = false;
    double dev = 0, magO = 0, magBox = 0;
};

// The greatest magnitude of a coordinate of v.
double SnapMag(const SnapV& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Corners as CornerPos reads them (a missing point at the origin), inline.
SnapV SnapCorner(const Pol& f, const Points<double>& pts, int k) {
    const int q = f.corners[k];
    return pts.IsPnt(q) ? pts.Pos(q) : SnapV();
}

void SnapFaceOf(Pol& f, SnapFace& out) {
    out = SnapFace{};
    out.f = &f;
    out.flat = f.points && SnapFacePlane(f, out.pl);
    for (int k = 0; out.flat && k < f.Count(); ++k)
        out.dev = std::max(out.dev, std::fabs(out.pl.Dist(SnapCorner(f, *f.points, k))));
    out.magO = out.flat ? SnapMag(out.pl.o) : 0;
    out.magBox = f.box.set ? std::max(SnapMag(f.box.min), SnapMag(f.box.max)) : 0;
}

// What the offers of a face to p (of magnitude magP) are decided by first:
// how far p lies off the face's plane, and whether p lies beyond reach of
// the plane (less how far the face's corners lie off it), else of the
// face's box and the origin.
struct SnapReach {
    double d = 0;
    bool planeFar = false, boxFar = false;
};

[[gnu::always_inline]] inline SnapReach SnapReachOf(const SnapFace& sf, const SnapV& p, double magP,
                                                    double reach) {
    const Pol& f = *sf.f;
    SnapReach r;
    // Every corner and edge foot lies within dev of the plane, and in the
    // face's box: p farther than reach from either, with a margin over the
    // rounding of the feet and distances, is offered only the plane (and
    // beyond reach of the plane, nothing). The margin's scale is the
    // largest coordinate about.
    const double scale = magP + sf.magO + sf.magBox;
    const double lim = reach + (reach * 1e-9 + 1e-12 * scale);
    r.d = sf.flat ? sf.pl.Dist(p) : 0;
    r.planeFar = sf.flat && std::fabs(r.d) - sf.dev > lim;
    if (r.planeFar)
        return r;
    bool beyond = false;
    for (int c = 0; c < 3 && f.box.set; ++c)
        beyond = beyond || f.box.min[c] - p[c] > lim || p[c] - f.box.max[c] > lim;
    // A missing point reads as the origin, outside the box.
    r.boxFar = beyond && magP > lim;
    return r;
}

// Whether the face offers p nothing, whatever was offered before and
// whatever planes took p: read as SnapOfferFace reads it.
[[gnu::always_inline]] inline bool SnapOffersNothing(const SnapFace& sf, const SnapV& p, double magP,
                                                     double reach) {
    if (sf.f->Count() < 3 || !sf.f->points)
        return true;
    const SnapReach r = SnapReachOf(sf, p, magP, reach);
    return r.planeFar || (r.boxFar && !(sf.flat && std::fabs(r.d) <= reach));
}

void SnapOfferFace(CvbSnapBest& best, const SnapFace& sf, const SnapV& p, double reach, bool withFace) {
    Pol& f = *sf.f;
    const int n = f.Count();
    if (n < 3 || !f.points)
        return;
    const Points<double>& pts = *f.points;
    const SnapReach r = SnapReachOf(sf, p, SnapMag(p), reach);
    const double d = r.d;
    if (r.planeFar)
        return;
    if (!r.boxFar) {
        // Squared distances above reachSq lie beyond reach for certain: a
        // root is taken, and the plain test made, only below it, so every
        // decision stays the plain one's.
        const double reachSq = reach * reach * (1 + 1e-9);
        for (int k = 0; k < n; ++k) {
            const SnapV a = SnapCorner(f, pts, k);
            if (const double dd = p.DistSq(a); dd <= reachSq)
                if (const double dist = std::sqrt(dd); dist <= reach)
                    best.Offer(0, dist, a);
        }
        if (best.rank == 0)
            return;
        for (int k = 0; k < n; ++k) {
            const SnapV a = SnapCorner(f, pts, k), ab = SnapCorner(f, pts, k + 1 < n ? k + 1 : 0) - a;
            const double ll = ab.Dot(ab);
            if (!(ll > 0))
                continue;
            const double t = (p - a).Dot(ab) / ll;
            if (!(t >= 0 && t <= 1))
                continue;
            const SnapV foot = a + ab * t;
            if (const double dd = p.DistSq(foot); dd <= reachSq)
                if (const double dist = std::sqrt(dd); dist <= reach)
                    best.Offer(1, dist, foot);
        }
    }
    if (!withFace || best.rank < 2 || !sf.flat)
        return;
    if (std::fabs(d) <= reach && f.IsPntInsidePolygon(p, reach))
        best.Offer(2, std::fabs(d), p - sf.pl.n * d);
}

}  // namespace

void CvbSnapOffer(CvbSnapBest& best, Pol& f, const Vec3<double>& p, double reach, bool withFace) {
    SnapFace sf;
    SnapFaceOf(f, sf);
    SnapOfferFace(best, sf, p, reach, withFace);
}

namespace {

// The objects whose tree box comes within reach of box.
void SnapNearObjects(DynamicArray<int>& out, CVolumes& vols, const Box3<double>& box, double reach) {
    out.Reset();
    for (int j = 0; j < vols.Count(); ++j) {
        const BBtree3d* tree = j < vols.trees.Count() ? vols.trees[j] : nullptr;
        if (vols.objects[j] && tree && tree->box.IsBoxOverlap(box, reach))
            out.Add(j, vols.Count());
    }
}

// The most points of w, and pairs of a point and a face of the objects near
// it, that are read whole before the trees are asked.
constexpr int kScreenPoints = 64, kScreenPairs = 512;

// Whether every point of the box (its middle and half sizes, its greatest
// coordinate magP) lies, by the face's own test, beyond reach of its plane
// less the spread of its corners: by the box's extent along the normal, with
// a margin over the rounding of both readings that is far above it.
bool SnapBoxBeyondPlane(const SnapFace& sf, const SnapV& mid, const SnapV& half, double magP, double reach) {
    const double scale = magP + sf.magO + sf.magBox;
    const double lim = reach + (reach * 1e-9 + 1e-12 * scale);
    const double margin = 1e-11 * (scale + reach);
    const SnapV& n = sf.pl.n;
    const double along = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
    return std::fabs(sf.pl.Dist(mid)) - along - sf.dev > lim + margin;
}

// Few points against objects of few faces: whether no face of the objects
// can offer any point of w anything. Each point then lies beyond reach of
// every plane too, so no plane takes a face of w, no point moves, and the
// trees need not be asked (the cuts ask them). False as soon as one pair
// might offer, or where the pairs are many.
bool SnapNothingNear(const Polys& w, const Box3<double>& wBox, CVolumes& vols, const DynamicArray<int>& objs,
                     double reach) {
    const int np = w.pnts.Count();
    if (np > kScreenPoints)
        return false;
    long long faces = 0;
    for (int k = 0; k < objs.Count(); ++k) {
        faces += vols.objects[objs[k]]->pols.Count();
        if (faces > kScreenPairs / np)
            return false;
    }
    double mag[kScreenPoints];
    for (int i = 0; i < np; ++i)
        mag[i] = SnapMag(w.pnts.Pos(i));
    const SnapV mid = (wBox.min + wBox.max) * 0.5, half = (wBox.max - wBox.min) * 0.5;
    const double magMax = std::max(SnapMag(wBox.min), SnapMag(wBox.max));
    SnapFace sf;
    for (int k = 0; k < objs.Count(); ++k) {
        CutEdgLeg& o = *vols.objects[objs[k]];
        for (int j = 0; j < o.pols.Count(); ++j) {
            if (!o.pols[j])
                continue;
            SnapFaceOf(*o.pols[j], sf);
            if (sf.flat && SnapBoxBeyondPlane(sf, mid, half, magMax, reach))
                continue;
            for (int i = 0; i < np; ++i)
                if (!SnapOffersNothing(sf, w.pnts.Pos(i), mag[i], reach))
                    return false;
        }
    }
    return true;
}

// The snap's tables, kept with the thread between booleans (most are small
// and many): each is filled afresh by the call. Those a call grew past a
// bound are given back when the next begins (the two lists of the trees'
// answers hold at most one object's faces).
struct SnapTables {
    DynamicArray<int> objs;
    std::vector<CvbNearFaces> per;
    std::vector<int> first, slot, pnt, row, offers, seen, ids, fill, uidx;
    std::vector<std::pair<int, int>> hits;
    std::vector<SnapFace> uniq;
    std::vector<int> near;
    std::vector<SnapPlanes> planes;
    std::vector<SnapV> at;
    std::vector<CvbSnapBest> best;
    std::vector<char> moved;

    template <class T>
    static void Trim(std::vector<T>& v) {
        if (v.capacity() * sizeof(T) > (size_t(1) << 18))
            std::vector<T>().swap(v);
    }
    static void Trim(std::vector<CvbNearFaces>& lists) {
        for (CvbNearFaces& l : lists) {
            Trim(l.first);
            Trim(l.faces);
        }
    }
    void TrimAll() {
        Trim(per);
        Trim(first), Trim(slot), Trim(pnt), Trim(row), Trim(offers), Trim(seen), Trim(ids), Trim(fill),
            Trim(uidx);
        Trim(hits);
        Trim(uniq), Trim(near), Trim(planes), Trim(at), Trim(best), Trim(moved);
    }
    static SnapTables& Kept() {
        thread_local SnapTables kept;
        return kept;
    }
};

}  // namespace

int CvbSnapOnto(Polys& w, CVolumes& vols, double reach, std::vector<CvbNearFaces>* lists, bool screen) {
    SnapTables& tb = SnapTables::Kept();
    tb.TrimAll();
    if (lists)
        SnapTables::Trim(*lists);
    // The lists given are filled in place (a caller that keeps them reuses
    // their room); the tables' own serve otherwise.
    std::vector<CvbNearFaces>& per = lists ? *lists : tb.per;
    const int np = w.pnts.Count(), nf = w.pols.Count();
    if (!(reach > 0) || np == 0) {
        per.clear();
        return 0;
    }
    Box3<double> wBox;
    for (int i = 0; i < np; ++i)
        if (w.pnts.IsPnt(i))
            wBox += w.pnts.Pos(i);
    DynamicArray<int>& objs = tb.objs;
    SnapNearObjects(objs, vols, wBox, reach);
    if (objs.Count() == 0 || (screen && SnapNothingNear(w, wBox, vols, objs, reach))) {
        per.clear();
        return 0;
    }
    // The object faces near each face of w, by one walk of each tree for all
    // of w's faces (each face's in the order its own look would give): within
    // twice the reach, since a plane may move a corner by the reach first.
    // Most faces have none.
    per.resize(size_t(objs.Count()));
    std::vector<int>&ids = tb.ids, &fill = tb.fill;
    std::vector<std::pair<int, int>>& hits = tb.hits;
    const auto faceBox = [&w](int fi) -> const Box3<double>& { return w.pols[fi]->box; };
    for (int k = 0; k < objs.Count(); ++k) {
        CvbNearFaces& l = per[size_t(k)];
        l.object = objs[k];
        const BBtree3d& tree = *vols.trees[objs[k]];
        ids.clear();
        for (int fi = 0; fi < nf; ++fi)
            if (const Pol* fb = w.pols[fi]; fb && tree.box.IsBoxOverlap(fb->box, 2 * reach))
                ids.push_back(fi);
        hits.clear();
        tree.CalcBoxOverlapEach(hits, ids, faceBox, 2 * reach);
        // By face of w, each face's in the walk's order.
        l.first.assign(size_t(nf) + 1, 0);
        for (const auto& h : hits)
            ++l.first[size_t(h.first) + 1];
        for (int fi = 0; fi < nf; ++fi)
            l.first[size_t(fi) + 1] += l.first[size_t(fi)];
        l.faces.resize(hits.size());
        fill.assign(l.first.begin(), l.first.end() - 1);
        for (const auto& h : hits)
            l.faces[size_t(fill[size_t(h.first)]++)] = h.second;
    }
    // The object faces near each face of w that has corners to move.
    std::vector<int>& first = tb.first;
    first.assign(size_t(nf) + 1, 0);
    // Each object face read once into uniq, found again by its place in
    // its object (uidx, the objects' faces one after another); near names
    // them per face of w.
    std::vector<SnapFace>& uniq = tb.uniq;
    std::vector<int>&near = tb.near, &uidx = tb.uidx;
    uniq.clear();
    near.clear();
    size_t allFaces = 0;
    for (const CvbNearFaces& l : per)
        allFaces += size_t(vols.objects[l.object]->pols.Count());
    uidx.assign(allFaces, -1);
    for (int fi = 0; fi < nf; ++fi) {
        first[size_t(fi)] = int(near.size());
        bool any = false;
        for (size_t k = 0; k < per.size() && !any; ++k)
            any = per[k].first[size_t(fi)] < per[k].first[size_t(fi) + 1];
        const Pol* fb = w.pols[fi];
        bool valid = any && fb && fb->Count() >= 3;
        for (int k = 0; valid && k < fb->Count(); ++k)
            valid = w.pnts.IsPnt(fb->corners[k]);
        for (size_t k = 0, base = 0; valid && k < per.size(); ++k) {
            const CvbNearFaces& l = per[k];
            CutEdgLeg& o = *vols.objects[l.object];
            for (int c = l.first[size_t(fi)]; c < l.first[size_t(fi) + 1]; ++c) {
                const int of = l.faces[size_t(c)];
                Pol* f = of >= 0 && of < o.pols.Count() ? o.pols[of] : nullptr;
                if (!f)
                    continue;
                int& u = uidx[base + size_t(of)];
                if (u < 0) {
                    u = int(uniq.size());
                    SnapFaceOf(*f, uniq.emplace_back());
                }
                near.push_back(u);
            }
            base += size_t(o.pols.Count());
        }
    }
    first[size_t(nf)] = int(near.size());
    if (near.empty())
        return 0;
    // The points of faces with near object faces, each given a slot: most
    // points have none and are not read again.
    std::vector<int>&slot = tb.slot, &pnt = tb.pnt;
    slot.assign(size_t(np), -1);
    pnt.clear();
    for (int fi = 0; fi < nf; ++fi) {
        if (first[size_t(fi)] == first[size_t(fi) + 1])
            continue;
        const Pol* fb = w.pols[fi];
        for (int k = 0; k < fb->Count(); ++k)
            if (int& sl = slot[size_t(fb->corners[k])]; sl < 0) {
                sl = int(pnt.size());
                pnt.push_back(fb->corners[k]);
            }
    }
    // A face of w within reach of the plane of an object face near it: its
    // corners go into that plane.
    std::vector<SnapPlanes>& planes = tb.planes;
    planes.assign(pnt.size(), SnapPlanes{});
    for (int fi = 0; fi < nf; ++fi) {
        const Pol* fb = w.pols[fi];
        for (int c = first[size_t(fi)]; c < first[size_t(fi) + 1]; ++c) {
            const SnapFace& sf = uniq[size_t(near[size_t(c)])];
            if (!sf.flat)
                continue;
            const SnapPlane& pl = sf.pl;
            bool within = true;
            for (int k = 0; k < fb->Count() && within; ++k)
                within = std::fabs(pl.Dist(fb->CornerPos(k))) <= reach;
            for (int k = 0; within && k < fb->Count(); ++k)
                planes[size_t(slot[size_t(fb->corners[k])])].Add(pl);
        }
    }
    // Each corner, in its planes, offered the places of the object faces near
    // the faces it is a corner of, in that order, each object face once: a
    // face offered again gives what it gave before, which can not beat the
    // best since. Corners' rows counted, then filled (the row starts move up
    // by one row as they fill).
    std::vector<SnapV>& at = tb.at;
    at.resize(pnt.size());
    for (size_t q = 0; q < pnt.size(); ++q)
        at[q] = planes[q].count > 0 ? planes[q].Project(w.pnts.Pos(pnt[q])) : w.pnts.Pos(pnt[q]);
    std::vector<int>& row = tb.row;
    row.assign(pnt.size() + 1, 0);
    for (int fi = 0; fi < nf; ++fi) {
        // Read once: the tables' ints could alias them.
        const int cnt = first[size_t(fi) + 1] - first[size_t(fi)];
        for (int k = 0, m = cnt > 0 ? w.pols[fi]->Count() : 0; k < m; ++k)
            row[size_t(slot[size_t(w.pols[fi]->corners[k])]) + 1] += cnt;
    }
    for (size_t q = 0; q < pnt.size(); ++q)
        row[q + 1] += row[q];
    std::vector<int>& offers = tb.offers;
    offers.resize(size_t(row[pnt.size()]));
    for (int fi = 0; fi < nf; ++fi)
        for (int k = 0; first[size_t(fi)] < first[size_t(fi) + 1] && k < w.pols[fi]->Count(); ++k) {
            // The row's end in a local: the table's int could alias it.
            int& end = row[size_t(slot[size_t(w.pols[fi]->corners[k])])];
            int fill = end;
            for (int c = first[size_t(fi)], e = first[size_t(fi) + 1]; c < e; ++c)
                offers[size_t(fill++)] = near[size_t(c)];
            end = fill;
        }
    std::vector<CvbSnapBest>& best = tb.best;
    best.assign(pnt.size(), CvbSnapBest{});
    // A read face met before in the corner's row is passed over, found by
    // the row it was last offered in (a corner's row lists a face once for
    // each face of w the corner has).
    // The tables' starts in locals: they are the thread's, which every call
    // made here could reach.
    tb.seen.assign(uniq.size(), -1);
    int* const seen = tb.seen.data();
    const int* const off = offers.data();
    const SnapFace* const faces = uniq.data();
    for (size_t q = 0, start = 0, n = pnt.size(); q < n; ++q) {
        const size_t end = size_t(row[q]);
        CvbSnapBest& bq = best[q];
        const SnapV aq = at[q];
        const bool withFace = planes[q].count == 0;
        for (size_t i = start; i < end; ++i)
            if (int& last = seen[off[i]]; last != int(q)) {
                last = int(q);
                SnapOfferFace(bq, faces[off[i]], aq, reach, withFace);
            }
        start = end;
    }
    // Moved points by slot.
    std::vector<char>& moved = tb.moved;
    moved.assign(pnt.size(), 0);
    int count = 0;
    for (size_t q = 0; q < pnt.size(); ++q) {
        const SnapV to = best[q].rank < 3 ? best[q].at : at[q];
        if (!(to == w.pnts.Pos(pnt[q]))) {
            w.pnts.PosM(pnt[q]) = to;
            moved[q] = 1;
            ++count;
        }
    }
    if (count == 0)
        return 0;
    for (int f = 0; f < nf; ++f) {
        Pol* pol = w.pols[f];
        if (!pol)
            continue;
        bool any = false;
        for (int k = 0; k < pol->Count() && !any; ++k) {
            const int q = pol->corners[k];
            any = q >= 0 && q < np && slot[size_t(q)] >= 0 && moved[size_t(slot[size_t(q)])];
        }
        if (any) {
            pol->SetBox();
            pol->Reset2D();
        }
    }
    return count;
}
