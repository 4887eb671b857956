#pragma once
// The polygon offset of the older mesh offset: one per shared polygon
// (SPol, geometry/offset/SMesh.h), which owns it. OFlat offsets a flat face,
// ONurb a NURBS patch. OFlat goes through the older segment offsets: its
// face curves (what is left of it) and side curves (the strips between its
// edges and their offsets), every segment carrying a piece identity. ONurb
// gives a corner piece to a round. Both say what they wrote by their return
// values. Bodies: OPol.cpp (OPol, ONurb), OFlat.cpp (the operations),
// OFlatFace.cpp (the face and side curves), OFlatQuery.cpp (identities and
// lookups).

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "geometry/base/CutSrcObj.h"
#include "geometry/base/UniCut.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/SurfElemIds.h"

class SPol;
class Surf;
class FSurf;
class SPnt;
class Polys;
class RoundCorn;
template <class T>
class Remap;
template <class T>
class NurbsCurve;
template <class T>
class NurbsSurface;
template <class T>
class CutSurface;
template <class T>
class Points;
template <class T>
class OffsetSegLegacy;
class ShaEdgLeg;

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

protected:
    // A copy of p's surface on out's points through the remap, with p's
    // sketch colour and material; null when it cannot be copied.
    static Surf* CopySurf(const SPol& p, Polys& out, Remap<double>& remap);
};

// The identity of a face or side curve segment: the kind of its offset
// segment (1 for a piece of the polygon's own edge), the loop and the loop
// position of the base edge. A segment's id field holds its record's index.
struct OPolFSurSegIdData {
    int32_t kind = 1;
    int32_t loop = -1;
    int32_t pos = -1;
};

// The cuts a trimmed copy made on its shared edge, at its start and end:
// the shared point that made each (null for none) and the parameter on the
// copy's base.
struct OFlatOSegCut {
    const SPnt* src[2] = {nullptr, nullptr};
    double t[2] = {0, 0};
};

// A run of offset segments that leave the polygon's edge: the copies
// (offset segment indices) before and after it.
struct OFlatRun {
    int before = -1;
    int after = -1;
};

// A flat face: every loop offset into the face in its frame, each edge by
// its point's value (a still edge copied); the copies the offsets trim cut
// their shared edges, so the neighbour across takes the same points.
class OFlat : public OPol {
public:
    CSys<double> frame;  // K the face normal
    bool hasFrame = false;
    bool offset = true;  // false for the round
    // Per loop its offset segments (in the frame), the cuts their trimmed
    // copies made on the shared edges, then on the target points the face
    // curves (one per loop, -1 in faceOf for a loop without one), the side
    // curves (one container per strip) and the identity of every face and
    // side curve segment (its id field).
    Container<Container<OffsetSegLegacy<double>>> osegs;
    Container<DynamicArray<OFlatOSegCut>> osegCuts;
    Container<NurbsCurve<double>> faceCurs;
    DynamicArray<int> faceOf;
    Container<DynamicArray<int>> faceSegOf;  // per loop, per offset segment: its face segment, -1 none
    Container<Container<NurbsCurve<double>>> sideCurs;
    DynamicArray<OPolFSurSegIdData> ids;

    OFlat(SPol& p, bool isOffset, double tol);
    ~OFlat() override;

    int CutSharedEdges(double tol) override;
    bool Divide(Remap<double>& remap, double tol) override;
    int DrawExclude(Polys& out) override;
    void ClearSides() override;
    // Takes the corner at source point i out of the face when its
    // neighbours in the face are the corner segment's ends.
    bool RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                     const BaseSeg<double>& corner) override;
    // Offset segment k of loop j: the loop position of its base edge (-1
    // none), the shared point there, whether that point has a live shared
    // edge with a cut record, and that record.
    int OSegSPolSPntI(int j, int k) const;
    SPnt* OSegSPolSPntMP(int j, int k) const;
    bool IsOSegShaEdg(int j, int k) const;
    ShaEdgLeg* OSegShaEdg(int j, int k) const;
    // The first face-curve segment whose identity has the kind, loop and
    // base position of at: {curve, segment}, {-1, -1} when none.
    IhPntI LocateFSurSegI(int kind, const IhPntI& at) const;
    // The runs of offset segments of loop j that leave the polygon's edge:
    // {the copy before the run, the copy after it} (the same copy when it is
    // the loop's only one).
    void LocateSidePolBoundaryBaseOsegI(DynamicArray<OFlatRun>& out, int j) const;

private:
    Remap<double>* remapUsed = nullptr;

    // The face and side curves (OFlatFace.cpp).
    void AllocOSegs(double tol);
    bool DivideToFSur(Remap<double>& remap, int j, double tol);
    bool DivideToFSurSide(int j);
    bool RoundCornerFSur(int ti, const BaseSeg<double>& corner);
    int DrawFSur(Polys& out, const Vec3<double>* n);
    // Appends loop j's pieces of the copy k (between its cuts) to out with
    // their identities; false when its edge has no pieces to give.
    // part 0 the middle between its cuts, 1 the edge's end after its end
    // cut, 2 the edge's start before its start cut.
    bool ExportCopyPieces(Container<BaseSeg<double>>& out, int j, int k, int part);
    // Records an identity; its index.
    int AddId(int kind, int loop, int pos);
};

// A NURBS patch: cut along iso lines at its points' offset parameters
// (each on the adjacent edge's direction), its cuts handed to its shared
// edges, the cuts the edges then hold taken back, and divided into a grid of
// pieces joined to the edges' pieces and to each other, so that neighbours
// share their points.
class ONurb : public OPol {
public:
    using Sur = NurbsSurface<double>;

    SObject<CutSurface<double>> cut;  // over the polygon's surface
    ObjectGrid<SObject<Sur>> pieces;  // first index along u

    ONurb(SPol& p, double tol);
    ~ONurb() override;

    int CutSharedEdges(double tol) override;
    bool Divide(Remap<double>& remap, double tol) override;
    bool RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                     const BaseSeg<double>& corner) override;
    int DrawExclude(Polys& out) override;

private:
    Remap<double>* remapUsed = nullptr;

    const Sur* Surface() const;
    // Joins the pieces along every shared edge to the edge's pieces and the
    // pieces to each other.
    void ConnectDivNSur(Points<double>& target);
};
