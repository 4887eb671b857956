#pragma once
// An element set of curves for the curve operations' tests: element e is
// curve e of a layer curve set (its points the set's points), read back as
// a copy; written curves become new elements over the layer's points (a
// point read from the set is written as that point, a new point once per
// write), removed ones are no longer read. Shapes are made in a frame, and
// the layer's regions measured in it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"

namespace gobjcurtest {

using V = Vec3<double>;

class CurScene : public Elements {
public:
    Curs layer;
    std::vector<bool> gone;
    std::vector<int> removed;
    bool refuse = false;
    int writeCalls = 0;
    int written = 0;

    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int e) const override { return !gone[e]; }

    // Every curve of src as a new element; returns the first one's index.
    int Put(const Curs& src) {
        const int first = ElemCount();
        Remap<double> remap(*layer.PntStore, *src.PntStore, e_RemapMode_Leg);
        for (int j = 0; j < src.CurCount(); ++j)
            if (const Cur* c = src.CurAt(j))
                AddElem(layer.AddCurEx(remap, *c, 4));
        return first;
    }

    Cur* AcquireNCur2(Points<double>& table, int e, DynamicArray<int>& map) const override {
        const Cur* s = layer.CurAt(e);
        if (!s || gone[e])
            return nullptr;
        Cur* c = s->Clone(table);
        for (int j = 0; j < c->SegCount(); ++j)
            for (int k = 0; c->SegAtM(j) && k < c->SegAtM(j)->Count(); ++k) {
                PRef<double>& r = c->SegAtM(j)->PM(k);
                r.pnt = AcquirePnt(table, r.pnt, map);
                if (r.pnt < 0) {
                    delete c;
                    return nullptr;
                }
            }
        c->hostElem = e;
        c->RefreshSegsP(table);
        return c;
    }

    int WriteCurs(const Container<Cur>& curs, Points<double>& table, const DynamicArray<int>* list) override {
        ++writeCalls;
        const int n = list ? list->Count() : curs.Count();
        if (refuse)
            return n;
        for (int i = 0; i < n; ++i) {
            const Cur* src = curs[list ? (*list)[i] : i];
            if (!src)
                continue;
            Cur* c = src->Clone(*layer.PntStore);
            for (int j = 0; j < c->SegCount(); ++j)
                for (int k = 0; c->SegAtM(j) && k < c->SegAtM(j)->Count(); ++k) {
                    PRef<double>& r = c->SegAtM(j)->PM(k);
                    Pnt<double>& p = table[r.pnt];
                    if (p.state == e_PntState_New) {
                        p.srcIndex = layer.PntStore->AddPoint(p.pos, 16);
                        p.state = e_PntState_Written;
                    }
                    r.pnt = p.srcIndex;
                }
            c->RefreshSegsP(*layer.PntStore);
            layer.CurList.Add(c, 16);
            AddElem(layer.CurCount() - 1);
            ++written;
        }
        return 0;
    }
    void Remove(int e) override {
        removed.push_back(e);
        if (e >= 0 && e < int(gone.size()))
            gone[e] = true;
    }
    using Elements::Remove;

    // The curves still in the layer, copied into out.
    void Live(Curs& out) const {
        Remap<double> remap(*out.PntStore, *layer.PntStore, e_RemapMode_Leg);
        for (int e = 0; e < layer.CurCount(); ++e)
            if (!gone[e] && layer.CurAt(e))
                out.AddCurEx(remap, *layer.CurAt(e), 4);
    }

private:
    // Element e for curve e, its corners the curve's control points; the
    // set's points follow the layer's table.
    void AddElem(int cur) {
        const Points<double>& t = *layer.PntStore;
        for (int p = points.Count(); p < t.Count(); ++p)
            points.Add(t[p].pos, 16);
        DynamicArray<int> corners;
        const Cur* c = layer.CurAt(cur);
        for (int j = 0; c && j < c->SegCount(); ++j)
            for (int k = 0; c->SegAt(j) && k < c->SegAt(j)->Count(); ++k)
                corners.Add(c->SegAt(j)->Pnt(k), 4);
        elements.AddList(corners);
        gone.push_back(false);
    }
};

// A frame for the shapes: origin o, normal k (any direction), I across it.
inline CSys<double> Frame(const V& o, const V& k) {
    V n = k * (1 / k.Length());
    V a = std::fabs(n.x) < 0.9 ? V(1, 0, 0) : V(0, 1, 0);
    V i = a - n * a.Dot(n);
    i = i * (1 / i.Length());
    return CSys<double>(i, n.Cross(i), n, o);
}

// The local point (x, y) of the frame in world coordinates.
inline V At(const CSys<double>& cs, double x, double y) {
    return cs.O + cs.I * x + cs.J * y;
}

// A closed rectangle [x0, x1] x [y0, y1] of the frame, anticlockwise.
inline int AddRect(Curs& set, const CSys<double>& cs, double x0, double y0, double x1, double y1) {
    VectorArray<V, double> pts;
    for (const V& p : {V(x0, y0, 0), V(x1, y0, 0), V(x1, y1, 0), V(x0, y1, 0)})
        pts.Add(At(cs, p.x, p.y), 4);
    return set.AddPolyLine(pts, true, -1, 4);
}

// A closed circle of the frame about (x, y): four rational quarters.
inline int AddCircleAt(Curs& set, const CSys<double>& cs, double x, double y, double r) {
    Curs tmp;
    const int c = tmp.AddCircle(r, -1, 4);
    if (c < 0)
        return -1;
    CSys<double> at = cs;
    at.O = At(cs, x, y);
    tmp.TransfPointsCsToWorld(at);
    Remap<double> remap(*set.PntStore, *tmp.PntStore, e_RemapMode_Leg);
    return set.AddCurEx(remap, *tmp.CurAt(c), 4);
}

// Dense samples of a curve in frame coordinates (x, y, height).
inline std::vector<V> Samples(const Cur& c, const CSys<double>& cs, int perSeg) {
    std::vector<V> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        if (!s)
            continue;
        for (int k = 0; k < perSeg; ++k) {
            V p;
            s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * k / perSeg);
            const V d = p - cs.O;
            out.push_back(V(d.Dot(cs.I), d.Dot(cs.J), d.Dot(cs.K)));
        }
    }
    // The curve's last point too.
    if (c.SegCount() > 0 && c.SegAt(c.SegCount() - 1)) {
        V p;
        c.SegAt(c.SegCount() - 1)->CalcEndPos(p);
        const V d = p - cs.O;
        out.push_back(V(d.Dot(cs.I), d.Dot(cs.J), d.Dot(cs.K)));
    }
    return out;
}

// The area a closed curve bounds in the frame's plane (sign dropped).
inline double LoopArea(const Cur& c, const CSys<double>& cs) {
    const std::vector<V> p = Samples(c, cs, 512);
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const V& u = p[i];
        const V& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return std::fabs(a) / 2;
}

// The areas of the closed regions the set's curves bound (their groups'
// inner loops, ends meeting within tol), ascending.
inline std::vector<double> RegionAreas(Curs& set, const CSys<double>& cs, double tol) {
    Curs loops;
    {
        CGroups groups(set, CalcCSysPlaneAxis(cs), tol);
        groups.ExportIloops(loops);
    }
    std::vector<double> a;
    for (int j = 0; j < loops.CurCount(); ++j)
        if (const Cur* c = loops.CurAt(j))
            a.push_back(LoopArea(*c, cs));
    std::sort(a.begin(), a.end());
    return a;
}

// Whether p lies within lim of one of the polylines.
inline bool IsNearAny(const V& p, const std::vector<std::vector<V>>& lines, double lim) {
    for (const std::vector<V>& q : lines)
        for (size_t i = 0; i + 1 < q.size(); ++i) {
            const V ab = q[i + 1] - q[i];
            const double l2 = ab.Dot(ab);
            const double t = l2 > 0 ? std::clamp((p - q[i]).Dot(ab) / l2, 0.0, 1.0) : 0;
            if ((q[i] + ab * t - p).Length() < lim)
                return true;
        }
    return false;
}

// The start of every segment of c, in order: the corners of an outline of
// lines.
inline std::vector<V> Corners(const Cur& c) {
    std::vector<V> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        V p;
        c.SegAt(j)->CalcStartPos(p);
        out.push_back(p);
    }
    return out;
}

}  // namespace gobjcurtest
