// The window's frame lines, shaped top and loops.

#include "architecture/walls/WindowShape.h"

#include <cmath>

#include "geometry/curve/segments/NurbsSegment.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/TagValues.h"

namespace {

using V3 = Vec3<double>;
using Chain = WindowShape::Chain;

// "TopType" values.
enum : int {
    // The range check in AllocFrameHV takes kFlat and kArchLeft as the ends of an unbroken run, so
    // a new value needs that check widened and a case in the switch.
    kFlat = 0,
    kTriangle = 1,
    kArch = 2,
    kTriangleRight = 3,
    kTriangleLeft = 4,
    kArchRight = 5,
    kArchLeft = 6,
};

void AddLine(Chain& c, const V3& a, const V3& b, int id) {
    c.Add(new LineSegment<double>(a, b, id), 4);
}

// Callers pass a corner equally far from a and b, where the tangents at both ends cross, so the
// piece is a circular arc.
void AddArc(Chain& c, const V3& a, const V3& corner, const V3& b, int id) {
    NurbsSegment<double>* s = NurbsSegment<double>::CreateArc(a, corner, b);
    s->id = id;
    c.Add(s, 4);
}

void SetIds(Chain& c, int id) {
    for (int i = 0; i < c.Count(); ++i)
        if (c[i])
            c[i]->id = id;
}

// A count read as at least 1 and at most the shape's limit.
int HeldCount(int v) {
    return v < 1 ? 1 : (v > WindowShapeOpt::kMaxCount ? WindowShapeOpt::kMaxCount : v);
}

}  // namespace

// The loops are assembled from copies of the frame lines, so lines and side ids must be complete
// first. A refused size or type leaves rows empty, and then loops stays empty too.
WindowShape::WindowShape(const WindowShapeOpt& opt, const RectToolSize& size, const Vec4<double>& drifts) {
    AllocFrameHV(opt, size, drifts);
    AllocOutInLoops();
}

// The drifts shift the left, bottom, right and top edges in that order. With X = 2, d.x = 0.1 and
// d.z = -0.1 the frame runs from -0.9 to 0.9, so W = 1.8.
void WindowShape::AllocFrameHV(const WindowShapeOpt& opt, const RectToolSize& size, const Vec4<double>& d) {
    const double X = DblOf(&size, RectToolSize::kX), Y = DblOf(&size, RectToolSize::kY);
    const V3 LL(-X / 2 + d.x, -Y / 2 + d.y, 0), LR(X / 2 + d.z, -Y / 2 + d.y, 0);
    const V3 UL(-X / 2 + d.x, Y / 2 + d.w, 0), UR(X / 2 + d.z, Y / 2 + d.w, 0);
    const double W = X - d.x + d.z, H = Y - d.y + d.w;
    // Written as negated comparisons so that a NaN size is refused as well.
    if (!(W >= kMinSize) || !(H >= kMinSize) || !std::isfinite(W) || !std::isfinite(H))
        return;
    int type = IntOf(opt, WindowShapeOpt::kTopType);
    if (type < kFlat || type > kArchLeft)
        return;
    // A slope outside a quarter turn gives no top that closes.
    double s = DblOf(&opt, WindowShapeOpt::kTopSlope);
    s = std::isfinite(s) ? std::fmin(std::fmax(s, 0.0), 1.5707963267948966) : 0.0;
    const double sn = std::sin(s), tn = std::tan(s);
    double t = 0, r = 0;
    // A straight top at a quarter turn has no apex (tan s about 1.6e16):
    // such a rise per run is no top at all.
    const bool straight = type == kTriangle || type == kTriangleRight || type == kTriangleLeft;
    // The sum is zero only for slope 0, where the top would have no height. Arches stay valid at a
    // quarter turn, since t then tends to W instead of growing without bound.
    if (sn + tn == 0 || (straight && !(tn <= kMaxTopRise)))
        type = kFlat;
    else {
        // t and r put an arch's corner where both tangent legs are equally long: from a run of W -
        // t and a rise of r, the sloped leg is r / sin s = t. For W = 2 and s = 60 degrees, t is
        // about 1.333 and r about 1.155; the sloped leg runs 0.667 and rises 1.155, again 1.333
        // long.
        t = tn * W / (sn + tn);
        r = t * sn;
    }
    const double cx = (LL.x + LR.x) / 2, ytop = UL.y;
    const int h = HeldCount(IntOf(opt, WindowShapeOpt::kHCount));
    const int v = HeldCount(IntOf(opt, WindowShapeOpt::kVCount));
    const double dx = W / v;

    // Grid positions; the last ones are the corners' own, not a sum.
    auto xAt = [&](int j) { return j == v ? LR.x : LL.x + j * dx; };
    auto row = [&](double y) {
        auto* c = new Chain;
        for (int j = 0; j < v; ++j)
            AddLine(*c, V3(xAt(j), y, 0), V3(xAt(j + 1), y, 0), kInner);
        rows.Add(c, h + 1);
    };
    // Heights use the same expression as the rows, and x comes from xAt for both, so crossings
    // agree to the last bit. PointsByPosition welds by exact position and would split corners that
    // differ by rounding.
    auto column = [&](double x, int segs, double dy) {
        auto* c = new Chain;
        auto yAt = [&](int i) { return i == segs ? ytop : LL.y + i * dy; };
        for (int j = 0; j < segs; ++j)
            AddLine(*c, V3(x, yAt(j), 0), V3(x, yAt(j + 1), 0), kInner);
        columns.Add(c, v + 1);
    };
    // A flat window has h rows of panes: h = 2 and v = 3 give 3 horizontal lines, 4 vertical ones
    // and 6 panes.
    if (type == kFlat) {
        const double dy = H / h;
        for (int i = 0; i <= h; ++i)
            row(i == h ? ytop : LL.y + i * dy);
        for (int i = 0; i <= v; ++i)
            column(xAt(i), h, dy);
    } else if (h == 1) {
        // The shaped top is the only pane, so there are no columns and the side lines below have
        // to span the full height.
        auto* c = new Chain;
        AddLine(*c, LL, LR, kInner);
        rows.Add(c, 1);
    } else {
        // The shaped top counts as one of the h rows, leaving h - 1 rows of rectangles below it.
        // Columns stop at ytop, so the top pane is undivided.
        const double dy = H / (h - 1);
        for (int i = 0; i < h; ++i)
            row(i == h - 1 ? ytop : LL.y + i * dy);
        for (int i = 0; i <= v; ++i)
            column(xAt(i), h - 1, dy);
    }

    V3 PL = UL, PR = UR;
    switch (type) {
        case kTriangle:
            AddLine(top, UL, V3(cx, ytop + W / 2 * tn, 0), kTop);
            AddLine(top, V3(cx, ytop + W / 2 * tn, 0), UR, kTop);
            break;
        case kArch:
            // A single arc has its corner W / 2 * tan s above the top line, which runs away as s
            // nears a quarter turn. Steeper arches are therefore two arcs meeting at a level crown
            // r / 2 up.
            if (s <= kOneArcSlope) {
                AddArc(top, UL, V3(cx, ytop + W / 2 * tn, 0), UR, kTop);
            } else {
                const V3 crown(cx, ytop + r / 2, 0);
                AddArc(top, UL, V3(cx - t / 2, ytop + r / 2, 0), crown, kTop);
                AddArc(top, crown, V3(cx + t / 2, ytop + r / 2, 0), UR, kTop);
            }
            break;
        case kTriangleRight:
            PR = V3(UR.x, ytop + W * tn, 0);
            AddLine(top, UL, PR, kTop);
            break;
        case kTriangleLeft:
            PL = V3(UL.x, ytop + W * tn, 0);
            AddLine(top, PL, UR, kTop);
            break;
        case kArchRight:
            PR = V3(UR.x, ytop + r, 0);
            AddArc(top, UL, V3(UR.x - t, ytop + r, 0), PR, kTop);
            break;
        case kArchLeft:
            PL = V3(UL.x, ytop + r, 0);
            AddArc(top, PL, V3(UL.x + t, ytop + r, 0), UR, kTop);
            break;
        default:
            break;
    }
    if (type != kFlat) {
        // Without columns the extensions are the whole sides, from the bottom line to the ends of
        // the top. Otherwise they only bridge the gap above a column, and a side whose top end
        // stays at its corner gets none, which avoids a line of zero length.
        if (h == 1) {
            leftExt.MoveObj(new LineSegment<double>(LL, PL, kLeft));
            rightExt.MoveObj(new LineSegment<double>(LR, PR, kRight));
        } else {
            if (!(PL == UL))
                leftExt.MoveObj(new LineSegment<double>(UL, PL, kLeft));
            if (!(PR == UR))
                rightExt.MoveObj(new LineSegment<double>(UR, PR, kRight));
        }
    }

    // Side ids.
    const int nr = rows.Count();
    // Under a shaped top the last row stays kInner, being a transom and not the boundary. Frame
    // walls are left out along kInner sides, so these ids decide where the inner frame is closed.
    for (int i = 0; i < nr; ++i)
        SetIds(*rows[i], i == 0 ? kBottom : kInner);
    if (type == kFlat && nr > 1)
        SetIds(*rows[nr - 1], kTop);
    const int nc = columns.Count();
    if (nc >= 2) {
        SetIds(*columns[0], kLeft);
        SetIds(*columns[nc - 1], kRight);
    }
}

// Reversing takes the segments from last to first and also turns each one, so the copy still runs
// end to end. It appends to out, which lets several calls build one loop; null segments are
// skipped.
void WindowShape::AddCopies(Chain& out, const Chain& src, bool reversed) {
    const int n = src.Count();
    for (int k = 0; k < n; ++k) {
        const Seg* s = src[reversed ? n - 1 - k : k];
        if (!s)
            continue;
        Seg* c = s->Clone();
        if (reversed)
            c->Reverse();
        out.Add(c, n);
    }
}

// The caller owns the returned chain.
WindowShape::Chain* WindowShape::NewCopy(const Chain& src, bool reversed) {
    auto* c = new Chain;
    AddCopies(*c, src, reversed);
    return c;
}

// An empty chain counts as not connected. A closed chain also has its last segment tested against
// its first.
bool WindowShape::IsConnected(const Chain& chain, bool closed) {
    const int n = chain.Count();
    if (n == 0)
        return false;
    for (int k = 0; k < n; ++k) {
        if (!closed && k == n - 1)
            break;
        const Seg* a = chain[k];
        const Seg* b = chain[(k + 1) % n];
        if (!a || !b || !Seg::IsLock(*a, *b, 1e-10))
            return false;
    }
    return true;
}

void WindowShape::AllocOutInLoops() {
    const int nr = rows.Count();
    if (nr == 0)
        return;
    const int nc = columns.Count();
    const bool shaped = top.Count() > 0;
    auto addExt = [](Chain& c, const SObject<LineSegment<double>>& e, bool reversed) {
        if (e.IsNull())
            return;
        Seg* s = e->Clone();
        if (reversed)
            s->Reverse();
        c.Add(s, 4);
    };

    // Anticlockwise: bottom, up the right side, back along the top, down the left side. Rows and
    // top are stored left to right and columns upwards, hence the reversed copies.
    auto* outer = new Chain;
    AddCopies(*outer, *rows[0], false);
    if (nc > 0)
        AddCopies(*outer, *columns[nc - 1], false);
    addExt(*outer, rightExt, false);
    if (shaped)
        AddCopies(*outer, top, true);
    else if (nr > 1)
        AddCopies(*outer, *rows[nr - 1], true);
    addExt(*outer, leftExt, true);
    if (nc > 0)
        AddCopies(*outer, *columns[0], true);
    Seg::ReduceLinesLeg(*outer, nullptr, true, kReduceAngle);
    // The outline must be added first: readers take loops[0] as the boundary and loops[i + 1] as
    // pane i. Rectangles follow from the bottom row up, left to right, and a shaped top pane comes
    // last.
    loops.Add(outer, nr * nc + 2);

    if (nc >= 2)
        for (int j = 0; j + 1 < nr; ++j)
            for (int k = 0; k + 1 < nc; ++k) {
                const Chain& r0 = *rows[j];
                const Chain& r1 = *rows[j + 1];
                const Chain& c0 = *columns[k];
                const Chain& c1 = *columns[k + 1];
                if (k >= r0.Count() || k >= r1.Count() || j >= c0.Count() || j >= c1.Count())
                    continue;
                // Also anticlockwise, from clones, since neighbouring panes share a grid segment
                // but run along it in opposite directions.
                auto* pane = new Chain;
                pane->Add(r0[k]->Clone(), 4);
                pane->Add(c1[j]->Clone(), 4);
                Seg* b = r1[k]->Clone();
                b->Reverse();
                pane->Add(b, 4);
                Seg* a = c0[j]->Clone();
                a->Reverse();
                pane->Add(a, 4);
                loops.Add(pane, 4);
            }

    if (shaped) {
        auto* pane = new Chain;
        // The base starts as the whole last row, so it can face several panes below;
        // SplitAtCorners later cuts it at their corners.
        AddCopies(*pane, *rows[nr - 1], false);
        addExt(*pane, rightExt, false);
        AddCopies(*pane, top, true);
        addExt(*pane, leftExt, true);
        Seg::ReduceLinesLeg(*pane, nullptr, true, kReduceAngle);
        loops.Add(pane, 4);
    }
}
