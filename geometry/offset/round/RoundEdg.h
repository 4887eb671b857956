#pragma once
// The round of one picked shared edge of the older mesh round: a rail on
// each polygon along its contact line, sample frames along the rails, and
// patches (fillet, blend) or ruled pieces and flat faces (chamfer) between
// them. Rails: the true offset of the edge in a flat polygon's face curve
// (found by its identity), or a NURBS polygon's grid cells along the edge
// (their far edges; the cells give way to the round). A fillet or blend is
// one rational patch per rail pair whose cross sections run from
// rail B through the meeting point of the spots' rays to rail A (an exact
// circular arc across where the ends are square); a chamfer a flat face
// between straight rails, else a ruled patch. Bodies: RoundEdg.cpp,
// RoundEdgGrid.cpp, RoundEdgMissing.cpp.

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "geometry/base/EdgSpot.h"
#include "geometry/curve/segments/BaseSeg.h"

class SEdg;
class SPnt;
class Polys;
class Surf;
template <class T>
class Points;
template <class T>
class NurbsSurface;
template <class T>
class NurbsCurve;

// Moves every patch into a new NURBS surface and every closed face curve
// into a new flat surface of out, each with src's sketch colour and material
// (src may be null); both lists end empty. The number of surfaces added.
int DrawRoundPieces(Polys& out, Container<NurbsSurface<double>>& patches,
                    Container<NurbsCurve<double>>& faces, const Surf* src);

// The edge is picked, has its cut record and a value that rounds.
bool RoundEdgIsRounded(const SEdg* e);

class RoundEdg {
public:
    using Seg = BaseSeg<double>;
    using Spots = Container<Container<EdgSpot<double>>>;

    SEdg* edge = nullptr;  // the owner; not owned
    int mode = 0;          // 0 fillet, 1 chamfer, 2 blend
    Container<Seg> railA;  // on the polygon along the edge
    Spots spotsA;
    Container<Seg> railB;  // on the polygon against it
    Spots spotsB;
    Container<NurbsSurface<double>> patches;
    Container<NurbsCurve<double>> faces;

    // tol and count are not used. Edges of zero length, parallel faces and
    // rails through non-finite points build nothing.
    RoundEdg(SEdg& e, Points<double>& target, int roundMode, double tol, int count);
    RoundEdg(const RoundEdg&) = delete;
    RoundEdg& operator=(const RoundEdg&) = delete;
    virtual ~RoundEdg();

    // Pieces were built.
    bool IsBuilt() const { return patches.Count() > 0 || faces.Count() > 0; }
    // The round's end at p is a proper edge.
    bool IsNSeg(const SPnt& p) const;
    // The round's boundary segment at p; null without one.
    const Seg* SegAt(const SPnt& p) const;
    // The edge's tangent at p's end, pointing into the edge; false when p is
    // at neither end or the edge has no cut record.
    bool CalcAlignTan(BRay3<double>& out, const SPnt& p) const;
    // The rail of one side on a flat polygon: side 2 rail A from the start
    // shared point, 0 rail B from the end one, both in the edge's direction,
    // with their spots (J into the polygon, the end spots' cross tangents
    // along the neighbouring boundary, projected where that edge is rounded
    // too). The rail is the face curve's true offset of the edge, less the
    // connection pieces beside it that the neighbours' cuts give to the
    // round (the face curve closes up over them). False, nothing added,
    // when the side has no offset of the edge.
    bool AllocRail(Container<Seg>& rail, Spots& spots, int side, Points<double>& target);
    // The rail of one side on a NURBS polygon cut at its crossing parameter:
    // one piece per grid cell along the edge (the cell's far edge), in the
    // edge's direction, with spots at the pieces' ends (J across the cell
    // away from the edge, the cross tangents along the cell's sides). The
    // cells along the edge are taken by the round. False, nothing added,
    // when the polygon was not cut along the edge. RoundEdgGrid.cpp.
    bool AllocGridRail(Container<Seg>& rail, Spots& spots, int side, Points<double>& target);
    // Pairs up rails between two NURBS polygons that a neighbouring round
    // cut into more pieces on one side near a corner: the side that starts
    // later (ends earlier) on the edge's cuts gets pieces collapsed at its
    // first (last) point, each shaped as the opposite piece and with clones
    // of its end spot. RoundEdgMissing.cpp.
    void AllocMissingRail(Points<double>& target);
    // Pairs a flat face's one-piece rail with a patch's rail that cuts
    // carried across the patch split inside: the face's offset of the edge
    // (and so its rail) splits at the feet of the patch rail's joints. False,
    // nothing changed, when the rails are not of that kind.
    bool SplitFlatRail(Points<double>& target);
    // The patch between the i-th rail pair; its index, or -1.
    int PatchEdg(Points<double>& target, int i);
    // Joins the end patches of two rounds at p (the end sections already
    // agree through the projected spots; the merge makes them share their
    // points). Nothing when either has no patch there.
    static void Join(Points<double>& target, RoundEdg& r1, RoundEdg& r2, const SPnt& p);
    // The patches and faces moved into out; the number added.
    int Draw(Polys& out);

private:
    // The patches' end edges, made on first ask.
    mutable SObject<Seg> ends[2];

    // p sits at the edge's start (also when it sits at neither end).
    bool AtStart(const SPnt& p) const;
};
