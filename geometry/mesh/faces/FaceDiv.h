#pragma once
// Dividing triangles and quads whose edges are cut into equal pieces. New
// points get no table point: they are numbered by the operation's counter,
// and a shared edge's cut list makes both faces take the same numbers.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"

using FaceDivCuts = Container<Container<BaseSeg<double>>>;

// Shares the references r[0] .. r[n] along one divided edge with the other
// face of the edge through the cut list sha.group: the first face stores n
// line pieces in the list's direction, every face then welds its references
// with the stored ends. Nothing for an edge that is not shared or a slot
// outside the cut lists.
void CloneDivDirtyPnt_WeldEdge(Container<PntPos<double>>& r, NewPntCnt& counter, FaceDivCuts& cuts,
                               const ShaEtpI& sha);

// The faces replacing a triangle or quad whose edges are divided into
// divCounts[e] equal pieces (0 and 1: undivided), one shaEtp record per
// edge. Triangles, quads or one polygon island, each carrying the source's
// element index and host polygon; owned by the caller. Null when the counts
// or records are fewer than the edges.
Container<Element<double>>* CloneDivDirtyPnt(const Triangle<double>& f, Points<double>& table,
                                             NewPntCnt& counter, FaceDivCuts& cuts,
                                             const DynamicArray<ShaEtpI>& shaEtp,
                                             const DynamicArray<int>& divCounts);
Container<Element<double>>* CloneDivDirtyPnt(const Quad<double>& f, Points<double>& table, NewPntCnt& counter,
                                             FaceDivCuts& cuts, const DynamicArray<ShaEtpI>& shaEtp,
                                             const DynamicArray<int>& divCounts);
