#pragma once
// The corner of the older mesh round where rounded edges meet at one mesh
// vertex: the shared points round the vertex link to it (one corner per
// vertex). At a vertex of three edges, three straight round ends make a
// flat triangle and three curved ones a patch; two rounds join, with a
// triangle or patch where their far ends sit at different cuts of the third
// edge; one round's end is taken into the corner of the polygon after it
// round the vertex or else capped by a triangle. At four edges, four rounds
// close with a flat quadrilateral or a patch and two rounds join; a vertex
// of two edges caps its one round. Other vertices build nothing. Bodies:
// RoundCorn.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/base/GeomFwd.h"

class SPnt;
class SEdg;
class Polys;
class RoundEdg;

class RoundCorn {
public:
    SMaster<RoundCorn> self;
    SPnt* pnt = nullptr;  // where it was made; not owned
    Container<NurbsSurface<double>> patches;
    Container<NurbsCurve<double>> faces;

    // Links p, and the points of the edges round p's vertex that have no
    // live corner, to this corner. tol and count are not used.
    RoundCorn(Remap<double>& remap, SPnt& p, double tol, int count);
    RoundCorn(const RoundCorn&) = delete;
    RoundCorn& operator=(const RoundCorn&) = delete;
    virtual const SMaster<RoundCorn>* ThisSLC() const { return &self; }
    virtual SMaster<RoundCorn>* ThisSL() { return &self; }
    virtual ~RoundCorn();

    bool IsBuilt() const { return patches.Count() > 0 || faces.Count() > 0; }
    // Caps r's end at p with a triangle; the new face's index, -1 when none.
    int PatchEdgEnd(Remap<double>& remap, RoundEdg& r, SPnt& p);
    // The patches and faces moved into out; the number added.
    int Draw(Polys& out);

private:
    void JoinTwo(Remap<double>& remap, RoundEdg& r1, RoundEdg& r2);
    void PatchGap(Points<double>& target, const BaseSeg<double>& s1, const BaseSeg<double>& s2, int m, int c1,
                  int c2);
    void Corner4(Remap<double>& remap, const DynamicArray<SEdg*>& ring, const DynamicArray<int>& rounded);
    void CloseApex(Remap<double>& remap, const RoundEdg& r1, const RoundEdg& r2);
    void PatchCorner4(Points<double>& target, const BaseSeg<double>* const s[4]);
    void PatchCorner(Points<double>& target, const BaseSeg<double>& a, const BaseSeg<double>& b,
                     const BaseSeg<double>& c);
};
