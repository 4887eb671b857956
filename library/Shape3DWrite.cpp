// Writing ".s3d" files in version 4: the geometry as held (unit box), the
// size in metres, the surfaces the polygons use numbered afresh.

#include <algorithm>
#include <cstdio>

#include "library/Shape3D.h"

namespace {

// Writes the count, then the points, which is what the reading loops expect. An empty list is just
// a 0, and the first failed write stops the loop.
bool WritePoints(BFile& f, const VectorArray<Vec3<double>, double>& pts) {
    bool ok = f.WriteINT(pts.Count());
    for (int i = 0; i < pts.Count() && ok; ++i)
        ok = f.WriteVEC3D(pts[i]);
    return ok;
}

}  // namespace

// Writes the fields in the order ReadBody reads them for version 4, so a change here needs the
// same change there. The flag ok carries the first failure through all later steps, which then
// write nothing, and reaches Commit at the end.
bool Shape3D::SaveFile(const char* path) const {
    BFile f;
    if (!f.OpenReplacing(path))
        return false;
    // Faces of fewer than two corners (and empty slots) have no place in the
    // file: a reader refuses them.
    DynamicArray<int> faces;
    // faces maps a face's place in the file to its slot in polys.pols. If slot 1 of three is
    // empty, faces is {0, 2} and the file's face 1 is pols[2]. Surfaces and UV lists have to go
    // through the same map.
    for (int i = 0; i < polys.pols.Count(); ++i)
        if (polys.pols[i] && polys.pols[i]->Count() >= 2)
            faces.Add(i, polys.pols.Count());
    const int polCount = faces.Count();
    bool ok = std::fprintf(f.file, "shape library 3D version %d\n", kVersion) > 0 && f.WriteINT(subType) &&
              f.WriteINT(variant) && f.WriteVEC3Duni(dim) &&
              f.WriteVEC2D(patternRange.low, patternRange.high) && WritePoints(f, outline) &&
              f.WriteINT(polCount) && f.WriteINT(polys.pnts.Count());
    // All points are written, even those no face uses, so the corner indices need no renumbering.
    for (int i = 0; i < polys.pnts.Count() && ok; ++i)
        ok = f.WriteVEC3D(polys.pnts.Pos(i));
    for (int i = 0; i < polCount && ok; ++i) {
        const Pol* p = polys.pols[faces[i]];
        const int k = p->Count();
        ok = f.WriteINT(p->sketch) && f.WriteINT(k);
        for (int c = 0; c < k && ok; ++c)
            ok = f.WriteINT(p->corners[c]);
    }

    ok = ok && f.WriteINT(polys.shpInsts.Count());
    for (int i = 0; i < polys.shpInsts.Count() && ok; ++i) {
        const ShpInst* s = polys.shpInsts[i];
        static const ShpInst kNone;
        // The instance count is already written, so an empty slot cannot be skipped; a default
        // instance takes its place.
        const ShpInst& in = s ? *s : kNone;
        ok = f.WriteINT(in.kind) && f.WriteSTR(in.folder.GetString()) && f.WriteSTR(in.part.GetString()) &&
             f.WriteVEC3D(in.cs.O) && f.WriteVEC3D(in.cs.I) && f.WriteVEC3D(in.cs.J) &&
             f.WriteVEC3D(in.cs.K) && f.WriteVEC3D(in.size) && WritePoints(f, in.points);
    }

    // The surfaces used, in ascending order, numbered from 0.
    int top = -1;
    for (int i = 0; i < polCount; ++i)
        top = std::max(top, polys.pols[faces[i]]->mat);
    DynamicArray<int> number;
    // number turns a material index into a file index in three passes: all -1, then 0 for those in
    // use, then a running number. Faces with materials 5, 2 and 5 give number[2] = 0 and number[5]
    // = 1, and two surfaces are written. Without materials top stays -1 and the table is empty.
    number.ReAlloc(top + 1);
    for (int m = 0; m <= top; ++m)
        number[m] = -1;
    for (int i = 0; i < polCount; ++i)
        if (polys.pols[faces[i]]->mat >= 0)
            number[polys.pols[faces[i]]->mat] = 0;
    int used = 0;
    for (int m = 0; m <= top; ++m)
        if (number[m] == 0)
            number[m] = used++;
    ok = ok && f.WriteINT(used);
    for (int m = 0; m <= top && ok; ++m) {
        if (number[m] < 0)
            continue;
        // A face may name a material beyond the list. It still gets an entry, a grey "Default", so
        // that the count and the numbering hold.
        const BMaterial* mat = m < materials.Count() ? materials[m] : nullptr;
        ok = mat ? f.WriteSTR(mat->m_val.GetString()) && f.WriteVEC3D(mat->m_color)
                 : f.WriteSTR("Default") && f.WriteVEC3D(Vec3<double>(0.7, 0.7, 0.7));
    }
    for (int i = 0; i < polCount && ok; ++i) {
        const Pol* p = polys.pols[faces[i]];
        const bool has = p->mat >= 0;
        ok = f.WriteINT(has ? number[p->mat] : -1) && f.WriteINT(has ? p->fourth : -1);
    }

    // Maps without UVs or lists are left out.
    int maps = 0;
    // The count comes before the maps in the file, so they are counted first, with the same test
    // that the writing loop uses to skip.
    for (int m = 0; m < polys.uvMaps.Count(); ++m) {
        const Polys::Map* map = polys.uvMaps[m];
        if (map && map->uvs.Count() > 0 && map->pols.Count() > 0)
            ++maps;
    }
    ok = ok && f.WriteINT(maps);
    for (int m = 0; m < polys.uvMaps.Count() && ok; ++m) {
        const Polys::Map* map = polys.uvMaps[m];
        if (!map || map->uvs.Count() == 0 || map->pols.Count() == 0)
            continue;
        ok = f.WriteSTR(map->Name()) && f.WriteINT(map->uvs.Count());
        for (int k = 0; k < map->uvs.Count() && ok; ++k)
            ok = f.WriteVEC2D(map->uvs[k].x, map->uvs[k].y);
        for (int i = 0; i < polCount && ok; ++i) {
            const Pol* p = polys.pols[faces[i]];
            const DynamicArray<int>* list = map->List(faces[i]);
            // The reader takes one index per corner, so a missing or short list is filled up with
            // -1.
            for (int c = 0; c < p->Count() && ok; ++c)
                ok = f.WriteINT(list && c < list->Count() ? (*list)[c] : -1);
        }
    }

    for (int j = 0; j < 3 && ok; ++j) {
        ok = f.WriteINT(srcPivots[j].Count());
        for (int k = 0; k < srcPivots[j].Count() && ok; ++k)
            ok = f.WriteVEC2D(srcPivots[j][k].low, srcPivots[j][k].high);
    }
    ok = ok && WritePoints(f, refPoints);
    return f.Commit(ok);
}
