#pragma once
// The polygon offset of the older mesh offset: one per shared polygon
// (SPol, geometry/mesh/SMesh.h), which owns it. OFlat offsets a flat face,
// ONurb a NURBS patch. Least: OFlat moves the corners of a face with
// straight edges to the crossings of its edges' offset lines (each edge by
// its point's offset distance, into the face) and writes the shrunk face;
// strips, cuts on the shared edges and curved edges come with the complete
// offsets (a face it cannot offset is written unchanged). ONurb writes its
// patch unchanged. Both say what they wrote by their return values.
// Bodies: OPol.cpp.

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/curve/BaseSeg.h"
#include "geometry/intersect/CutSrcObj.h"
#include "geometry/intersect/UniCut.h"

class SPol;
class SPnt;
class Polys;
class RoundCorn;
template <class T>
class Remap;
template <class T>
class NurbsCurve;

class OPol {
public:
    SPol* pol = nullptr;  // the owner; not owned

    // Gives every shared edge at the polygon's points its cut record.
    explicit OPol(SPol& p);
    OPol(const OPol&) = delete;
    OPol& operator=(const OPol&) = delete;
    virtual ~OPol() = default;

    // An OFlat for a flat surface, else an ONurb; owned by the caller.
    // offset is false for the round operation.
    static OPol* Create(SPol& p, bool offset, double tol);

    // A unified cut at parameter t of p's loop edge on p's shared edge, made
    // by src, carried on through chains of NURBS patches (across each shared
    // edge to the patch's opposite edge, at the same relative position). The
    // chain stops at a flat polygon, an edge without a neighbour, or a
    // polygon it has visited, so a ring ends once round. The cut on p's own
    // edge, null when p has no shared edge.
    static SSlave<UniCut<double>> AddShaEdgUCut(double t, const CutSrcObj& src, SPnt& p, double tol);

    // Cuts made on the shared edges; their count.
    virtual int CutSharedEdges(double tol) = 0;
    // The pieces on the remap's target table; false when there are none.
    virtual bool Divide(Remap<double>& remap, double tol) = 0;
    // Takes a round's corner segment into the corner at point i; false when
    // it declines.
    virtual bool RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                             const BaseSeg<double>& corner) = 0;
    // Moves the pieces into out; the number of surfaces added.
    virtual int DrawExclude(Polys& out) = 0;
    // The round drops the strips along the rounded edges.
    virtual void ClearSides() {}
};

class OFlat : public OPol {
public:
    CSys<double> frame;  // K the face normal
    bool hasFrame = false;
    bool offset = true;                      // false for the round
    Container<DynamicArray<int>> faceLoops;  // per loop, target point indices

    OFlat(SPol& p, bool isOffset, double tol);

    int CutSharedEdges(double tol) override;
    bool Divide(Remap<double>& remap, double tol) override;
    bool RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                     const BaseSeg<double>& corner) override;
    int DrawExclude(Polys& out) override;

private:
    bool copy = false;  // written unchanged
    Remap<double>* remapUsed = nullptr;
};

class ONurb : public OPol {
public:
    ONurb(SPol& p, double tol);

    int CutSharedEdges(double tol) override;
    bool Divide(Remap<double>& remap, double tol) override;
    bool RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                     const BaseSeg<double>& corner) override;
    int DrawExclude(Polys& out) override;

private:
    Remap<double>* remapUsed = nullptr;
};
