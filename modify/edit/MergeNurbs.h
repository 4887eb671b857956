#pragma once
// The weld: an edge operation that merges, within a tolerance, the
// coincident points of the picked edges into one point each, curve edges
// lying on other curve or surface edges, and surfaces repeated over the same
// points. Its result holds the rebuilt curves and surfaces of the source
// elements it touched; those source elements are replaced.
//
// Bodies by step: MergeNurbs.cpp (construction, the whole run, points taken
// as merged), MergeNurbsEdg.cpp (edge comparison and groups),
// MergeNurbsSur.cpp (surfaces over the same points), MergeNurbsOut.cpp
// (rebuilt curves and surfaces), MergeNurbsDraw.cpp (what was found).
//
// The surface merge compares only elements of the list of replaced ones:
// elements the weld does not replace are neither compared nor written.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "geometry/base/Remap.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

// What the weld merges.
enum f_MergeFlag : uint32_t {
    f_MergeFlag_None = 0,
    f_MergeFlag_Pnt = 0x1,        // coincident points of picked edges
    f_MergeFlag_Edg = 0x2,        // coincident curve edges
    f_MergeFlag_Sur = 0x4,        // surfaces over the same points
    f_MergeFlag_SkipColor = 0x8,  // elements of sketch colour 1000 take no part
};
inline constexpr f_MergeFlag operator|(f_MergeFlag a, f_MergeFlag b) {
    return f_MergeFlag(uint32_t(a) | uint32_t(b));
}

// How two edges compare.
enum e_MergeEdgRes : int32_t {
    e_MergeEdgRes_Merged = 0,     // they coincide through merged points
    e_MergeEdgRes_Same = 1,       // the same point indices already
    e_MergeEdgRes_Different = 2,  // different edges
};

template <class T>
class MergeNurbs : public EtpNurbs<T> {
public:
    // The listed edges picked; every source element with a picked edge is
    // replaced. Runs the whole weld.
    MergeNurbs(const Nurbs<T>& src, const DynamicArray<EdgTopo>& picked, f_MergeFlag flags, double tol);
    // Every edge of every source element picked; the elements whose kind is
    // in filter are replaced. Runs the whole weld.
    MergeNurbs(const Nurbs<T>& src, f_Elem filter, f_MergeFlag flags, double tol);
    ~MergeNurbs() override = default;

    // The edge operation's own Alloc (picks and records) stays reachable.
    using EtpNurbs<T>::Alloc;
    // The weld: point groups, edge groups and surface groups as the flags
    // say, the replaced elements rebuilt, their points remapped into the
    // result (merged ones onto their group's first point) and the UV maps
    // renumbered. Nothing without a live source.
    void Alloc(double tol);

    // ---- edges (MergeNurbsEdg.cpp)

    // Compares the point lists of two edges of equal length (closed ones may
    // start anywhere); indices match when equal or in one point group.
    e_MergeEdgRes Is2EdgMerged(const DynamicArray<int>& a, const DynamicArray<int>& b, bool closed) const;
    // Puts pick b into pick a's edge group (made when a has none), unless the
    // edges differ, b is grouped already, or both are surface edges already
    // shared.
    void AllocMEdgBtoA(int pickA, int pickB, uint32_t flagA, uint32_t flagB, e_MergeEdgRes res);
    // Groups the coincident picked edges of the replaced elements, then marks
    // the edges the merge removes as deleted.
    void AllocMEdg(double tol);
    // The picked edge collapses to a point, or it is a curve edge lying on a
    // surface edge or on an earlier curve edge of its group.
    bool IsEtpMergedDel(int pick) const;

    // ---- surfaces (MergeNurbsSur.cpp)

    // Marks buff[p] = a for every point of surface a and every member of its
    // points' groups; returns a's position count.
    int MergeSur_CalcBuffSurA(int a, DynamicArray<int>& buff) const;
    // Every position of surface b is on a point marked a, and b has n
    // positions.
    bool MergeSur_IsEqualPointsSurB(int a, int b, int n, const DynamicArray<int>& buff) const;
    // Puts surface b into surface a's group (made when a has none) unless b
    // has one.
    void AllocMSur_Merge2Sur(int a, int b);
    // Groups the replaced surfaces that lie over the same points.
    void AllocMSur(double tol);

    // ---- output (MergeNurbsOut.cpp)

    // The curve's runs of segments the merge keeps, each a new curve of the
    // result (a closed curve's run may wrap), with their output edges.
    void AllocMergedCursOut(int elem);
    // The surface or face cloned into the result with its output edges,
    // unless it is a later member of a surface group; when the merge took
    // edges of it away, a copy without them (its points marked changed, no
    // output edges). A copy that cannot be made or whose loops do not close
    // is dropped and the source recorded as a surface group of one, which
    // the drawing marks.
    void AllocMergedSurfOut(int elem);
    // Source element elem as a surface group of its own (nothing when it is
    // in one).
    void AddSingleSurGroup(int elem);
    // Every unchanged reference of a result element whose point is in a
    // point group is taken as merged.
    void DirtyMPntsPref();

    // ---- drawing (MergeNurbsDraw.cpp)

    // Point groups at their first point with their member counts, the first
    // edge of every edge group of two or more, and the member count of every
    // surface group at its first surface's centre.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    uint32_t mergeFlags = 0;         // f_MergeFlag
    MergePnts<T> pntMerge;           // groups of coincident source points
    DynamicArray<int> edgGroupOf;    // per picked edge: its edge group, -1 none
    DynamicArray<int> edgMembers;    // picked edges, group after group
    DynamicArray<Interval> edgGrps;  // per edge group: its run of members
    DynamicArray<int> surGroupOf;    // per source element: its surface group, -1 none
    DynamicArray<int> surMembers;    // source elements, group after group
    DynamicArray<Interval> surGrps;  // per surface group: its run of members

private:
    // Appends member m to group g, keeping every group's run contiguous.
    static void AddGroupMember(DynamicArray<int>& members, DynamicArray<Interval>& groups,
                               DynamicArray<int>& groupOf, int g, int m);
    bool IsSkipped(const Element<T>& el) const {
        return (mergeFlags & f_MergeFlag_SkipColor) && el.sketch == kSketchColourNoMerge;
    }
};

// Sketch colour drawing colour of the weld's marks.
inline constexpr int kMergeDrawCol = 3;

extern template class MergeNurbs<double>;
