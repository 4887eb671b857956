/*
 * Turns the chain into point, value, normal and tangent arrays, and builds curves from them. The
 * exports without CS in their names give world coordinates; the others convert through the frame
 * from CalcToolRCSys and fail without it. Exports append to the caller's arrays without clearing
 * them. CalcCurve and RefreshAddCur both feed on ExportChain, the first handing its curve to the
 * caller, the second keeping it in the tool for picking insert positions.
 */
#include "tools/sketch/net/NetTool.h"

namespace {

// Projects the offset from the origin onto each axis, which is a true change of coordinates only
// for unit, mutually perpendicular axes. With origin (1,0,0) and world axes, (3,2,0) becomes
// (2,2,0).
Vec3<double> ToCs(const CSys<double>& c, const Vec3<double>& p) {
    const Vec3<double> d = p - c.O;
    return Vec3<double>(d.Dot(c.I), d.Dot(c.J), d.Dot(c.K));
}

// Directions leave out the origin; subtracting it would bend tangents and normals.
Vec3<double> VecToCs(const CSys<double>& c, const Vec3<double>& v) {
    return Vec3<double>(v.Dot(c.I), v.Dot(c.J), v.Dot(c.K));
}

// A missing handle or value counts as 0 rather than being skipped, so the values stay in step with
// the points.
double HndValue(const HndLeg* h) {
    double v = 0;
    if (h && h->val.Value(v))
        return v;
    return 0;
}

// The chain's points in order, one for each run of equal positions (after
// conversion by cs when given), with their values.
template <class Conv>
void AppendPnts(const NetTool& t, NetTool::V3Arr& pnts, DynamicArray<double>* vals, Conv conv) {
    Vec3<double> last;
    for (int i = 0; i < t.PntCount(); ++i) {
        const Vec3<double> p = conv(t.PntPos(i));
        // The comparison is exact and looks only at the previous kept point: A, A, B, A gives A,
        // B, A. The test on i keeps the first point from being compared with an unset one.
        if (i > 0 && p.x == last.x && p.y == last.y && p.z == last.z)
            continue;
        last = p;
        pnts.Add(p, 16);
        if (vals)
            vals->Add(HndValue(t.Pnt(i)->Hnd()), 16);
    }
}

}  // namespace

// A false result can still leave points behind: two coincident points append one and then fail the
// final count. That count includes whatever the array held on entry.
bool NetTool::ExportChain(V3Arr& pnts, DynamicArray<double>* vals, V3Arr* /*unused*/, V3Arr* tangents) const {
    if (!IsPhased() || PntCount() < 2)
        return false;
    AppendPnts(*this, pnts, vals, [](const Vec3<double>& p) { return p; });
    // One vector for each chain end, each running from the first handle of its pair to the second.
    if (tangents && IsTangentsShown()) {
        tangents->Add(m_tanHnds[1]->pos - m_tanHnds[0]->pos, 2);
        tangents->Add(m_tanHnds[3]->pos - m_tanHnds[2]->pos, 2);
    }
    return pnts.Count() > 1;
}

bool NetTool::ExportChainCS(V3Arr& pnts, DynamicArray<double>* vals, V3Arr* /*unused*/, V3Arr* tangents) {
    CSys<double> cs;
    if (!IsPhased() || PntCount() < 2 || !CalcToolRCSys(cs))
        return false;
    AppendPnts(*this, pnts, vals, [&cs](const Vec3<double>& p) { return ToCs(cs, p); });
    if (tangents && IsTangentsShown()) {
        tangents->Add(VecToCs(cs, m_tanHnds[1]->pos - m_tanHnds[0]->pos), 2);
        tangents->Add(VecToCs(cs, m_tanHnds[3]->pos - m_tanHnds[2]->pos), 2);
    }
    return pnts.Count() > 1;
}

// Gives homogeneous points with weight 1. The handle values are not exported.
bool NetTool::ExportChainCS(V4Arr& pnts, SObject<V3Arr>& dirs) {
    CSys<double> cs;
    if (!IsPhased() || PntCount() < 2 || !CalcToolRCSys(cs))
        return false;
    V3Arr p3;
    AppendPnts(*this, p3, nullptr, [&cs](const Vec3<double>& p) { return ToCs(cs, p); });
    for (int i = 0; i < p3.Count(); ++i)
        pnts.Add(Vec4<double>(p3[i].x, p3[i].y, p3[i].z, 1.0), 16);
    if (IsTangentsShown()) {
        auto* d = new V3Arr;
        // The directions are expressed in the frame from UcsCs, whereas the points use the one
        // from CalcToolRCSys.
        const CSys<double>& u = UcsCs();
        // The end direction points from handle 3 to handle 2.
        const Vec3<double> w[2] = {m_tanHnds[1]->pos - m_tanHnds[0]->pos,
                                   m_tanHnds[2]->pos - m_tanHnds[3]->pos};
        for (const Vec3<double>& v : w) {
            Vec3<double> l;
            u.CalcVectorWorldToIjk(l, v);
            // Tangent handles that coincide give a zero vector instead of a division by zero.
            const double len = l.Length();
            d->Add(len > 0 ? l * (1 / len) : Vec3<double>(), 2);
        }
        // The holder takes over the new array. When no tangents are shown, dirs keeps what it had.
        dirs.MoveObj(d);
    }
    return pnts.Count() > 1;
}

namespace {

// The offset export in world or tool coordinates (cs given).
bool ExportOffset(const NetTool& t, NetTool::V3Arr& pnts, DynamicArray<double>& vals, NetTool::V3Arr& norms,
                  double offset, bool extend, const CSys<double>* cs) {
    const int n = t.PntCount();
    // An open chain can also get its original end points around the offset ones. Points (0,0,0)
    // and (4,0,0) with normal (0,1,0) and offset 2 give (0,0,0), (0,2,0), (4,2,0), (4,0,0).
    const bool extended = offset != 0 && extend && t.Int(NetTool::kLocked) == 0;
    auto pos = [&](int i) { return cs ? ToCs(*cs, t.PntPos(i)) : t.PntPos(i); };
    auto norm = [&](int i) {
        const HndLeg* h = t.Pnt(i)->Hnd();
        Vec3<double> v = h ? h->CalcNorm() : Vec3<double>();
        if (cs) {
            v = VecToCs(*cs, v);
            // In tool coordinates a zero normal becomes the K axis, so the offset still moves the
            // point; in world coordinates it stays zero.
            if (v.x == 0 && v.y == 0 && v.z == 0)
                v.z = 1.0;
        }
        return v;
    };
    // Points, values and normals grow together, so one index fits all three.
    auto append = [&](const Vec3<double>& p, int i, const Vec3<double>& nv) {
        pnts.Add(p, 16);
        vals.Add(HndValue(t.Pnt(i)->Hnd()), 16);
        norms.Add(nv, 16);
    };
    if (extended)
        append(pos(0), 0, norm(0));
    bool any = false;
    Vec3<double> last;
    for (int i = 0; i < n; ++i) {
        const Vec3<double> p = pos(i);
        if (any && p.x == last.x && p.y == last.y && p.z == last.z)
            continue;
        const Vec3<double> nv = norm(i);
        last = offset != 0 ? p + nv * offset : p;
        any = true;
        append(last, i, nv);
    }
    if (extended)
        append(pos(n - 1), n - 1, norm(n - 1));
    return pnts.Count() > 1;
}

}  // namespace

// The check for two points also serves ExportOffset, which reads the first and last point without
// testing.
bool NetTool::ExportChainOffset(V3Arr& pnts, DynamicArray<double>& vals, V3Arr& norms, double offset,
                                bool extend) const {
    if (!IsPhased() || PntCount() < 2)
        return false;
    return ExportOffset(*this, pnts, vals, norms, offset, extend, nullptr);
}

bool NetTool::ExportChainOffsetCS(V3Arr& pnts, DynamicArray<double>& vals, V3Arr& norms, double offset,
                                  bool extend) {
    CSys<double> cs;
    if (!IsPhased() || PntCount() < 2 || !CalcToolRCSys(cs))
        return false;
    return ExportOffset(*this, pnts, vals, norms, offset, extend, &cs);
}

NurbsCurve<double>* NetTool::CalcCurve(Points<double>& table, const int& lineType, e_p degree,
                                       bool smooth) const {
    V3Arr pnts;
    DynamicArray<double> vals;
    // Fails as well when the points collapse to one position, so no curve is built from a single
    // point.
    if (PntCount() < 2 || !ExportChain(pnts, &vals, nullptr, nullptr))
        return nullptr;
    const bool closed = Int(kLocked) != 0;
    // Only type 1 uses the handle values and the degree, and only type 2 uses smooth. An unknown
    // type gives null, which DrawCurve tests for.
    switch (lineType) {
        case 0:
            return NurbsCurve<double>::CreateLine(table, pnts, closed);
        case 1:
            return NurbsCurve<double>::CreateCurve(table, pnts, &vals, degree, closed);
        case 2:
            return NurbsCurve<double>::CreateSpl(table, pnts, closed, smooth);
        default:
            return nullptr;
    }
}

void NetTool::RefreshAddCur() {
    // The curve goes before the table it was built with. If the export then fails, the curve stays
    // null and RefreshNewPnt offers no insert position.
    m_addCur.ResetObj();
    m_addTable.Reset();
    V3Arr pnts;
    DynamicArray<double> vals;
    if (!ExportChain(pnts, &vals, nullptr, nullptr))
        return;
    const bool closed = Int(kLocked) != 0;
    // Types other than 2 get straight segments through the points, so a picked edge number matches
    // a pair of neighbouring points; CalcInsertIndex counts on this.
    if (LineType() == 2)
        m_addCur.MoveObj(NurbsCurve<double>::CreateSpl(m_addTable, pnts, closed, SmoothEnds()));
    else
        m_addCur.MoveObj(NurbsCurve<double>::CreateLine(m_addTable, pnts, closed));
}
