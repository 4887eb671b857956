// A sample frame along an edge or rail: where the rounds and offsets place
// their cross sections.
#pragma once

#include "foundation/Box.h"
#include "foundation/Vec.h"

template <class T>
struct EdgSpot {
    double t = 0;  // edge or rail parameter
    Vec3<T> pnt;   // position
    Vec3<T> i;     // unit tangent
    Vec3<T> j;     // side direction, perpendicular to the tangent
    Vec3<T> k;     // reference direction (the face normal)
    // A cross tangent that replaces j at a rail's first and last spot.
    bool hasTan = false;
    Vec3<T> tan;
    // Set at a rail end whose neighbouring edge is rounded too.
    bool projected = false;
    double proj = 0;

    EdgSpot* Clone() const { return new EdgSpot(*this); }

    // The two senses of j: BaseSeg::CalcEdgSpots gives i x ref, the side an
    // offset segment moves to; a rail wants j = k x i, into its polygon when
    // k is the normal the polygon runs anticlockwise round. Rails call this
    // on the segment's spots; zero when i and k are parallel.
    void TurnSideIntoPolygon() {
        j = k.Cross(i);
        j.Normalize();
    }

    // The middle control points of the cross section between s1 and s2: a
    // where s1's ray (along j, or along its cross tangent when it has one and
    // is not projected) meets s2's tangent plane, b where s2's ray meets
    // s1's. A projected spot makes one point serve for both, so two rounds
    // meeting at a vertex get one end section.
    static void CalcProjPoints(Vec3<T>& a, Vec3<T>& b, const EdgSpot& s1, const EdgSpot& s2) {
        const BRay3<T> r1(s1.pnt, s1.hasTan && !s1.projected ? s1.tan : s1.j);
        const BRay3<T> r2(s2.pnt, s2.hasTan && !s2.projected ? s2.tan : s2.j);
        auto calcA = [&] { r1.ProjectRayToPlaneOrRay(a, BRay3<T>(s2.pnt, s2.k), r2); };
        auto calcB = [&] { r2.ProjectRayToPlaneOrRay(b, BRay3<T>(s1.pnt, s1.k), r1); };
        if (!s1.projected && !s2.projected) {
            calcA();
            calcB();
        } else if (!s1.projected) {
            calcA();
            b = a;
        } else if (!s2.projected) {
            calcB();
            a = b;
        } else if (s1.proj >= 0 && (s2.proj < 0 || s1.proj < s2.proj)) {
            calcA();
            b = a;
        } else if (s1.proj >= 0 && s1.proj == s2.proj) {
            calcA();
            calcB();
        } else {
            calcB();
            a = b;
        }
    }
};
