#pragma once
// The railing builder's phases over one object's geometry: the option
// values read once, the prepared lines, and one call per part (top rail,
// sub-rails, posts, sub-posts, filling), each returning the surfaces it
// added. Shared by the RailingObj bodies only.

#include "architecture/stairs/RailPostPivot.h"
#include "architecture/stairs/RailingObj.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"

class Curs;
class Polys;
class RailingOpt;

// The values of a railing option set that the builder reads (lengths in
// the host's units, as the distance cells keep them).
struct RailingParams {
    double high = 0, low = 0, offset = 0;
    int railProfile = 0;
    double railSize = 0, railExtend = 0;
    int subRailProfile = 0;
    double subRailSize = 0, subRailExtend = 0, subRailHighDrift = 0, subRailLowDrift = 0;
    int subRailCount = 0;
    int post = 0, postLShape = 0, postStep = 0, postPlace = 0;
    double postSize = 0;
    int subPost = 0, subPostLShape = 0, subPostStep = 0, subPostPlace = 0, subPostDivide = 0,
        subPostCount = 0;
    double subPostSize = 0, subPostHighDrift = 0, subPostLowDrift = 0, subPostStartEndDrift = 0,
           subPostDistance = 0;
    int fill = 0, fillH = 0, fillV = 0;
    double fillThickness = 0, fillHighDrift = 0, fillLowDrift = 0, fillStartEndDrift = 0;

    // A tag that is missing or of another cell reads as 0.
    static RailingParams Read(const RailingOpt& opt);
};

namespace railing_detail {

using Seg = BaseSeg<double>;
using Chain = Container<Seg>;
using V3 = Vec3<double>;

// 1 degree, the angle below which joints run straight on.
constexpr double kDeg1 = 0.017453292519943295;

// The chain's length, and each segment's.
double ChainLength(const Chain& c);
// The chain's last end meets its first start within tol (its ends taken
// from the segments' own start and end points).
bool IsClosedWithin(const Chain& c, double tol);
// Copies of the segments (no points), appended.
void CloneChain(Chain& out, const Chain& src);
// The chain's part between arc lengths a and b appended (nothing when the
// crop keeps nothing); the whole chain copied when a <= 0 and b >= length.
bool CropChain(Chain& out, const Chain& src, double a, double b, double tol);
// Capacity for more items, at least doubled when it grows: the kernels add
// surfaces and points one step at a time, and a railing of many posts
// would copy its lists over and over.
template <class A>
void Room(A& a, int more) {
    const int need = a.Count() + more;
    if (a.Capacity() < need)
        a.ReAllocMem(need > 2 * a.Count() ? need : 2 * a.Count());
}

}  // namespace railing_detail

// One build over an object's polygon set (surfaces, points) and curve set.
class RailingBuilder {
public:
    using Seg = BaseSeg<double>;
    using Chain = Container<Seg>;
    using V3 = Vec3<double>;

    RailingBuilder(Polys& polys, Curs& curs, const RailingParams& prm, const CSys<double>& frame, double tol)
        : m_polys(polys), m_curs(curs), m_prm(prm), m_frame(frame), m_tol(tol) {
        m_up = frame.K.Normalized();
        m_side = frame.I.Normalized();
    }

    // The lines a given line becomes (lines without plan length none),
    // appended to out, in the frame's space (RailingObj.cpp).
    void PrepareLine(Container<Chain>& out, const Chain& line) const;

    // ---- the parts of one prepared line; each gives the surfaces it added.

    // RailingRails.cpp.
    Interval AllocRail(const Chain& line, bool closed);
    // Fills heights with the sub-rails' heights.
    Interval AllocSubRail(DynamicArray<double>& heights, const Chain& line, bool closed);
    // RailingPosts.cpp: the posts' arc positions into positions.
    Interval AllocPost(DynamicArray<double>& positions, const Chain& line, bool closed);
    // One position list per sub-post run into runs; false when the line's
    // sub-posts together with the count made before pass kMaxSubPosts
    // (nothing is added then).
    bool AllocSubPost(Interval& added, Container<DynamicArray<double>>& runs, const Chain& line, bool closed);
    // RailingFill.cpp.
    Interval AllocFill(const Chain& line, bool closed, const DynamicArray<double>& posts,
                       const Container<DynamicArray<double>>& subPosts, const DynamicArray<double>& subRails);

    // ---- placement (RailingPosts.cpp), pivots and arc positions appended.

    void CalcPostSeg(DynamicArray<RailPostPivot>& pivots, DynamicArray<double>& positions, const Chain& line,
                     bool closed, bool cornersOnly) const;
    void CalcPostRail(DynamicArray<RailPostPivot>& pivots, DynamicArray<double>& positions, const Chain& line,
                      bool closed) const;
    // False past the sub-post limit.
    bool CalcSubPost(DynamicArray<RailPostPivot>& pivots, Container<DynamicArray<double>>& runs,
                     const Chain& line);

    // ---- geometry

    // The profile (0 none, 1 curve, 2 square, 3 circle of diameter size)
    // swept along lines (frames mode 0 for rails, 1 for posts).
    Interval AddProfile(const Chain& lines, bool closed, int mode, const V3& up, const V3& side, int profile,
                        double size);
    // One filling piece between heights low and high (RailingFill.cpp).
    Interval AddFilling(const Chain& piece, bool closed, double thickness, double low, double high);

    int SubPostsMade() const { return m_subPosts; }

private:
    Polys& m_polys;
    Curs& m_curs;
    const RailingParams& m_prm;
    CSys<double> m_frame;
    double m_tol;
    V3 m_up, m_side;
    int m_subPosts = 0;
};
