// The railing's filling: pieces of the line between its ends, posts or
// sub-posts, each made a sheet between two heights, or a closed slab of a
// thickness.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "architecture/stairs/RailingBuilder.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"

using namespace railing_detail;

namespace {

// The line between arc lengths a and b (a copy of the whole line when they
// reach past its ends).
void Piece(Container<Chain>& out, const Chain& line, double a, double b, double L, double tol) {
    auto* c = new Chain;
    if (a <= 0 && b >= L)
        CloneChain(*c, line);
    else
        CropChain(*c, line, a, b, tol);
    out.Add(c, 4);
}

// Pieces between consecutive positions, f kept free at both ends.
void Between(Container<Chain>& out, const Chain& line, const DynamicArray<double>& p, double f, double L,
             double tol) {
    for (int i = 0; i + 1 < p.Count(); ++i)
        Piece(out, line, p[i] + f, p[i + 1] - f, L, tol);
}

// Copies of the chain moved by v, on new points of table joined as a chain.
void Lifted(Chain& out, const Chain& src, const V3& v, bool closed, Points<double>& table) {
    for (int i = 0; i < src.Count(); ++i)
        if (Seg* c = src[i] ? src[i]->CloneNoPnt() : nullptr) {
            c->MoveCpBB(v);
            out.Add(c, src.Count());
        }
    Seg::RefreshNoPntCur(table, out, closed);
}

// The ruled sides between the two copies, pair by pair; their indices.
DynamicArray<int> Sheet(Container<Surf>& surfs, Points<double>& table, const Chain& lo, const Chain& hi) {
    DynamicArray<int> made;
    const int n = std::min(lo.Count(), hi.Count());
    for (int i = 0; i < n; ++i) {
        const int e = Surf::CreateExtrude2Seg(surfs, table, *lo[i], *hi[i]);
        if (e >= 0)
            made.Add(e, n);
    }
    return made;
}

// Walls over the same points made twice, one for each of the two pieces
// that meet at a joint inside a slab, are both taken away: the slab stays
// closed with each of its edges on two faces.
void DropInnerWalls(Container<Surf>& surfs, int first) {
    std::map<std::vector<int>, int> seen;
    DynamicArray<int> gone;
    for (int i = first; i < surfs.Count(); ++i) {
        DynamicArray<int> p;
        surfs[i]->ExportPnt(p, 0);
        std::vector<int> key(p.begin(), p.end());
        std::sort(key.begin(), key.end());
        key.erase(std::unique(key.begin(), key.end()), key.end());
        auto [it, fresh] = seen.emplace(key, i);
        if (!fresh && it->second >= 0) {
            gone.Add(it->second, 4);
            gone.Add(i, 4);
            it->second = -1;
        }
    }
    if (gone.Count() > 0)
        surfs.Delete(gone);
}

}  // namespace

Interval RailingBuilder::AllocFill(const Chain& line, bool closed, const DynamicArray<double>& posts,
                                   const Container<DynamicArray<double>>& subPosts,
                                   const DynamicArray<double>& subRails) {
    const int first = m_polys.surfs.Count();
    const double L = ChainLength(line), f = m_prm.fillStartEndDrift;
    Container<Chain> pieces;
    switch (m_prm.fillH) {
        case 0:
            for (int j = 0; j < line.Count(); ++j) {
                Chain one;
                one.Add(line[j]->CloneNoPnt(), 1);
                const double l = line[j]->CalcLength();
                Piece(pieces, one, f, l - f, l, m_tol);
            }
            break;
        case 1:
            Piece(pieces, line, f, L - f, L, m_tol);
            break;
        case 2:
            Between(pieces, line, posts, f, L, m_tol);
            break;
        case 3:
            for (int r = 0; r < subPosts.Count(); ++r)
                if (subPosts[r])
                    Between(pieces, line, *subPosts[r], f, L, m_tol);
            break;
        case 4: {
            DynamicArray<double> all(posts);
            for (int r = 0; r < subPosts.Count(); ++r)
                for (int i = 0; subPosts[r] && i < subPosts[r]->Count(); ++i)
                    all.Add((*subPosts[r])[i], 16);
            std::sort(all.begin(), all.end());
            Between(pieces, line, all, f, L, m_tol);
            break;
        }
        default:
            break;
    }
    // The height bands.
    DynamicArray<Vec2<double>> bands;
    if (m_prm.fillV == 0)
        bands.Add(Vec2<double>(m_prm.low + m_prm.fillLowDrift, m_prm.high + m_prm.fillHighDrift), 1);
    else if (m_prm.fillV == 1)
        for (int i = 0; i + 1 < subRails.Count(); ++i)
            bands.Add(Vec2<double>(subRails[i] + m_prm.fillLowDrift, subRails[i + 1] + m_prm.fillHighDrift),
                      subRails.Count());
    for (int k = 0; k < pieces.Count(); ++k) {
        Chain& piece = *pieces[k];
        if (piece.Count() == 0)
            continue;
        Seg::ReduceLinesLeg(piece, nullptr, false, kDeg1);
        for (int j = 0; j + 1 < piece.Count(); ++j)
            if (piece[j]->ConnectPosTan(*piece[j + 1])) {
                piece[j]->RefreshBox();
                piece[j + 1]->RefreshBox();
            }
        // Only the whole of a closed line is closed: a piece of it has ends.
        const bool pieceClosed = closed && IsClosedWithin(piece, m_tol);
        for (int b = 0; b < bands.Count(); ++b)
            AddFilling(piece, pieceClosed, m_prm.fillThickness, bands[b].x, bands[b].y);
    }
    return Interval(first, m_polys.surfs.Count() - first);
}

Interval RailingBuilder::AddFilling(const Chain& piece, bool closed, double thickness, double low,
                                    double high) {
    const int first = m_polys.surfs.Count();
    Container<Surf>& surfs = m_polys.surfs;
    Points<double>& table = m_polys.pnts;
    Room(surfs, 16 + 8 * piece.Count());
    Room(table.pnts, 32 + 32 * piece.Count());
    if (!(thickness > 0)) {
        Chain lo, hi;
        Lifted(lo, piece, m_up * low, closed, table);
        Lifted(hi, piece, m_up * high, closed, table);
        Sheet(surfs, table, lo, hi);
        return Interval(first, surfs.Count() - first);
    }
    DynamicArray<int> side[2];
    for (int s = 0; s < 2; ++s) {
        NOffsetParam p;
        p.dist = thickness / 2;
        p.side = e_CwAcw(s);
        Chain off, lo, hi;
        OffsetSegLegacy<double>::OffsetLegacy(true, off, piece, p, closed, &m_frame, m_tol);
        Lifted(lo, off, m_up * low, closed, table);
        Lifted(hi, off, m_up * high, closed, table);
        side[s] = Sheet(surfs, table, lo, hi);
    }
    if (side[0].Count() != side[1].Count() && piece.Count() > 1) {
        // The sides do not pair up (a fold makes the inner one lose a
        // piece): a slab per segment instead, each closed.
        while (surfs.Count() > first)
            surfs.DeleteLast();
        for (int j = 0; j < piece.Count(); ++j) {
            Chain one;
            one.Add(piece[j]->CloneNoPnt(), 1);
            AddFilling(one, false, thickness, low, high);
        }
        return Interval(first, surfs.Count() - first);
    }
    if (side[0].Count() == side[1].Count()) {
        const int walls = surfs.Count();
        for (int i = 0; i < side[0].Count(); ++i)
            Surf::CreateBridge2Surf(surfs, table, *surfs[side[0][i]], *surfs[side[1][i]]);
        DropInnerWalls(surfs, walls);
    }
    for (int i = 0; i < side[1].Count(); ++i)
        surfs[side[1][i]]->FlipSurf();
    return Interval(first, surfs.Count() - first);
}
