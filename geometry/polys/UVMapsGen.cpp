// UV maps of the polygon set: the planar and quad-grid generators.

#include "geometry/polys/Polys.h"
#include "geometry/polys/UVMaps.h"

namespace {

// Sizes below this (1e-5 as a single-precision value) give no tiling.
constexpr double kMinUVSize = 9.999999747378752e-6;

}  // namespace

// Appends one new UV for each valid corner of the face and points the list at it, so corners
// shared with a neighbouring face do not share an entry. Entries the list named before stay in the
// table. Each early return comes before the first write and leaves map and list as they were.
template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::MapPlanar(const PlanarUVCS<T>& uvcs, const Polys& polys,
                                     const st_UV_OPTIONS& opt) {
    const int face = uvcs.index;
    const Pol* f = face >= 0 && face < polys.pols.Count() ? polys.pols[face] : nullptr;
    DynamicArray<int>* l = List(face);
    if (!f || !l)
        return;
    CSys<T> cs;
    cs.AllocUVleg(uvcs.o, uvcs.u, uvcs.v);
    T su, sv;
    // Real-world sizes are the length of one tile: 3 units along cs.I with SizeU 2 gives u = 1.5.
    // Otherwise the distances from the frame's origin to its u and v points count as 1.
    if (opt.RealWorld) {
        su = T(opt.SizeU);
        sv = T(opt.SizeV);
        if (su < kMinUVSize || sv < kMinUVSize)
            return;
    } else {
        su = uvcs.o.Dist(uvcs.u);
        sv = uvcs.o.Dist(uvcs.v);
        // A frame point on the origin gives no scale.
        if (!(su > 0) || !(sv > 0))
            return;
    }
    // The shorter count bounds both the corner reads and the list writes should the two differ.
    const int n = f->Count() < l->Count() ? f->Count() : l->Count();
    for (int k = 0; k < n; ++k) {
        const int p = f->corners[k];
        // A corner that names no point keeps its old list entry, and the table gets nothing for
        // it.
        if (!polys.pnts.IsPnt(p))
            continue;
        const Vec3<T> d = polys.pnts.Pos(p) - cs.O;
        uvs.Add(UV(d.Dot(cs.I) / su, d.Dot(cs.J) / sv), n);
        (*l)[k] = uvs.Count() - 1;
    }
}

// Works in two passes: first a UV for every node, its table index kept in idx, then each cell's
// face looks up its corners by point index. In lengths, x runs along i and y along j, the last row
// and column serving as the totals.
template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::MapQuadGrid(const DynamicGrid<int>& nodes, const DynamicGrid<Vec2<T>>& lengths,
                                       const DynamicGrid<int>* quads, const Polys& polys,
                                       const st_UV_OPTIONS& opt) {
    const int R = nodes.CountU(), C = nodes.CountV();
    if (R == 0 || C == 0 || lengths.CountU() != R || lengths.CountV() != C)
        return;
    // Nodes naming the same point still get separate entries, so where a grid closes on itself the
    // seam can hold both its start and its end value.
    DynamicGrid<int> idx;
    idx.Alloc(R, C);
    uvs.ReAllocMem(uvs.Count() + R * C);
    if (!opt.RealWorld && opt.StretchMode == 1) {
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                // Node indices serve as UVs, so each cell covers exactly one unit square whatever
                // its size.
                uvs.Add(UV(T(i), T(j)), R * C);
                idx[i][j] = uvs.Count() - 1;
            }
    } else {
        // Row e has the largest y total and column f the largest x total; on a tie the first one
        // stays.
        int e = 0, f = 0;
        for (int i = 1; i < R; ++i)
            if (lengths[i][C - 1].y > lengths[e][C - 1].y)
                e = i;
        for (int j = 1; j < C; ++j)
            if (lengths[R - 1][j].x > lengths[R - 1][f].x)
                f = j;
        T uScale = 1, vScale = 1;
        if (opt.RealWorld && opt.StretchMode != 5) {
            // Mode 3 leaves u and mode 4 leaves v running from 0 to 1. The scale comes from the
            // longest line alone: a total of 4 with SizeU 2 gives uScale 2.
            const bool setU = opt.StretchMode != 3, setV = opt.StretchMode != 4;
            if (setV && opt.SizeV > kMinUVSize)
                vScale = lengths[e][C - 1].y / T(opt.SizeV);
            if (setU && opt.SizeU > kMinUVSize)
                uScale = lengths[R - 1][f].x / T(opt.SizeU);
        }
        // Zero lengths fall back to the longest column or row; a grid
        // without length gives 0.
        auto ratio = [](T a, T b) { return b != 0 ? a / b : T(0); };
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                // Each column is divided by its own total, so x values 0, 1, 4 give u = 0, 0.25,
                // 1, and all columns with a length end at the same uScale.
                const T u = lengths[R - 1][j].x != 0 ? lengths[i][j].x * uScale / lengths[R - 1][j].x
                                                     : ratio(lengths[i][f].x * uScale, lengths[R - 1][f].x);
                const T v = lengths[i][C - 1].y != 0 ? lengths[i][j].y * vScale / lengths[i][C - 1].y
                                                     : ratio(lengths[e][j].y * vScale, lengths[e][C - 1].y);
                uvs.Add(UV(u, v), R * C);
                idx[i][j] = uvs.Count() - 1;
            }
    }
    // A quads grid with too few cells is ignored as a whole, and the topology finds every face.
    const bool quadsFit = quads && quads->CountU() >= R - 1 && quads->CountV() >= C - 1;
    DynamicArray<int> four, at;
    four.ReAlloc(4);
    for (int i = 0; i + 1 < R; ++i)
        for (int j = 0; j + 1 < C; ++j) {
            // The corners go row by row, not round the cell; ni, nj and four only have to agree on
            // k, since the writes below match by point.
            const int ni[4] = {i, i, i + 1, i + 1}, nj[4] = {j, j + 1, j, j + 1};
            for (int k = 0; k < 4; ++k)
                four[k] = nodes[ni[k]][nj[k]];
            const int face = quadsFit ? (*quads)[i][j] : polys.polTopo.FindNPntSharedPol(four);
            DynamicArray<int>* l = List(face);
            if (!l)
                continue;
            for (int k = 0; k < 4; ++k) {
                // A face may hold a point at several positions, and all of them get this node's
                // UV. If two nodes of a cell name one point, the later k wins. Other corners of
                // the face keep their entries.
                polys.polTopo.PntInPolIncid(at, four[k], face);
                for (int q = 0; q < at.Count(); ++q)
                    if (at[q] < l->Count())
                        (*l)[at[q]] = idx[ni[k]][nj[k]];
            }
        }
}

// The bodies are visible only in this file, so the double versions that the set uses must be
// instantiated here.
template void UVMap<Polys, Pol, double>::MapPlanar(const PlanarUVCS<double>&, const Polys&,
                                                   const st_UV_OPTIONS&);
template void UVMap<Polys, Pol, double>::MapQuadGrid(const DynamicGrid<int>&,
                                                     const DynamicGrid<Vec2<double>>&,
                                                     const DynamicGrid<int>*, const Polys&,
                                                     const st_UV_OPTIONS&);
