// The roof skeleton's faces as closed point loops and flat surfaces. A face
// is bounded by its eave and the slopes on its sides; coplanar faces that
// share a slope are joined by a RoofConnect and written as one surface.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "architecture/roofs/RoofSkeleton.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

namespace roof_skel_export {

struct DEdge {
    int a, b;
    bool used;
};

// The representative of r (path halving).
inline int Find(DynamicArray<int>& parent, int r) {
    while (parent[r] != r) {
        parent[r] = parent[parent[r]];
        r = parent[r];
    }
    return r;
}

}  // namespace roof_skel_export

bool RoofSkeleton::RunLoop(DynamicArray<int>& loop, const DynamicArray<char>& inGroup,
                           const DynamicArray<int>& runsIn) const {
    using roof_skel_export::DEdge;
    loop.Reset();
    DynamicArray<DEdge> edges;
    // The eaves in outline order, then the slopes with the group on one side,
    // each turned to have the group on its left.
    for (int i = 0; i < runsIn.Count(); ++i) {
        const Run& R = m_runs[runsIn[i]];
        for (int k = 0; k < R.faceCount; ++k) {
            const RoofSurfLeg& f = *faces[(R.firstFace + k) % faces.Count()];
            edges.Add(DEdge{f.startPnt, f.endPnt, false}, 16);
        }
    }
    for (int s = 0; s < slopes.Count(); ++s) {
        const RoofSlopeLeg& S = slopes[s];
        if (!S.live)
            continue;
        const bool l = inGroup[faces[S.left]->run] != 0, r = inGroup[faces[S.right]->run] != 0;
        if (l == r)
            continue;
        if (S.end < 0)
            return false;  // not closed
        edges.Add(l ? DEdge{S.start, S.end, false} : DEdge{S.end, S.start, false}, 16);
    }
    if (edges.Count() < 3)
        return false;
    // A whisker walked out and back (no area) drops out.
    for (int i = 0; i < edges.Count(); ++i)
        for (int j = i + 1; j < edges.Count() && !edges[i].used; ++j)
            if (!edges[j].used && edges[j].a == edges[i].b && edges[j].b == edges[i].a)
                edges[i].used = edges[j].used = true;
    if (edges[0].used)
        return false;
    // Walk with the face on the left: at each point the next edge is the
    // first one clockwise from the way back.
    edges[0].used = true;
    loop.Add(edges[0].a, edges.Count());
    int prev = edges[0].a, cur = edges[0].b;
    for (int guard = 0; guard <= edges.Count(); ++guard) {
        const Vec2<double> here = pnts[cur].local;
        Vec2<double> back = pnts[prev].local - here;
        const double aBack = std::atan2(back.y, back.x);
        int best = -1;
        double bestCw = 0;
        for (int j = 0; j < edges.Count(); ++j) {
            if (edges[j].a != cur || (edges[j].used && j != 0))
                continue;
            const Vec2<double> d = pnts[edges[j].b].local - here;
            double cw = aBack - std::atan2(d.y, d.x);
            while (cw <= 0)
                cw += 2 * std::numbers::pi;
            while (cw > 2 * std::numbers::pi)
                cw -= 2 * std::numbers::pi;
            if (best < 0 || cw < bestCw) {
                best = j;
                bestCw = cw;
            }
        }
        if (best < 0)
            return false;
        if (best == 0) {
            for (int j = 0; j < edges.Count(); ++j)
                if (!edges[j].used)
                    return false;  // more than one loop
            return loop.Count() >= 3;
        }
        edges[best].used = true;
        loop.Add(cur, edges.Count());
        prev = cur;
        cur = edges[best].b;
    }
    return false;
}

void RoofSkeleton::ExportLoops(Container<DynamicArray<int>>& loops) {
    using roof_skel_export::Find;
    const int nr = m_runs.Count();
    if (nr == 0)
        return;
    // Coplanar runs meeting along a slope are one group.
    DynamicArray<int> parent;
    parent.ReAllocMem(nr);
    for (int r = 0; r < nr; ++r)
        parent.Add(r, nr);
    connects.Reset();
    for (int i = 0; i < faces.Count(); ++i)
        faces[i]->forwardConnect = faces[i]->backwardConnect = -1;
    auto connect = [&](int a, int b) {
        connects.Add(RoofConnect{a, b}, 16);
        faces[b]->forwardConnect = connects.Count() - 1;
        faces[a]->backwardConnect = connects.Count() - 1;
    };
    for (int r = 0; r < nr; ++r) {
        // Collinear neighbours of one run.
        const Run& R = m_runs[r];
        int last = -1;
        for (int k = 0; k < R.faceCount; ++k) {
            const int j = (R.firstFace + k) % faces.Count();
            if (faces[j]->m.LengthSq() == 0)
                continue;
            if (last >= 0)
                connect(j, last);
            last = j;
        }
    }
    for (int s = 0; s < slopes.Count(); ++s) {
        const RoofSlopeLeg& S = slopes[s];
        if (!S.live)
            continue;
        const int a = faces[S.left]->run, b = faces[S.right]->run;
        if (Find(parent, a) == Find(parent, b))
            continue;
        const double c = faces[S.left]->planeNormal.Dot(faces[S.right]->planeNormal);
        if (c < std::cos(kCoplanarAngle))
            continue;
        parent[Find(parent, a)] = Find(parent, b);
        connect(S.left, S.right);
    }
    for (int i = 0; i < faces.Count(); ++i)
        faces[i]->exported = false;
    DynamicArray<char> done, inGroup;
    for (int r = 0; r < nr; ++r) {
        done.Add(0, nr);
        inGroup.Add(0, nr);
    }
    DynamicArray<int> runsIn, one, loop;
    auto emit = [&](const DynamicArray<int>& rs) {
        for (int i = 0; i < rs.Count(); ++i)
            inGroup[rs[i]] = 1;
        const bool ok = RunLoop(loop, inGroup, rs);
        for (int i = 0; i < rs.Count(); ++i)
            inGroup[rs[i]] = 0;
        if (!ok)
            return false;
        loops.Add(new DynamicArray<int>(loop), 16);
        for (int i = 0; i < rs.Count(); ++i) {
            const Run& R = m_runs[rs[i]];
            for (int k = 0; k < R.faceCount; ++k)
                faces[(R.firstFace + k) % faces.Count()]->exported = true;
        }
        return true;
    };
    for (int j = 0; j < faces.Count(); ++j) {
        const int r = faces[j]->run;
        if (r < 0 || done[r])
            continue;
        const int g = Find(parent, r);
        runsIn.Reset();
        for (int k = 0; k < nr; ++k)
            if (!done[k] && Find(parent, k) == g) {
                runsIn.Add(k, 8);
                done[k] = 1;
            }
        if (emit(runsIn) || runsIn.Count() == 1)
            continue;
        // A group that does not close as one: its runs one by one.
        for (int i = 0; i < runsIn.Count(); ++i) {
            one.Reset();
            one.Add(runsIn[i], 1);
            emit(one);
        }
    }
}

int RoofSkeleton::ExportSurfaces(Polys& out) {
    Container<DynamicArray<int>> loops;
    ExportLoops(loops);
    int made = 0;
    DynamicArray<int> idx;
    for (int i = 0; i < loops.Count(); ++i) {
        const DynamicArray<int>& l = *loops[i];
        idx.Reset();
        bool ok = true;
        for (int k = 0; k < l.Count() && ok; ++k) {
            const int p = pnts[l[k]].index;
            ok = out.pnts.IsPnt(p);
            idx.Add(p, l.Count());
        }
        if (!ok)
            continue;
        auto* s = new FSurf(out.pnts);
        s->AllocPolygon(idx);
        s->RefreshBoxRecur();
        s->AlignSurf(m_frame.K);
        out.surfs.Add(s, 16);
        ++made;
    }
    return made;
}
