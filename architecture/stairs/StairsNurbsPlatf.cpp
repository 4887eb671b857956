// A NURBS stairs outline split by its level marks into the bottom line, the
// top line and the two sides of a flight, or kept whole as a landing; its
// steps and the surfaces they will write.

#include "architecture/stairs/StairsNurbsPlatf.h"

#include <algorithm>

#include "foundation/ArrayChunks.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "options/building/StairOpt.h"

namespace stairsplatf_detail {

// A curve through count segments of the loop from start (wrapping), copies;
// reversed: the segments in reverse order, each reversed. Null for none.
template <class T>
NurbsCurve<T>* ChainCur(Points<T>& table, const Container<BaseSeg<T>>& loop, int start, int count,
                        bool reversed) {
    const int n = loop.Count();
    if (count <= 0 || n == 0)
        return nullptr;
    Container<BaseSeg<T>> chain;
    for (int k = 0; k < count; ++k) {
        const int j = WrapIndex((long long)start + (reversed ? count - 1 - k : k), n);
        BaseSeg<T>* s = loop[j] ? loop[j]->Clone() : nullptr;
        if (!s)
            continue;
        if (reversed)
            s->Reverse();
        chain.Add(s, count);
    }
    if (chain.Count() == 0)
        return nullptr;
    return new NurbsCurve<T>(table, chain, false);
}

// The longest run of the ring whose values equal v; the first of equal ones.
inline Interval LongestRun(const DynamicArray<int>& levels, int v) {
    DynamicArray<Interval> runs;
    ArrayCalcChunks(runs, levels, CondEqual<int>(v));
    Interval best(-1, 0);
    for (int i = 0; i < runs.Count(); ++i)
        if (runs[i].count > best.count)
            best = runs[i];
    return best;
}

}  // namespace stairsplatf_detail

template <class T>
StairsPlatf<T>::StairsPlatf(StairsNurbsOpt& options, Points<T>& t, NewPntCnt& counter, const CSys<T>& cs,
                            const Container<Seg>& loop, const DynamicArray<int>& marks)
    : opt(options), table(t), cnt(counter), frame(cs) {
    AllocPlatfCurs(loop, marks);
    AllocStepCurs();
}

template <class T>
void StairsPlatf<T>::AllocPlatfCurs(const Container<Seg>& loop, const DynamicArray<int>& marks) {
    using namespace stairsplatf_detail;
    const int n = loop.Count();
    if (n == 0)
        return;
    DynamicArray<int> lev;
    lev.ReAlloc(n);
    for (int j = 0; j < n; ++j) {
        lev[j] = j < marks.Count() ? marks[j] : -1;
        if (lev[j] == -1)
            continue;
        levelFrom = std::min(levelFrom, lev[j]);
        levelTo = std::max(levelTo, lev[j]);
    }
    if (levelFrom > levelTo) {
        // No marks: one level 0 that no edge holds, so nothing is made.
        levelFrom = levelTo = 0;
        return;
    }

    if (levelFrom != levelTo) {
        // Unmarked edges between two marks of the lower (or the higher)
        // level take that level, around the ring too.
        DynamicArray<int> marked;
        for (int j = 0; j < n; ++j)
            if (lev[j] != -1)
                marked.Add(j, n);
        const int m = marked.Count();
        for (int i = 0; i < m; ++i) {
            const int a = marked[i], b = marked[(i + 1) % m];
            const int v = lev[a];
            if (v != lev[b] || (v != levelFrom && v != levelTo))
                continue;
            for (int j = WrapIndex(a + 1LL, n); j != b; j = WrapIndex(j + 1LL, n))
                lev[j] = v;
        }
        const Interval low = LongestRun(lev, levelFrom), high = LongestRun(lev, levelTo);
        if (low.count <= 0 || high.count <= 0)
            return;
        bottom.reset(ChainCur(table, loop, low.start, low.count, false));
        top.reset(ChainCur(table, loop, high.start, high.count, true));
        const int r0 = low.start + low.count, l0 = high.start + high.count;
        right.reset(ChainCur(table, loop, r0, WrapIndex((long long)high.start - r0, n), false));
        left.reset(ChainCur(table, loop, l0, WrapIndex((long long)low.start - l0, n), true));
        return;
    }

    const int L = levelFrom;
    if (L > 0) {
        Container<Seg> chain;
        for (int j = 0; j < n; ++j) {
            Seg* s = loop[j] ? loop[j]->Clone() : nullptr;
            if (!s)
                continue;
            if (lev[j] != -1)
                s->flags |= kStairsSegConnect;
            chain.Add(s, n);
        }
        landing = std::make_unique<Cur>(table, chain, true);
        landingOrient = landing->CalcLoopCp2dOrient(&frame);
        return;
    }
    if (L < 0)
        return;
    // Level 0 alone: one run of it and two edges more give a flight of a
    // bottom line and two sides.
    DynamicArray<Interval> runs;
    ArrayCalcChunks(runs, lev, CondEqual<int>(0));
    if (runs.Count() != 1 || runs[0].count + 2 != n)
        return;
    const Interval run = runs[0];
    bottom.reset(ChainCur(table, loop, run.start, run.count, false));
    right.reset(ChainCur(table, loop, run.start + run.count, 1, false));
    left.reset(ChainCur(table, loop, run.start + run.count + 1, 1, true));
}

template <class T>
void StairsPlatf<T>::AllocSteps() {
    steps.Reset();
    const int c = StepCount();
    const StairsStep<T>* prev = nullptr;
    for (int j = 0; j < c; ++j) {
        const StairsStepLevels l{j, c, levelFrom, levelTo};
        auto* s = new StairsStep<T>(opt, l, frame, prev, lines[j], lines[j + 1],
                                    j < leftPieces.Count() ? leftPieces[j] : nullptr,
                                    j < rightPieces.Count() ? rightPieces[j] : nullptr);
        s->AllocTopCurves(table, cnt);
        s->AllocBotCurves(table, cnt);
        steps.Add(s, c);
        prev = s;
    }
}

template <class T>
int StairsPlatf<T>::CalcSurfCnt() const {
    if (landing)
        return landing->SegCount() + 2;
    int n = 0;
    for (const StairsStep<T>* s : steps)
        if (s)
            n += s->CalcSurfCnt();
    return n;
}

template class StairsPlatf<double>;
