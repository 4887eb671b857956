// Reading ".s3d" files, versions 2 to 4. Every count is checked against the
// bytes left in the file (each item takes at least a few characters) before
// anything is allocated, and every index against its table.

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <cstring>

#include "library/Shape3D.h"
#include "library/ShapeText.h"

namespace {

constexpr long kIntBytes = ShapeReader::kIntBytes;
constexpr long kVecBytes = ShapeReader::kVecBytes;
constexpr long kPairBytes = ShapeReader::kPairBytes;
constexpr long kTextBytes = ShapeReader::kTextBytes;
using Reader = ShapeReader;

// A face of k corners, each an index into the pntCount points read.
bool ReadFace(Reader& r, Polys& polys, DynamicArray<int>& idx, int sketch, int k, int pntCount, int reserve) {
    // idx is a scratch list that the callers reuse for each face, so the corners of the previous
    // face are dropped first.
    idx.ReAlloc(0);
    for (int c = 0; c < k; ++c) {
        int v = 0;
        // With 8 points read, indices 0 to 7 pass and 8 refuses the whole file, so later code can
        // look up a corner's point without testing it again.
        if (!r.Int(v) || v < 0 || v >= pntCount)
            return false;
        idx.Add(v, k);
    }
    if (!polys.AddPol(idx, reserve))
        return false;
    // AddPol puts the new face at the end of the list. One face of the file gives one entry, so
    // face i of the file is polys.pols[i], which the surface and UV loops of the callers rely on.
    polys.pols.Last()->sketch = sketch;
    return true;
}

// The version-2 outline: a flag, an unused number, the segments with their
// weighted points; the first point of each segment is kept.
bool ReadSegmentOutline(Reader& r, VectorArray<Vec3<double>, double>& outline) {
    int flag = 0, unused = 0, segs = 0;
    if (!r.Int(flag))
        return false;
    // A zero flag means there is no outline: nothing more of it is stored, and the next number
    // already belongs to the faces.
    if (flag == 0)
        return true;
    if (!r.Int(unused) || !r.Count(segs, kIntBytes))
        return false;
    for (int s = 0; s < segs; ++s) {
        int m = 0;
        if (!r.Count(m, 8))
            return false;
        for (int k = 0; k < m; ++k) {
            double x = 0, y = 0, z = 0, w = 0;
            if (std::fscanf(r.f.file, "%lf %lf %lf %lf", &x, &y, &z, &w) != 4)
                return false;
            // The other points of a segment are still parsed, though not kept, because the stream
            // has to end up at the next segment's count.
            if (k == 0)
                outline.Add(Vec3<double>(x, y, z), segs + 1);
        }
    }
    // Repeating the first point closes the ring: four segments give four kept points and a fifth
    // equal to the first. One or two points enclose nothing and stay as they are.
    if (outline.Count() >= 3)
        outline.Add(outline[0], 1);
    return true;
}

}  // namespace

bool Shape3D::LoadFile(const char* root, const char* folder, const char* file) {
    DynamicString<char> path;
    SetIdentity(path, root, folder, file);
    return LoadPath(path.GetString());
}

bool Shape3D::LoadPath(const char* path) {
    BFile f;
    long size = 0;
    int version = 0;
    // The order of the tests matters: the header is read from the file just opened, and version
    // has a meaning only once the header was accepted.
    if (!OpenShapeFile(f, path, size) || !ReadShapeHeader(f.file, "3D", version) || version < 1 ||
        version > kVersion)
        return false;
    // Read into a new shape of the same kind over the same element set: a
    // file refused anywhere leaves this one exactly as it was.
    bool ok = false;
    // A count may fit the file and still ask for more memory than there is, so running out of
    // memory is reported as a failed load like any other refusal.
    try {
        Shape3D read(elements, id.kind);
        ok = version == 1 ? read.ReadBodyV1(f, size) : read.ReadBody(f, version, size);
        if (ok)
            TakeRead(read);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    return ok;
}

// Replaces this shape's contents with those of a completely read shape. The old contents go first,
// so nothing of them mixes with the new. Materials and instances are moved out of read, which is
// therefore fit only to be discarded afterwards.
void Shape3D::TakeRead(Shape3D& read) {
    Reset();
    subType = read.subType;
    variant = read.variant;
    dim = read.dim;
    MoveContToCont(materials, read.materials);
    outline = read.outline;
    refPoints = read.refPoints;
    patternRange = read.patternRange;
    for (int j = 0; j < 3; ++j)
        srcPivots[j] = read.srcPivots[j];
    // The faces move onto this shape's table; the instances name no point.
    polys.Copy(read.polys, false);
    MoveContToCont(polys.shpInsts, read.polys.shpInsts);
    // The refresh needs the points, faces and dim in place, so it follows all the transfers, and
    // the shape is marked valid only after it.
    RefreshGeometry();
    valid = true;
    state = 1;
}

namespace {

// One labelled line of the version-1 layout: the label's words, then an
// integer.
bool LabelInt(FILE* f, const char* label, int& v) {
    // The label becomes part of a scanf format: "pol count" gives " pol count %d". Blanks in it
    // match any run of white space, line ends included, and a label must not contain a percent
    // sign.
    char fmt[64];
    std::snprintf(fmt, sizeof fmt, " %s %%d", label);
    return std::fscanf(f, fmt, &v) == 1;
}

}  // namespace

bool Shape3D::ReadBodyV1(BFile& f, long size) {
    Reader r{f, size};
    FILE* in = f.file;
    Vec3<double> d;
    if (std::fscanf(in, " origin dim %lf %lf %lf", &d.x, &d.y, &d.z) != 3 || !std::isfinite(d.x) ||
        !std::isfinite(d.y) || !std::isfinite(d.z))
        return false;
    // The file holds metres, so the size is converted before it is stored. Without a system object
    // the numbers are kept as read.
    if (!g_os_sys.IsNull())
        g_os_sys->MetersToPlatf(d);
    dim = d;
    int unused = 0, segs = 0;
    // Dividing the bytes left bounds the loop before it starts: with 80 bytes left, at most 10
    // segments are accepted.
    if (!LabelInt(in, "sketch color", unused) || !LabelInt(in, "segcount", segs) || segs < 0 ||
        segs > r.Left() / 8)
        return false;
    for (int s = 0; s < segs; ++s) {
        int m = 0;
        // A segment has at most 1,024 points.
        if (!LabelInt(in, "segpntcount", m) || m < 0 || m > 1024 || m > r.Left() / 8)
            return false;
        for (int k = 0; k < m; ++k) {
            // The weight comes first in this layout, whereas ReadSegmentOutline finds it last.
            double w = 0, x = 0, y = 0, z = 0;
            if (std::fscanf(in, "%lf %lf %lf %lf", &w, &x, &y, &z) != 4)
                return false;
            if (k == 0)
                outline.Add(Vec3<double>(x, y, z), segs + 1);
        }
    }
    if (segs != 0 && outline.Count() > 0)
        outline.Add(outline[0], 1);
    int polCount = 0, pntCount = 0;
    // Both counts stand before the points, so both are bounded here: 600 bytes left allow at most
    // 30 faces and 100 points.
    if (!LabelInt(in, "pol count", polCount) || !LabelInt(in, "pnt count", pntCount) || polCount < 0 ||
        pntCount < 0 || polCount > r.Left() / 20 || pntCount > r.Left() / 6)
        return false;
    for (int i = 0; i < pntCount; ++i) {
        Vec3<double> p;
        if (!r.Vec(p))
            return false;
        // Version 1 points have their z negated on the way in, so (0.2, 0.5, 1) is held as (0.2,
        // 0.5, -1). ReadBody stores points as they come.
        polys.pnts.AddPoint(Vec3<double>(p.x, p.y, -p.z), pntCount);
    }
    DynamicArray<int> idx;
    for (int i = 0; i < polCount; ++i) {
        int sketch = 0, k = 0;
        if (!LabelInt(in, "sketch color", sketch) || !LabelInt(in, "polpnt count", k) || k < 2 ||
            k > r.Left() / kIntBytes)
            return false;
        if (!ReadFace(r, polys, idx, sketch, k, pntCount, polCount))
            return false;
    }
    int surfCount = 0;
    if (!LabelInt(in, "surf count", surfCount) || surfCount < 0 ||
        surfCount > r.Left() / (kTextBytes + kVecBytes))
        return false;
    for (int i = 0; i < surfCount; ++i) {
        int n = 0;
        // A name is stored as its length and then that many raw bytes, so it may contain blanks.
        // The length is checked before the string is allocated.
        if (!r.Int(n) || n < 0 || n > BFile::kMaxSTR || n > r.Left())
            return false;
        std::string name(size_t(n), '\0');
        if (n > 0 && std::fread(name.data(), 1, size_t(n), in) != size_t(n))
            return false;
        Vec3<double> rgb;
        // SetString gets a C string, which a zero byte inside the name would cut short, so such a
        // name is refused.
        if (name.find('\0') != std::string::npos || !r.Vec(rgb))
            return false;
        BMaterial* m = new BMaterial;
        m->m_val.SetString(name.c_str());
        m->m_color = rgb;
        materials.Add(m, surfCount);
    }
    // The surface numbers of the faces follow only when there are surfaces; with none, nothing is
    // read here. With 3 surfaces, 0 to 2 are kept and any other number becomes -1, no surface.
    for (int i = 0; surfCount > 0 && i < polCount; ++i) {
        int s = -1;
        if (!r.Int(s))
            return false;
        polys.pols[i]->mat = s >= 0 && s < surfCount ? s : -1;
    }
    // This layout stores neither value, so both get fixed ones; -1 matches no variant that
    // ThumbLabel knows.
    subType = kSubOpen;
    variant = -1;
    return true;
}

bool Shape3D::ReadBody(BFile& f, int version, long size) {
    Reader r{f, size};
    if (!r.Int(subType))
        return false;
    // Kind 7 has a variant in version 2 already, the other kinds from version 3 on. The reference
    // points at the end of the body depend on the same condition, so the two tests have to change
    // together.
    if (version >= 3 || id.kind == 7) {
        if (!r.Int(variant))
            return false;
    } else {
        variant = -1;
    }
    if (!f.ReadVEC3Duni(dim) || !std::isfinite(dim.x) || !std::isfinite(dim.y) || !std::isfinite(dim.z))
        return false;
    if (version >= 3) {
        double a = 0, b = 0;
        if (!f.ReadVEC2D(a, b))
            return false;
        // The ends may come in either order: 0.8 and 0.2 are held as low 0.2 and high 0.8.
        patternRange = a <= b ? Range<double>(a, b) : Range<double>(b, a);
        int n = 0;
        if (!r.Count(n, kVecBytes))
            return false;
        outline.ReAllocMem(n);
        for (int i = 0; i < n; ++i) {
            Vec3<double> p;
            if (!r.Vec(p))
                return false;
            outline.Add(p, n);
        }
    } else if (!ReadSegmentOutline(r, outline)) {
        return false;
    }

    int polCount = 0, pntCount = 0;
    // The point count is needed before any face is read, since ReadFace checks each corner against
    // it. The points themselves also come before the faces.
    if (!r.Count(polCount, 3 * kIntBytes) || !r.Count(pntCount, kVecBytes))
        return false;
    for (int i = 0; i < pntCount; ++i) {
        Vec3<double> p;
        if (!r.Vec(p))
            return false;
        polys.pnts.AddPoint(p, pntCount);
    }
    DynamicArray<int> idx;
    for (int i = 0; i < polCount; ++i) {
        int sketch = 0, k = 0;
        // A face of fewer than two corners has no place in the face list.
        if (!r.Int(sketch) || !r.Count(k, kIntBytes) || k < 2)
            return false;
        if (!ReadFace(r, polys, idx, sketch, k, pntCount, polCount))
            return false;
    }

    if (version >= 3) {
        int n = 0;
        if (!r.Count(n, 6 * kIntBytes + 2 * kTextBytes + 5 * kVecBytes))
            return false;
        for (int i = 0; i < n; ++i) {
            int kind = 0, extra = 0;
            DynamicString<char> dir, name;
            CSys<double> cs;
            Vec3<double> scale;
            // The fields have to be read in the order SaveFile writes them: kind, folder, part,
            // origin, three axes, size, then the count of the points that follow.
            if (!r.Int(kind) || !r.Text(dir, 259) || !r.Text(name, 255) || !r.Vec(cs.O) || !r.Vec(cs.I) ||
                !r.Vec(cs.J) || !r.Vec(cs.K) || !r.Vec(scale) || !r.Count(extra, kVecBytes))
                return false;
            VectorArray<Vec3<double>, double> pts;
            for (int k = 0; k < extra; ++k) {
                Vec3<double> p;
                if (!r.Vec(p))
                    return false;
                pts.Add(p, extra);
            }
            // The kind is whatever integer the file held, so it passes through LibKindInRange
            // before an instance is made from it.
            polys.shpInsts.Add(new ShpInst(cs, scale, &pts, nullptr, LibKindInRange(kind), dir.GetString(),
                                           name.GetString()),
                               n);
        }
    }

    int surfCount = 0;
    if (!r.Count(surfCount, kTextBytes + kVecBytes))
        return false;
    for (int i = 0; i < surfCount; ++i) {
        DynamicString<char> name;
        Vec3<double> rgb;
        if (!r.Text(name, BFile::kMaxSTR) || !r.Vec(rgb))
            return false;
        BMaterial* m = new BMaterial;
        m->m_val.SetString(name);
        m->m_color = rgb;
        materials.Add(m, surfCount);
    }
    for (int i = 0; i < polCount; ++i) {
        int s = -1, part = -1;
        // The second number exists from version 4 on. For older files it must not be read, or
        // every later value would shift by one; part then stays -1.
        if (!r.Int(s) || (version >= 4 && !r.Int(part)))
            return false;
        Pol* p = polys.pols[i];
        // A surface outside the list counts as none.
        p->mat = s >= 0 && s < surfCount ? s : -1;
        // The part number is kept only beside a valid surface, which is also how SaveFile writes
        // it.
        p->fourth = p->mat >= 0 ? part : -1;
    }

    int mapCount = 0;
    if (!r.Count(mapCount, kTextBytes + kIntBytes))
        return false;
    for (int m = 0; m < mapCount; ++m) {
        DynamicString<char> name;
        int uvCount = 0;
        if (!r.Text(name, BFile::kMaxSTR) || !r.Count(uvCount, kPairBytes))
            return false;
        const int mi = polys.uvMaps.AddEmptyMap(name.GetString(), polCount);
        Polys::Map* map = polys.uvMaps[mi];
        map->uvs.ReAllocMem(uvCount);
        for (int k = 0; k < uvCount; ++k) {
            double u = 0, v = 0;
            if (!f.ReadVEC2D(u, v))
                return false;
            map->uvs.Add(Vec2<double>(u, v), uvCount);
        }
        for (int i = 0; i < polCount; ++i) {
            DynamicArray<int>* list = map->List(i);
            // The file gives no count for a face's UV indices: there is one per corner, three for
            // a triangle. The faces must therefore be complete before the maps are read.
            const int corners = polys.pols[i]->Count();
            if (!list)
                return false;
            list->ReAlloc(0);
            for (int c = 0; c < corners; ++c) {
                int v = 0;
                // -1 is a corner without a UV.
                if (!r.Int(v) || v < -1 || v >= uvCount)
                    return false;
                list->Add(v, corners);
            }
        }
    }

    // The three interval lists follow one another in axis order, each with its own count, and an
    // empty one is a plain 0.
    for (auto& axis : srcPivots) {
        int n = 0;
        if (!r.Count(n, kPairBytes))
            return false;
        for (int k = 0; k < n; ++k) {
            double a = 0, b = 0;
            if (!f.ReadVEC2D(a, b))
                return false;
            axis.Add(Range<double>(a, b), n);
        }
    }
    if (version >= 3 || id.kind == 7) {
        int n = 0;
        if (!r.Count(n, kVecBytes))
            return false;
        for (int k = 0; k < n; ++k) {
            Vec3<double> p;
            if (!r.Vec(p))
                return false;
            refPoints.Add(p, n);
        }
    }
    return true;
}
