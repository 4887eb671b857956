// Placing the library windows and doors of a window-and-door fitting.

#include <cmath>

#include "architecture/walls/WinDoor.h"
#include "geometry/polys/Polys.h"
#include "library/Shape3D.h"
#include "objects/gobj/GObjGeom.h"

bool WinDoor::KeepsOwnDepth(const Shape3D& s) {
    return s.variant == 0 || s.variant == -1;
}

void WinDoor::CalculateWindDoors(const CSys<double>& cs, double tol) {
    GObjGeom* g = GeomM();
    if (!g || !m_shapes)
        return;
    Polys& out = g->polys;
    const Vec3<double> in = -cs.K;  // into the wall
    for (int j = 0; j < kPlacements; ++j) {
        Shape3D* shape = m_shapes[j];
        if (!shape)
            continue;
        const double offset = m_offsets ? m_offsets[j] : 0.0;
        const double sL =
            IsLeftCorn() && leftAngle != 0 ? FindCornerOffset(leftNeighbour, offset, leftAngle) : 0;
        const double sR =
            IsRightCorn() && rightAngle != 0 ? FindCornerOffset(rightNeighbour, offset, rightAngle) : 0;

        CSys<double> f = cs;
        const bool own = KeepsOwnDepth(*shape);
        if (own && offset != 0) {
            // Deeper in, the sides move in along the corners' mitres.
            f.O += in * offset;
            const double w = f.I.Length();
            if (w > 0) {
                const Vec3<double> dir = f.I / w;
                f.I = f.I * ((w - sR - sL) / w);
                if (sL != 0)
                    f.O += dir * sL;
            }
        }
        const int turns = Turns(j);
        for (int k = 0; k < turns; ++k) {
            f.O += f.I;
            const Vec3<double> oldI = f.I;
            f.I = f.J;
            f.J = -oldI;
        }
        double depth = own ? (shape->dim.z != 0 ? shape->dim.z : cs.K.Length()) : wallDepth;
        const Vec3<double> size(f.I.Length(), f.J.Length(), depth);
        f.K = in;
        f.Normalize();

        // The corner angles by the shape's own sides (0 bottom, 1 right, 2
        // top, 3 left): the rectangle's right and left follow the turns.
        double corners[4] = {0, 0, 0, 0};
        if (IsRightCorn())
            corners[(5 - turns) % 4] = rightAngle;
        if (IsLeftCorn())
            corners[(7 - turns) % 4] = leftAngle;
        const int mode = polInst == 1 ? 1 : 0;
        const Interval added = shape->_TransfWinDoor(out, f, corners, size, mode, tol);
        out.RemapMat(added, shape->materials);
    }
}
