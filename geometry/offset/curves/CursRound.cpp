// Corner rounding of curve sets: every corner of every curve cut back and
// replaced by its piece, the remainders and pieces joined into new curves.
// The corners themselves are CursRoundCorn.cpp.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "geometry/offset/curves/CursRoundCorn.h"

namespace {

// Corners of a curve of n segments: the joints after segments 0 .. n - 2,
// and after the last one when closed.
int CornerCount(const Cur& c) {
    const int n = c.SegCount();
    return c.closed != 0 ? n : (n > 0 ? n - 1 : 0);
}

// Every curve with corners needs a value per segment before any is read.
bool HasAllValues(const Container<Cur>& curves, const Container<DynamicArray<double>>& values) {
    if (values.Count() < curves.Count())
        return false;
    for (int i = 0; i < curves.Count(); ++i) {
        const Cur* c = curves[i];
        if (!c || CornerCount(*c) == 0)
            continue;
        const DynamicArray<double>* v = values[i];
        if (!v || v->Count() < c->SegCount())
            return false;
    }
    return true;
}

// Every corner's cut-back at the value asked, then held to what its sides
// leave: where a side's two corners together take more than its length,
// each gets a share in proportion to what it takes (a side ending free
// leaves its one corner any length). A line corner is cut back by its
// share; a curved corner's value is lowered until its cut fits. ok[j] false
// leaves corner j sharp.
void PlanCorners(std::vector<cursround::CornCut>& cuts, std::vector<char>& ok, const Curs& set, int cur,
                 int corners, const DynamicArray<double>& vals, e_RoundMode mode, double tol) {
    using namespace cursround;
    const Cur& c = *set.CurAt(cur);
    const int n = c.SegCount();
    constexpr double kAny = std::numeric_limits<double>::infinity();
    cuts.assign(size_t(corners), CornCut());
    ok.assign(size_t(corners), 0);
    std::vector<double> in(size_t(corners), 0), out(size_t(corners), 0);
    std::vector<double> mostIn(size_t(corners), kAny), mostOut(size_t(corners), kAny);
    const auto sides = [&](int j, const BaseSeg<double>*& A, const BaseSeg<double>*& B) {
        A = c.SegAt(j);
        B = c.SegAt((j + 1) % n);
        // A closed segment of its own is smooth all round.
        return A && B && A->Count() >= 2 && B->Count() >= 2 && !(A == B && A->closed);
    };
    for (int j = 0; j < corners; ++j) {
        const BaseSeg<double>*A, *B;
        if (!sides(j, A, B))
            continue;
        const size_t u = size_t(j);
        if (A->Count() == 2 && B->Count() == 2) {
            in[u] = out[u] = LineCornSetback(*A, *B, mode, vals[j]);
            ok[u] = LineCorn(cuts[u], *A, *B, mode, vals[j], kAny);
        } else if ((ok[u] = CurvedCorn(cuts[u], set, cur, j, (j + 1) % n, vals[j], tol))) {
            CutTakes(in[u], out[u], cuts[u], *A, *B);
        }
        if (!ok[u])
            in[u] = out[u] = 0;
    }
    // Side s runs from corner s - 1 (when there is one) to corner s.
    for (int s = 0; s < n; ++s) {
        const BaseSeg<double>* side = c.SegAt(s);
        const int end = s < corners ? s : -1;
        const int start = s > 0 ? s - 1 : (corners == n ? n - 1 : -1);
        if (!side || end < 0 || start < 0 || start == end)
            continue;  // a free end leaves the side whole
        const double L = side->CalcLength(), sum = in[size_t(end)] + out[size_t(start)];
        if (!(sum > L))
            continue;
        mostIn[size_t(end)] = std::min(mostIn[size_t(end)], L * in[size_t(end)] / sum);
        mostOut[size_t(start)] = std::min(mostOut[size_t(start)], L * out[size_t(start)] / sum);
    }
    for (int j = 0; j < corners; ++j) {
        const size_t u = size_t(j);
        const BaseSeg<double>*A, *B;
        if (!ok[u] || !sides(j, A, B) || (in[u] <= mostIn[u] && out[u] <= mostOut[u]))
            continue;
        if (A->Count() == 2 && B->Count() == 2)
            ok[u] = LineCorn(cuts[u], *A, *B, mode, vals[j], std::min(mostIn[u], mostOut[u]));
        else
            ok[u] = HeldCurvedCorn(cuts[u], set, cur, j, (j + 1) % n, vals[j], mostIn[u], mostOut[u], tol);
    }
}

}  // namespace

bool Curs::RoundCorn(Curs& out, DynamicArray<int>* rounded, Container<DynamicArray<double>>& values,
                     const ec_RoundMode& mode, double tol) {
    using namespace cursround;
    if (&out == this || !(tol >= 0) || !HasAllValues(CurList, values))
        return false;
    const auto md = e_RoundMode(mode.Int());
    // Curves without corners are copied through one remap, so that points
    // they share stay shared in out.
    std::unique_ptr<Remap<double>> toOut;
    const int count = CurList.Count();
    for (int i = 0; i < count; ++i) {
        Cur* c = CurList[i];
        if (!c)
            continue;
        const int n = c->SegCount();
        const int corners = CornerCount(*c);
        if (corners == 0) {
            if (!rounded) {
                if (!toOut)
                    toOut = std::make_unique<Remap<double>>(*out.PntStore, *PntStore, e_RemapMode_Leg);
                out.AddCurEx(*toOut, *c, 16);
            }
            continue;
        }
        c->IniCutCur();
        Curs T;
        Remap<double> remap(*T.PntStore, *PntStore, e_RemapMode_Leg);
        // The corner points of this curve that got a piece; a corner left
        // sharp is not listed, so its sides are kept across it.
        DynamicArray<int> done;
        const DynamicArray<double>& vals = *values[i];
        std::vector<CornCut> cuts;
        std::vector<char> ok;
        PlanCorners(cuts, ok, *this, i, corners, vals, md, tol);
        for (int j = 0; j < corners; ++j) {
            const int k = (j + 1) % n;
            const BaseSeg<double>* A = c->SegAt(j);
            const CornCut& cut = cuts[size_t(j)];
            if (!ok[size_t(j)] || AddCornPiece(T, cut, md, c->sketch) < 0)
                continue;
            c->cutCur->AddFootCutThresh(SegCutLeg<double>(cut.pA, cut.tA), j, tol);
            c->cutCur->AddFootCutThresh(SegCutLeg<double>(cut.pB, cut.tB), k, tol);
            done.Add(A->Pnt(A->Count() - 1), corners);
        }
        if (rounded)
            rounded->Add(i, count);
        Container<Cur> pieces;
        c->DivideFromCuts(remap, pieces, f_CutCurFlag_NewCur, tol);
        c->ResetCuts();
        // The stretch across a rounded corner, between its two cuts, is two
        // segments meeting at the corner's point: the piece replaces it.
        DynamicArray<uint8_t> corner;
        corner.ReAlloc(T.PntStore->Count());
        for (int p = 0; p < corner.Count(); ++p)
            corner[p] = 0;
        for (int d = 0; d < done.Count(); ++d) {
            const int p = done[d];
            const int q = p >= 0 && p < remap.table.Count() ? remap.table[p] : -1;
            if (q >= 0 && q < corner.Count())
                corner[q] = 1;
        }
        for (int m = 0; m < pieces.Count(); ++m) {
            Cur* piece = pieces.items[m];
            if (!piece)
                continue;
            if (piece->SegCount() == 2 && piece->SegAt(0)) {
                const BaseSeg<double>& s = *piece->SegAt(0);
                const int q = s.Pnt(s.Count() - 1);
                if (q >= 0 && q < corner.Count() && corner[q])
                    continue;
            }
            pieces.items[m] = nullptr;
            T.CurList.Add(piece, pieces.Count());
        }
        T.Join(tol);
        // Every curve of T is of this curve: its colour, whatever the join
        // made of the pieces.
        for (int m = 0; m < T.CurCount(); ++m)
            if (Cur* t = T.CurList[m]) {
                t->sketch = c->sketch;
                t->sketchCol = c->sketch;
            }
        out.AddCurs(*out.PntStore, T);
    }
    return true;
}
