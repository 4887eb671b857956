// Planar polygons sewn into a solid, as the benchmarks hand a mesh to
// OpenCASCADE. Only for benchmarks built with OpenCASCADE.
#pragma once

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pnt.hxx>

#include <vector>

#include "foundation/Vec.h"
#include "geometry/polys/Polys.h"

// Each face by its corners in order, sewn along the edges they share.
inline TopoDS_Shape OcctSewnFaces(const std::vector<std::vector<Vec3<double>>>& faces) {
    BRepBuilderAPI_Sewing sew(1e-7);
    for (const std::vector<Vec3<double>>& f : faces) {
        BRepBuilderAPI_MakePolygon poly;
        for (const Vec3<double>& p : f)
            poly.Add(gp_Pnt(p.x, p.y, p.z));
        poly.Close();
        sew.Add(BRepBuilderAPI_MakeFace(poly.Wire(), true).Face());
    }
    sew.Perform();
    return sew.SewedShape();
}

// The sewn shells made one solid, or the sewn shape as it is when no solid
// comes of them.
inline TopoDS_Shape OcctSewnSolid(const std::vector<std::vector<Vec3<double>>>& faces) {
    const TopoDS_Shape sewn = OcctSewnFaces(faces);
    BRepBuilderAPI_MakeSolid solid;
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next())
        solid.Add(TopoDS::Shell(ex.Current()));
    if (solid.IsDone())
        return solid.Solid();
    return sewn;
}

// The faces of a polygon set sewn into a solid.
inline TopoDS_Shape OcctSewnPolys(const Polys& s) {
    std::vector<std::vector<Vec3<double>>> faces(size_t(s.pols.Count()));
    for (int f = 0; f < s.pols.Count(); ++f)
        for (int k = 0; s.pols[f] && k < s.pols[f]->Count(); ++k)
            faces[size_t(f)].push_back(s.pols[f]->CornerPos(k));
    return OcctSewnSolid(faces);
}
