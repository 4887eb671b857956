// The mesh of one instance polygon: its placement and file read from the
// polygon, the shape read and placed, its polygons' edges kept and its
// triangles made.

#include <cmath>
#include <cstdio>

#include "foundation/SurfNorm.h"
#include "geometry/polys/ShpInst.h"
#include "host/nurbs/PolyTypeCommon.h"
#include "library/Shape3D.h"
#include "options/GlobalOpt.h"
#include "options/library/LibOpt.h"
#include "servers/library/InstanceType.h"

// Makes the mesh of an instance polygon in two steps. LoadInstance takes the placement from the
// points, keeping the first four as the mesh's reference, finds the file through the polygon's
// tags and loads the shape; LoadShape3D places it and collects edges and triangles. Fewer than
// four points, a missing folder, part or kind, an unreadable shape or one without faces give null.
// The caller owns the mesh returned.
LWMesh* InstancesContainer::LoadInstance(const HostPolyTypeAccess* access, st_GCorePolygon* pol) {
    const PolyTypePoints pts(access, pol);
    if (pts.Count() < 4 || !access->polTag)
        return nullptr;
    VectorArray<Vec3<double>, double> at;
    DynamicArray<int> corners;
    float ref[12];
    for (int i = 0; i < pts.Count(); ++i) {
        float p[3];
        if (!pts.Pos(i, p))
            return nullptr;
        if (i < 4)
            for (int k = 0; k < 3; ++k)
                ref[3 * i + k] = p[k];
        at.Add(Vec3<double>(p[0], p[1], p[2]), pts.Count());
        corners.Add(i, pts.Count());
    }
    const auto tag = [&](uint32_t id) { return access->polTag(access->data, pol, id); };
    const char* dir = tag(HOST_ID_SDIR);
    const char* part = tag(HOST_ID_PART);
    const char* slib = tag(HOST_ID_SLIB);
    int kind = 0;
    // Without a kind there is no folder to find the file in.
    if (!dir || !part || !slib || std::sscanf(slib, "%d", &kind) != 1)
        return nullptr;
    double angles[4] = {0, 0, 0, 0};
    const char* scor = tag(HOST_ID_SCOR);
    // All four numbers have to be read and finite; otherwise the instance is made without corner
    // angles and still loaded.
    const bool hasAngles =
        scor && std::sscanf(scor, "%lf %lf %lf %lf", &angles[0], &angles[1], &angles[2], &angles[3]) == 4 &&
        std::isfinite(angles[0]) && std::isfinite(angles[1]) && std::isfinite(angles[2]) &&
        std::isfinite(angles[3]);
    const ShpInst inst(at, RunSpan<const int>(corners.Data(), corners.Count()), -1,
                       hasAngles ? angles : nullptr, LibKindInRange(kind), dir, part);
    Shape3D shape(nullptr, inst.kind);
    if (!shape.LoadInstanceFile(GlobalPresetPath(), inst))
        return nullptr;
    LWMesh* mesh = LoadShape3D(inst, shape);
    if (mesh) {
        for (int k = 0; k < 12; ++k)
            mesh->reference[k] = ref[k];
        mesh->partName.SetString(part);
    }
    return mesh;
}

LWMesh* InstancesContainer::LoadShape3D(const ShpInst& inst, Shape3D& shape) {
    Polys model(*shape.polys.elements);
    shape._TransfShpInstPolysOut(model, inst, 2);
    // Nested instances stay records here: they are not drawn.
    model.shpInsts.Reset();
    const int faces = model.pols.Count();
    if (faces == 0)
        return nullptr;
    auto* mesh = new LWMesh;
    // Edges are taken before the faces are split, so the diagonals between triangles do not show
    // up among them: a quad gives 4 edges here and 2 triangles below.
    for (int f = 0; f < faces; ++f) {
        const Pol* p = model.pols[f];
        const int n = p ? p->Count() : 0;
        // A two-point polygon gives its segment in both directions; a single point gives none.
        for (int k = 0; k < n && n >= 2; ++k) {
            const Vec3<double>& a = model.pnts.Pos(p->corners[k]);
            const Vec3<double>& b = model.pnts.Pos(p->corners[(k + 1) % n]);
            mesh->edgeStarts.Add(Vec3<float>(float(a.x), float(a.y), float(a.z)), 4 * faces);
            mesh->edgeEnds.Add(Vec3<float>(float(b.x), float(b.y), float(b.z)), 4 * faces);
        }
    }
    model.polTopo.AllocPntPolI();
    // faces is the count before splitting, so triangles appended on the way are not visited here;
    // the loop below uses the live count to reach them.
    for (int f = 0; f < faces; ++f)
        if (model.pols[f] && model.pols[f]->Count() > 3)
            model.TriplePolygonUV(f);
    for (int f = 0; f < model.pols.Count(); ++f) {
        const Pol* p = model.pols[f];
        // Two-point polygons have given their edges above and make no triangle.
        if (!p || p->Count() != 3)
            continue;
        const Vec3<double> c[3] = {model.pnts.Pos(p->corners[0]), model.pnts.Pos(p->corners[1]),
                                   model.pnts.Pos(p->corners[2])};
        Vec3<double> n;
        CalcSurfNormFnc(n, c[0], c[1], c[2], 0.001);
        ++mesh->triCount;
        for (const Vec3<double>& q : c) {
            // Points are not shared between triangles, so each triangle can carry its own flat
            // normal: the second one has indices 3, 4, 5 and floats 9 to 17 of positions.
            mesh->indices.Add(mesh->pntCount++, 3 * faces);
            for (const double v : {q.x, q.y, q.z})
                mesh->positions.Add(float(v), 9 * faces);
            for (const double v : {n.x, n.y, n.z})
                mesh->normals.Add(float(v), 9 * faces);
        }
    }
    // A shape of edges alone is still a mesh; it is dropped only when it has neither edges nor
    // triangles.
    if (mesh->triCount == 0 && mesh->edgeStarts.Count() == 0) {
        delete mesh;
        return nullptr;
    }
    return mesh;
}
