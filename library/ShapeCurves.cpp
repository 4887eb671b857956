/*
 * Reads, writes and displays shapes made of curves. ReadShapeSegs turns text into a chain of NURBS
 * segments, AddShapeCurve moves such a chain into a set of curves, and WriteShapeSegs writes a
 * curve's control points back as text. CurveShape opens and checks a file before its body is read,
 * and Take puts a finished set into the shape and marks it valid. Other helpers pick a curve from
 * a scene object, fit a thumbnail canvas to a shape's proportions and draw a box outline.
 */
#include "library/ShapeCurves.h"

#include <cmath>
#include <new>

#include "geometry/curve/segments/NurbsSegment.h"
#include "library/BThumbDraw.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

// curves starts as an empty set, not as null, so it can be used before anything is loaded.
CurveShape::CurveShape(Elements* elements, int kind)
    : Shape(elements, kind), curves(std::make_unique<Curs>()) {
    dim = Vec3<double>(1.0, 1.0, 0.0);
}

CurveShape::~CurveShape() = default;

bool CurveShape::LoadFile(const char* root, const char* folder, const char* file) {
    DynamicString<char> path;
    SetIdentity(path, root, folder, file);
    return LoadPath(path.GetString());
}

bool CurveShape::LoadPath(const char* path) {
    BFile f;
    long size = 0;
    int version = 0;
    if (!OpenShapeFile(f, path, size) || !ReadShapeHeader(f.file, HeaderDims(), version) || version < 1 ||
        version > 2)
        return false;
    try {
        return ReadBody(f, version, size);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Takes ownership of read; the set held before is freed by the assignment. The caller must pass a
// complete set, since the shape counts as valid from here on.
void CurveShape::Take(std::unique_ptr<Curs> read, int sub, const Vec3<double>& size) {
    curves = std::move(read);
    subType = sub;
    dim = size;
    valid = true;
}

// Returns null for a null object, one without geometry or one without curves, after a message if a
// system object is there. The set returned still belongs to the object.
const Curs* CurveShape::SceneCurves(const GObj* obj) {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g || g->curs.CurCount() == 0) {
        if (SysIO* sys = SysM())
            sys->MessageError("No curve in scene!", "");
        return nullptr;
    }
    return &g->curs;
}

const Cur* CurveShape::CountedCurve(const Curs& curs, const int* counter) {
    const int n = curs.CurCount();
    if (n == 0)
        return nullptr;
    const int c = counter ? *counter : 0;
    // The counter wraps in both directions. With 3 curves, 4 gives 4 % 3 = 1, and -1 gives (-1 +
    // 3) % 3 = 2. The early return for an empty set keeps the remainder from dividing by zero.
    return curs.CurAt(((c % n) + n) % n);
}

namespace {

bool LabelledInt(FILE* f, const char* label, int& v) {
    char fmt[48];
    std::snprintf(fmt, sizeof fmt, " %s %%d", label);
    return std::fscanf(f, fmt, &v) == 1;
}

// A count of items of at least per bytes, within max.
bool CountOf(ShapeReader& r, int& n, long per, int max, bool labelled, const char* label) {
    int v = 0;
    if (labelled ? !LabelledInt(r.f.file, label, v) : !r.f.ReadINT(v))
        return false;
    // Dividing the bytes left, instead of multiplying v by per, cannot overflow however large v
    // is. n is set only when the count is accepted.
    if (v < 0 || v > max || v > r.Left() / per)
        return false;
    n = v;
    return true;
}

}  // namespace

// Appends the segments read to chain, in the labelled layout or the plain one. After a failure
// chain still holds the segments made so far, so the caller must not use it as a result.
bool ReadShapeSegs(ShapeReader& r, Container<BaseSeg<double>>& chain, bool labelled) {
    // A segment takes at least its count line and two points.
    constexpr long kSegBytes = ShapeReader::kIntBytes + 2 * ShapeReader::kVec4Bytes;
    int segs = 0;
    if (!CountOf(r, segs, kSegBytes, kMaxShapeCurveSegs, labelled, "segcount"))
        return false;
    DynamicArray<Vec3<double>> pts;
    DynamicArray<double> w;
    for (int s = 0; s < segs; ++s) {
        int m = 0;
        if (!CountOf(r, m, ShapeReader::kVec4Bytes, kMaxShapeSegPoints, labelled, "segpntcount") || m < 2)
            return false;
        pts.ReAlloc(0);
        w.ReAlloc(0);
        for (int k = 0; k < m; ++k) {
            double a[4];
            if (std::fscanf(r.f.file, "%lf %lf %lf %lf", &a[0], &a[1], &a[2], &a[3]) != 4)
                return false;
            // The labelled layout puts the weight first, the plain one last: "1 0.5 0 0" is the
            // point (0.5, 0, 0) of weight 1 when labelled.
            const Vec3<double> p = labelled ? Vec3<double>(a[1], a[2], a[3]) : Vec3<double>(a[0], a[1], a[2]);
            const double weight = labelled ? a[0] : a[3];
            // The weighted point must be finite too.
            if (!std::isfinite(weight) || !p.IsFinite() || !(p * (weight > 0 ? weight : 1.0)).IsFinite())
                return false;
            pts.Add(p, m);
            w.Add(weight, m);
        }
        auto* seg = new NurbsSegment<double>;
        // The segment joins the chain before it is filled, so the chain already holds it if
        // AllocSeg fails.
        chain.Add(seg, segs);
        if (!seg->AllocSeg(pts, &w, 3, false))
            return false;
    }
    return true;
}

// Only x and y of the size are in the file. dim and colour are assigned after every check, so a
// refused head leaves both as they were.
bool ReadShapeHeadV1(FILE* f, Vec3<double>& dim, int& colour) {
    Vec3<double> d;
    int c = -1;
    if (std::fscanf(f, " origin dim %lf %lf", &d.x, &d.y) != 2 || !std::isfinite(d.x) ||
        !std::isfinite(d.y) || std::fscanf(f, " sketch color %d", &c) != 1)
        return false;
    if (!g_os_sys.IsNull())
        g_os_sys->MetersToPlatf(d);
    dim = d;
    colour = c;
    return true;
}

// Moves the segments of chain into a new curve of curs and leaves chain empty. An empty chain is
// refused before a curve is added, so no curve without segments is left behind.
bool AddShapeCurve(Curs& curs, Container<BaseSeg<double>>& chain, bool closed, int colour) {
    if (chain.Count() == 0)
        return false;
    BaseSeg<double>::RefreshNoPntCur(*curs.PntStore, chain, closed);
    Cur* c = curs.AddEmptyCurM(4);
    c->sketchCol = colour;
    for (int j = 0; j < chain.Count(); ++j) {
        BaseSeg<double>* s = chain.items[j];
        // The slot is cleared before the curve takes the segment, so that the Reset below cannot
        // free what the curve now owns.
        chain.items[j] = nullptr;
        s->RefreshBox();
        c->MoveSegBB(s, chain.Count());
    }
    chain.Reset();
    if (closed)
        c->closed = 1;
    c->RefreshClosed();
    c->RefreshBoxFit_leg();
    return true;
}

// Writes the plain layout that ReadShapeSegs reads when not labelled: per segment a point count,
// then x, y, z and the weight on a line each.
bool WriteShapeSegs(BFile& f, const Cur& cur) {
    bool ok = f.WriteINT(cur.SegCount());
    for (int s = 0; s < cur.SegCount() && ok; ++s) {
        const BaseSeg<double>* seg = cur.SegAt(s);
        const int m = seg ? seg->Count() : 0;
        ok = f.WriteINT(m);
        for (int i = 0; i < m && ok; ++i) {
            Vec3<double> p;
            Vec4<double> pw;
            seg->CalcCp(p, i);
            seg->CalcPw(pw, i);
            ok = std::fprintf(f.file, "%lf %lf %lf %lf\n", p.x, p.y, p.z, pw.w) > 0;
        }
    }
    return ok;
}

void BeginShapeThumb(BThumbDraw& canvas, const Vec3<double>& dim, const char* label) {
    canvas.scale = Vec2<double>(1, 1);
    canvas.offset = Vec2<double>(0, 0);
    if (label)
        canvas.DRAW_TEXT(label, Vec2<double>(0, 1), BThumbDraw::kColLabel);
    const double X = dim.x, Y = dim.y;
    // The shorter side is shrunk and centred: a size of 4 by 2 gives scale.y = 0.5 and offset.y =
    // 0.25. When both sides are 0 neither branch runs, which avoids a division by zero.
    if (X > Y) {
        canvas.scale.y = Y / X;
        canvas.offset.y = (1 - Y / X) * 0.5;
    } else if (Y > 0) {
        canvas.scale.x = X / Y;
        canvas.offset.x = (1 - X / Y) * 0.5;
    }
}

void DrawShapeBox(Vpt<double>& vpt, const Box3<double>& box) {
    if (!box.set)
        return;
    const CSys<double>& cs = vpt.RCSysC();
    Vec3<double> corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = Vec3<double>((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                                  (k & 4) ? box.max.z : box.min.z);
    Box3<double> local;
    for (const Vec3<double>& c : corners) {
        Vec3<double> l;
        cs.CalcPntWorldToIjk(l, c);
        // All eight corners are needed, because in turned axes the min and max corners alone need
        // not bound the box.
        local += l;
    }
    VectorArray<Vec3<double>, double> ring;
    cs.OutlineBOXbottom(ring, local);
    // The loop reads ring[0] to ring[4], so the ring needs five points for its four sides.
    for (int k = 0; k < 4; ++k)
        vpt.DRAW_LINE(ring[k], ring[k + 1], e_Col(BThumbDraw::kColGeom));
}
