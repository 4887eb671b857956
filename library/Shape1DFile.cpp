// Reading and writing ".s1d" files: version 2 (sub-type, size in metres,
// the curve's colour and its weighted control points) and the labelled
// version 1.

#include <cmath>

#include "library/Shape1D.h"

bool Shape1D::ReadBody(BFile& f, int version, long size) {
    ShapeReader r{f, size};
    auto read = std::make_unique<Curs>();
    Container<BaseSeg<double>> chain;
    int sub = kAligned, colour = -1;
    Vec3<double> d;
    if (version == 1) {
        if (!ReadShapeHeadV1(f.file, d, colour))
            return false;
        if (!ReadShapeSegs(r, chain, true))
            return false;
    } else {
        int unused = 0;
        // The colour line is read and not applied.
        if (!r.Int(sub) || !f.ReadVEC3Duni(d) || !d.IsFinite() || !r.Int(unused) ||
            !ReadShapeSegs(r, chain, false))
            return false;
    }
    if (!AddShapeCurve(*read, chain, false, colour))
        return false;
    Take(std::move(read), sub, d);
    state = 1;
    return true;
}

bool Shape1D::SaveFile(const char* path) const {
    // One curve or none written: an existing file stays.
    const Cur* c = CurveCount() == 1 ? Curves().CurAt(0) : nullptr;
    if (!c)
        return false;
    BFile f;
    if (!f.OpenReplacing(path))
        return false;
    const bool ok = std::fprintf(f.file, "shape library 1D version %d\n", kVersion) > 0 &&
                    f.WriteINT(subType) && f.WriteVEC3Duni(dim) && f.WriteINT(c->sketchCol) &&
                    WriteShapeSegs(f, *c);
    return f.Commit(ok);
}
