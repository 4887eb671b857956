// Reading and writing ".s2d" files: version 2 (sub-type, size in metres,
// curves with their sketch colours and weighted control points) and the
// labelled version 1 of one curve.

#include <cmath>

#include "library/Shape2D.h"

bool Shape2D::ReadBody(BFile& f, int version, long size) {
    ShapeReader r{f, size};
    auto read = std::make_unique<Curs>();
    Container<BaseSeg<double>> chain;
    int sub = 0;
    Vec3<double> d;
    if (version == 1) {
        int colour = -1;
        if (!ReadShapeHeadV1(f.file, d, colour))
            return false;
        if (!ReadShapeSegs(r, chain, true) || !AddShapeCurve(*read, chain, true, colour))
            return false;
    } else {
        int n = 0;
        // A curve takes at least its colour, its count and one segment.
        constexpr long kCurveBytes =
            2 * ShapeReader::kIntBytes + ShapeReader::kIntBytes + 2 * ShapeReader::kVec4Bytes;
        if (!r.Int(sub) || !f.ReadVEC3Duni(d) || !d.IsFinite() || !r.Int(n))
            return false;
        // Below 1: a shape without curves.
        if (n > 0 && (n > ShapeReader::kMaxCount || n > r.Left() / kCurveBytes))
            return false;
        for (int i = 0; i < n; ++i) {
            int colour = -1;
            if (!r.Int(colour) || !ReadShapeSegs(r, chain, false) ||
                !AddShapeCurve(*read, chain, true, colour))
                return false;
        }
    }
    Take(std::move(read), sub, Vec3<double>(d.x, d.y, version == 1 ? 0.0 : d.z));
    state = 1;
    return true;
}

bool Shape2D::SaveFile(const char* path) const {
    BFile f;
    if (!f.OpenReplacing(path))
        return false;
    bool ok = std::fprintf(f.file, "shape library 2D version %d\n", kVersion) > 0 && f.WriteINT(subType) &&
              f.WriteVEC3Duni(dim) && f.WriteINT(CurveCount());
    for (int i = 0; i < CurveCount() && ok; ++i) {
        const Cur* c = Curves().CurAt(i);
        ok = c && f.WriteINT(c->sketchCol) && WriteShapeSegs(f, *c);
    }
    return f.Commit(ok);
}
