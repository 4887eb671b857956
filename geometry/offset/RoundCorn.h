#pragma once
// The corner of the older mesh round where rounded edges meet at one mesh
// vertex. Least: the construction links the shared points round the vertex
// to the corner (so each vertex gets one corner); the corner pieces stay
// empty until the edge rounds build their rails, PatchEdgEnd answers -1 and
// Draw adds nothing. Bodies: RoundCorn.cpp.

#include "foundation/Container.h"
#include "foundation/SRef.h"

class SPnt;
class Polys;
class RoundEdg;
template <class T>
class Remap;
template <class T>
class NurbsSurface;
template <class T>
class NurbsCurve;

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
};
