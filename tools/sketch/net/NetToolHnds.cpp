/*
 * Keeps the chain's handles tied to the work plane, to each other and to the bound options. Each
 * point handle gets a constraint built from its neighbours, renewed when points or the closing
 * state change. The width and tangent handles work both ways: a refresh places them from the chain
 * and its tags, and a drag writes the tags or moves the partner handle. World axes stand in as the
 * frame when there is no work UCS, but constraints are then left as they are.
 */
#include "tools/framework/UcsConstr.h"
#include "tools/sketch/net/NetTool.h"

namespace {

const CSys<double> kWorldCs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                            Vec3<double>());

// v turned by a right angle anticlockwise about the unit axis k.
Vec3<double> RotateAcw90(const Vec3<double>& v, const Vec3<double>& k) {
    // The part along k is kept and the rest is turned, so v need not lie in the plane. With k =
    // (0,0,1), (1,0,0) becomes (0,1,0).
    return k * v.Dot(k) + k.Cross(v);
}

}  // namespace

double DistPntLineNorm(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& d) {
    // The cross product's length is the distance times the length of d, so d need not be a unit
    // vector but must not be zero. For p = (0,3,0), a at the origin and d = (2,0,0) it is 6 / 2 =
    // 3.
    return (a - p).Cross(d).Length() / d.Length();
}

const CSys<double>& NetTool::UcsCs() const {
    const BUcs* ucs = WorkUcsC();
    return ucs ? ucs->RCSysC() : kWorldCs;
}

// Both indices must be valid points, as neither is checked here.
void NetTool::SetChainConstr(HndLeg& h, int prev, int next) {
    const BUcs* ucs = WorkUcsC();
    if (!ucs)
        return;
    SSlave<HndLeg> a, b;
    a = Pnt(prev)->Hnd();
    b = Pnt(next)->Hnd();
    h.constr.MoveObj(new ChainUcsConstr(*ucs, a, b));
}

void NetTool::SetPivConstr(HndLeg& h, int pivot) {
    const BUcs* ucs = WorkUcsC();
    if (!ucs)
        return;
    SSlave<HndLeg> p;
    p = Pnt(pivot)->Hnd();
    h.constr.MoveObj(new PivUcsConstr(*ucs, nullptr, p));
}

void NetTool::RefreshLockHndsContr() {
    const bool lockable = IsLockable();
    ClosingRule(lockable);
    const int n = PntCount();
    // Read after ClosingRule, so that a change made there counts for the constraints and buttons
    // below.
    const bool locked = Int(kLocked) != 0;
    if (IsUcsChainOrGlobal()) {
        for (int j = 0; j < n; ++j) {
            HndLeg* h = PntM(j)->HndM();
            if (!h)
                continue;
            if (n == 1) {
                if (const BUcs* ucs = WorkUcsC())
                    h->constr.MoveObj(new UcsConstr(*ucs));
            } else if (locked || (j > 0 && j < n - 1)) {
                // Inner points, and all points of a locked chain, lie between two neighbours. The
                // modulo wraps the ends: with 4 points, point 0 gets 3 and 1.
                SetChainConstr(*h, (j + n - 1) % n, (j + 1) % n);
            } else {
                // The ends of an open chain have one neighbour each, which serves as pivot: point
                // 1 for the first, n - 2 for the last.
                SetPivConstr(*h, j == 0 ? 1 : n - 2);
            }
        }
    }
    if (UcsBut* b = m_ucsBut.Get()) {
        const bool autoLock = IsAutoLockOn();
        // With auto lock on, the button shows only while locked; with it off, also while the chain
        // could be locked.
        b->shown = (autoLock && locked) || (!autoLock && (lockable || locked)) ? 1 : 0;
        b->hnd = n > 0 ? Pnt(0)->Hnd() : nullptr;
    }
    const int startEnd = !lockable && n > 1 ? 1 : 0;
    if (UcsBut* b = m_startBut.Get())
        b->shown = startEnd;
    if (UcsBut* b = m_endBut.Get())
        b->shown = startEnd;
}

// --- width handle ----------------------------------------------------------------------

namespace {

// The first segment's frame in the work plane: origin, first and second
// axes (the second of unit length, zero for a zero first segment).
void FirstSegFrame(const Vec3<double>& p0, const Vec3<double>& p1, const Vec3<double>& k, Vec3<double>& i,
                   Vec3<double>& j) {
    i = p1 - p0;
    // Dropping the part along k lays the segment in the plane. A segment (4,0,3) with k = (0,0,1)
    // gives i = (4,0,0), which keeps its length, and j = (0,1,0).
    i = i - k * i.Dot(k);
    j = k.Cross(i);
    const double l = j.Length();
    j = l > 0 ? j * (1 / l) : Vec3<double>();
}

}  // namespace

void NetTool::RefreshWidthHnd() {
    if (!IsBound(kWidth) || !IsBound(kSide))
        return;
    // Created once and then reused, so a refresh during a drag does not replace the handle being
    // dragged.
    if (m_widthHnd.IsNull())
        m_widthHnd.MoveObj(new CsHnd(Vec3<double>(), 0, this, kCsHnd_GripOnly));
    const int n = PntCount();
    m_widthHnd->hidden = n < 2;
    if (n < 2)
        return;
    const Vec3<double> p0 = PntPos(0), p1 = PntPos(1);
    Vec3<double> i, j;
    FirstSegFrame(p0, p1, UcsCs().K.Normalized(), i, j);
    // For line type 0 the handle sits at the middle of the first segment, otherwise at its first
    // point.
    const Vec3<double> base = LineType() == 0 ? (p0 + p1) * 0.5 : p0;
    const double w = Dbl(kWidth);
    switch (Int(kSide)) {
        case 0:
            m_widthHnd->pos = base + j * w;
            break;
        case 1:
            m_widthHnd->pos = base - j * w;
            break;
        case 2:
            // Side 2 spreads the width over both sides, so a width of 6 puts the handle 3 away;
            // DragWidth doubles the distance to match.
            m_widthHnd->pos = base + j * (w / 2);
            break;
        default:
            break;
    }
}

// Reverses RefreshWidthHnd. It needs two points and an existing width handle, which MouseMove
// checks before calling.
void NetTool::DragWidth() {
    const Vec3<double> p0 = PntPos(0), p1 = PntPos(1), h = m_widthHnd->pos;
    Vec3<double> i, j;
    FirstSegFrame(p0, p1, UcsCs().K.Normalized(), i, j);
    // A first segment with no length in the plane defines no line, so the distance to its point is
    // used.
    const double w = i.IsZero() ? (h - p0).Length() : DistPntLineNorm(h, p0, i);
    const int side = Int(kSide);
    SetDblDirt(kWidth, side == 2 ? 2 * w : w);
    // The width is a plain distance, so the sign goes into the side: against j means 1. Side 2 has
    // no sign and stays.
    if (side != 2)
        SetIntDirt(kSide, !j.IsZero() && (h - p0).Dot(j) < 0 ? 1 : 0);
}

// --- tangent handles -------------------------------------------------------------------

bool NetTool::IsTangentsShown() const {
    // Callers index handles 0 to 3 after a true result, so anything but four visible handles
    // counts as not shown.
    if (m_tanHnds.Count() != 4)
        return false;
    for (int k = 0; k < 4; ++k)
        if (m_tanHnds[k]->hidden)
            return false;
    return true;
}

void NetTool::RefreshTangentHnds() {
    if (GetTagT(kTangent)->IsDirty())
        GetTagTM(kTangent)->Refresh();
    const int n = PntCount();
    // Tangents need an open chain of at least two points. Otherwise the option is put back to 0,
    // the handles are dropped and the point handles reappear.
    if (Int(kTangent) == 0 || n < 2 || Int(kLocked) != 0) {
        if (int* t = GetTagM(kTangent)->IntM())
            *t = 0;
        m_tanHnds.Reset();
        for (int j = 0; j < n; ++j)
            if (HndLeg* h = PntM(j)->HndM())
                h->hidden = false;
    } else {
        // Existing handles keep their positions, so a refresh does not undo a drag.
        if (m_tanHnds.Count() == 0) {
            const Vec3<double> k = UcsCs().K.Normalized();
            const Vec3<double> p0 = PntPos(0), p1 = PntPos(1), pm = PntPos(n - 2), pn = PntPos(n - 1);
            // Each pair starts square to its end segment at 0.3 of its length. For points (0,0,0)
            // and (10,0,0) with k = (0,0,1), the first pair stands at (0,3,0) and (0,-3,0).
            const Vec3<double> v = RotateAcw90((p1 - p0) * 0.3, k), e = RotateAcw90((pn - pm) * 0.3, k);
            const Vec3<double> at[4] = {p0 + v, p0 - v, pn + e, pn - e};
            for (int t = 0; t < 4; ++t) {
                auto* h = new CsHnd(at[t], 0, this, 0);
                m_tanHnds.Add(h, 4);
                SetPivConstr(*h, t < 2 ? 0 : n - 1);
            }
        } else {
            for (int t = 0; t < m_tanHnds.Count(); ++t)
                m_tanHnds[t]->hidden = false;
        }
        for (int j = 0; j < n; ++j)
            if (HndLeg* h = PntM(j)->HndM())
                h->hidden = true;
    }
    if (UcsBut* b = m_tanBut.Get())
        b->shown = !IsLockable() && Int(kLocked) == 0 ? 1 : 0;
}

void NetTool::DragTangent(int k) {
    const int n = PntCount();
    if (n < 2 || m_tanHnds.Count() != 4)
        return;
    const Vec3<double> p = k < 2 ? PntPos(0) : PntPos(n - 1);
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3. The partner is mirrored through the end
    // point: a handle at (3,1) about (1,0) puts it at (-1,-1).
    HndLeg* partner = m_tanHnds[k ^ 1];
    partner->pos = p * 2.0 - m_tanHnds[k]->pos;
    partner->downPos = partner->pos;
    GetTagTM(kTangent)->Dirty();
}
