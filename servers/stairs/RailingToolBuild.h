#pragma once
// What the railing tools' builds share: the rail line a drawn chain makes
// by the line type, and the railing of rail lines built with the global
// railing options and written into the host mesh.

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"

class LwElements;

// The written text of a build the host mesh refused.
inline constexpr const char* kRailingWriteError = "The railing could not be written into the mesh";

// The rail line of a chain's points (weights by point for "Curve"): mode 0
// one line per pair of consecutive points, 1 one rational cubic with the
// points as control points and their weights, 2 one cubic B-spline through
// the points; closed joins the end back to the start. Nothing for fewer
// than two points, a mode outside 0 to 2, or points that are not finite.
void MakeRailLine(Container<BaseSeg<double>>& out, const VectorArray<Vec3<double>, double>& pts,
                  const DynamicArray<double>& weights, int mode, bool closed);

// The railing of lines in frame (K up) with the global "Railing" options
// and tolerance tol, written through es (bound to the build's mesh edit):
// flat surfaces as faces, everything in the sketch colour, curves, faces
// with their UV maps, surfaces and materials. A build past a limit of the
// builder writes nothing and tells the user; null then, and when nothing
// is made; the error text when the host refused a write.
const char* WriteRailing(LwElements& es, const Container<Container<BaseSeg<double>>>& lines,
                         const CSys<double>& frame, double tol);
