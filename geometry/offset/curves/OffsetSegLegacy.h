#pragma once
// The older offset of a chain of segments: every segment becomes zero or
// more offset segments (a line stays a line, a circular arc an exact
// rational arc, any other curve is approximated or iso-offset over the parts
// where its offset does not turn over), and the pieces are joined into
// chunks: runs of segments whose ends meet.
//
// Everything happens in the XY plane of an optional local frame cs (the
// world's without one). Bodies: OffsetLegacy.h (the driver, lines and arcs),
// OffsetLegacyCurve.h (curves), ConnectOSegJoints.h, ConnectOSegCross.h and
// ConnectOSegFold.h (the three phases of the connection); built once for
// double in OffsetSegLegacy.cpp.

#include <cstdint>

#include "data_structures/cell/ValueCells.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/offset/curves/NOffsetParam.h"

template <class T>
class CutSegLeg;

template <class T>
class OffsetSegLegacy : public NurbsSegment<T> {
public:
    using Seg = BaseSeg<T>;
    using V3 = Vec3<T>;
    using Chain = Container<OffsetSegLegacy>;
    using Chunks = Container<Container<OffsetSegLegacy>>;

    // What a segment is.
    enum Kind : int32_t {
        kMade = -1,       // not built yet
        kOffset = 0,      // an offset of its base
        kCopy = 1,        // an unchanged copy of its base
        kLineBefore = 2,  // connection line leading into the segment after a joint
        kLineAfter = 3,   // connection line extending the segment before a joint
        kStep = 4,        // straight connection between parallel ends
    };

    // Failed approximations of one curve part are retried with half as many
    // parameters again, at most this often and while the part has at most
    // kMaxAproxParams of them (a dense fit costs their cube); past that the
    // part takes the iso offset.
    static constexpr int kMaxAproxRetries = 8;
    // How the connection meets two lines: kLinesDirect from their ends,
    // making cut records only where a trim can follow; kLinesPlain always
    // through the records, as for curves (the reference the direct answers
    // are checked against). kLinesDirect takes a chain of lines on flat
    // records of its pieces (ConnectOSegLines.h); kLinesDirectChain is the
    // same always on the work chain's segments (the reference for those).
    enum LinePath : int32_t { kLinesDirect = 0, kLinesPlain = 1, kLinesDirectChain = 2 };
    static constexpr int kMaxAproxParams = 400;

    // Most segments are lines covering their base's two ends: their
    // parameters, knots and control points fit in the segment's own slots,
    // so making and freeing one takes no heap for them (longer ones grow to
    // the heap). No array may hand its storage to another by a raw field
    // swap (`BKnot::Swap` copies the values when a side is borrowed).
    static constexpr int kOwnParams = 2;
    static constexpr int kOwnKnots = 4;
    static constexpr int kOwnCp = 2;

private:
    T ownParams[kOwnParams];
    T ownKnots[kOwnKnots];
    // Raw room: the control points are made in it.
    alignas(PntPw4<T>) unsigned char ownCp[kOwnCp * sizeof(PntPw4<T>)];
    void BorrowRoom() {
        this->knot.Borrow(ownKnots, kOwnKnots);
        this->cp.Borrow(reinterpret_cast<PntPw4<T>*>(ownCp), kOwnCp);
    }
    // A point of weight 1 at v, written field by field.
    static void SetPw(PntPw4<T>& c, const Vec3<T>& v) {
        c.pw.x = v.x;
        c.pw.y = v.y;
        c.pw.z = v.z;
        c.pw.w = T(1);
    }

public:
    const Seg* base = nullptr;  // the source segment; not owned, outlives this one
    NOffsetParam param;         // all zero with side -1 for a copy
    int32_t kind = kMade;
    // Base parameters covered: its ends, or an approximation's samples.
    DynamicArray<T> params{ownParams, kOwnParams};
    SSlave<Index> linkA;  // unset by the offsets
    SSlave<Index> linkB;

    OffsetSegLegacy() { BorrowRoom(); }
    OffsetSegLegacy(const Seg* b, const NOffsetParam& p) : base(b), param(p) { BorrowRoom(); }
    OffsetSegLegacy(const OffsetSegLegacy&) = delete;
    OffsetSegLegacy& operator=(const OffsetSegLegacy&) = delete;
    // The control points end before their room does.
    ~OffsetSegLegacy() override { this->cp.ReAlloc(0); }

    // AllocLine(s, e) and the base parameters t0, t1 for a segment just made
    // (no points, knots or parameters yet), written into its own slots: two
    // points of weight 1, the knots 0 0 1 1 and the box of the two ends.
    void MakeLine(const V3& s, const V3& e, T t0, T t1) {
        if (this->cp.Count() != 0 || this->knot.Count() != 0 || params.Count() != 0) {
            this->AllocLine(s, e);
            params.Add(t0, 2);
            params.Add(t1, 2);
            return;
        }
        // Made in place: a point copied from one built on the stack reads its
        // halves back before their stores land (a stall per point).
        SetPw(this->cp.AddEmptyM(kOwnCp), s);
        SetPw(this->cp.AddEmptyM(kOwnCp), e);
        this->knot.p = 1;
        this->knot.ReAlloc(4);
        T* k = this->knot.data;
        k[0] = k[1] = T(0);
        k[2] = k[3] = T(1);
        // As RefreshBox gathers it: each end in a box of its own, then joined.
        Box3<T> a, b;
        a.SetInverted();
        b.SetInverted();
        a.AddPntFast(s);
        b.AddPntFast(e);
        a.AddBoxFast(b);
        this->box = a;
        params.ReAlloc(2);
        params[0] = t0;
        params[1] = t1;
    }

    e_CwAcw EffSide() const { return param.EffSide(); }
    // Appends the base's start and end parameters to params.
    void AddBaseEnds() {
        params.Add(base->StartT(), 2);
        params.Add(base->EndT(), 2);
    }

    // ==== the offsets

    // Offsets src by one parameter and appends the first chunk to out, in
    // world coordinates, each segment with its source's id.
    static void OffsetLegacy(bool intersect, Container<Seg>& out, const Container<Seg>& src,
                             const NOffsetParam& p, bool closed, const CSys<T>* cs, T tol,
                             LinePath lines = kLinesDirect);
    // Offsets src with one parameter per segment (a missing one or a zero
    // distance copies the segment) and appends the chunks, in cs's local
    // coordinates.
    static void OffsetNSegToOSegCS(bool intersect, Chunks& out, const Container<Seg>& src,
                                   const Container<NOffsetParam>& params, bool closed, const CSys<T>* cs,
                                   T tol, LinePath lines = kLinesDirect);

    // The rules; each appends zero or more segments to out (cap is the
    // growth step).
    static void OffsetLineSegCS(Chain& out, const Seg& b, const NOffsetParam& p, const CSys<T>* cs, int cap);
    static void OffsetArcSegCS(Chain& out, const Seg& b, const NOffsetParam& p, const CSys<T>* cs, int cap);
    static void OffsetCurSegCS(Chain& out, const Seg& b, const NOffsetParam& p, const CSys<T>* cs, int cap,
                               T tol);

    // Builders of this one segment.
    void AllocBaseSegCS(const CSys<T>* cs);
    void AllocOffsetSegLineCS(const V3& s, const V3& e);
    void AllocOffsetSegArcCS(const DynamicArray<V3>& pts, const DynamicArray<T>& w);
    // Least-squares fit over params; false, with refined the parameters to
    // try next, when the fit misses a sample by more than the threshold.
    bool AllocOffsetSegAproxCS(DynamicArray<T>& refined, const DynamicArray<T>& ps, const CSys<T>* cs);
    // The iso offset of the base, or of its part between the first and the
    // last of ps when given; no geometry when that part cannot be cut out.
    void AllocOffsetSegIsoCS(DynamicArray<T>& out, const DynamicArray<T>* ps, const CSys<T>* cs, T tol);
    // True when an inner sample point has no foot on this segment within
    // thresh (fit: the samples' parameters, kept for the caller).
    bool IsOffsetThresholdError(const DynamicArray<V3>& pts, const DynamicArray<T>& fit, T thresh) const;
    // Appends count(ps) + n parameters evenly from the first to the last of ps.
    static void AddArrayUniform(DynamicArray<T>& out, const DynamicArray<T>& ps, int n);

    // OffsetLegacy's chain of lines with one valid parameter, made on flat
    // records of the pieces: the chunks ConnectOSeg would make, appended to
    // out in cs's coordinates. 1 when flat to the end, 2 when the crossing
    // pass could trim and ran on the work chain; 0 (nothing made) for a
    // chain it does not take: a curved segment, a parameter that copies,
    // tol not above 0, or lines other than kLinesDirect. With first, only
    // the first chunk is made, straight onto first as OffsetLegacy hands it
    // out (HandOut), and out stays empty.
    static int OffsetLinesCS(bool intersect, Chunks& out, const Container<Seg>& src, const NOffsetParam& p,
                             bool closed, const CSys<T>* cs, T tol, LinePath lines,
                             Container<Seg>* first = nullptr);
    // s onto out as the offsets hand their segments out: in world
    // coordinates (cs) with its base's id; step is out's growth step.
    static void HandOut(Container<Seg>& out, OffsetSegLegacy* s, const CSys<T>* cs, int step) {
        if (cs)
            s->TransfIjkToWorld(*cs);
        s->id = s->base ? s->base->id : -1;
        out.Add(s, step);
    }
    // Every segment of chain handed out onto out, chain left empty.
    static void HandOutAll(Container<Seg>& out, Chain& chain, const CSys<T>* cs) {
        const int n = chain.Count();
        for (int i = 0; i < n; ++i) {
            OffsetSegLegacy* s = chain.items[i];
            chain.items[i] = nullptr;
            HandOut(out, s, cs, n);
        }
        chain.count = 0;
    }

    // ==== the connection

    // Moves every segment of chain into chunks appended to out (or deletes
    // it): joints closed by connection lines, crossings trimmed, short
    // connection lines folded into their neighbours.
    static void ConnectOSeg(bool intersect, Chunks& out, Chain& chain, bool closed, const CSys<T>* cs, T tol,
                            LinePath lines = kLinesDirect);
    // The start of the chunk's first segment and the end of its last lie
    // strictly within tol of each other on every axis; false when empty.
    static bool IsClosedChunk(const Chain& chunk, T tol) {
        const int n = chunk.Count();
        if (n == 0 || !chunk[0] || !chunk[n - 1] || chunk[0]->Count() == 0 || chunk[n - 1]->Count() == 0)
            return false;
        V3 a, b;
        chunk[0]->CalcStartPos(a);
        chunk[n - 1]->CalcEndPos(b);
        return IsNearEach(a, b, tol);
    }
    // Either is a copy, or both go to one side.
    bool IsSameOffsetSide(const OffsetSegLegacy& other) const;
    // The common side; the other one when one is none; none when they differ.
    static e_CwAcw CheckLeftRightOffsetOrient(const OffsetSegLegacy& a, const OffsetSegLegacy& b);
    // Trims the segments of a left and a right record at a common crossing
    // where they turn towards their side: a keeps the part before, b the part
    // after. Whether it trimmed.
    static bool DivideLeftRightOSegCS(CutSegLeg<T>& a, CutSegLeg<T>& b, T thresh);

private:
    // The offset of every segment of src into one chain; param(i) is the
    // parameter of segment i or null.
    template <class P>
    static void OffsetChainCS(Chain& chain, const Container<Seg>& src, P&& param, const CSys<T>* cs, T tol);
    // Phase 1; false when a single periodic segment ends the connection.
    static bool ConnectJoints(Chunks& out, Chain& chain, bool closed, const CSys<T>* cs, T tol);
    // Phase 2 and its pairs of chunks; true when a trim changed something.
    struct CrossScratch;
    static void ConnectCrossings(Chunks& out, T tol, LinePath lines);
    static bool CrossChunks(CrossScratch& sc, Chain& cj, Chain& cv, bool same, T tol, LinePath lines);
    // The trim: 0 none, 1 trimmed without a change, 2 changed.
    static int TrimLeftRight(CutSegLeg<T>& a, CutSegLeg<T>& b, T thresh);
    // Phase 3.
    static void FoldConnections(Chunks& out, T tol);
    // A connection line of a kind from s to e, taking over from's base and
    // parameter, at from's base parameter t.
    static OffsetSegLegacy* NewConnection(const OffsetSegLegacy& from, Kind k, const V3& s, const V3& e, T t);
};

// Built once in OffsetSegLegacy.cpp.
extern template class OffsetSegLegacy<double>;
