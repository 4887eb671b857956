// What a flat face's offset answers about its offset segments, face curve
// pieces and strips (see OPol.h).

#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"

// Every index is checked against both osegs and pol->segs, so -1 covers a bad loop or position as
// well as an offset segment that is null or has no base.
int OFlat::OSegSPolSPntI(int j, int k) const {
    if (j < 0 || j >= osegs.Count() || j >= pol->segs.Count() || k < 0 || k >= osegs[j]->Count())
        return -1;
    const OffsetSegLegacy<double>* o = (*osegs[j])[k];
    if (o == nullptr || o->base == nullptr)
        return -1;
    // The base's id is its loop position; a base that does not carry it is
    // looked up.
    const Container<BaseSeg<double>>& segs = *pol->segs[j];
    const int id = o->base->id;
    // The id counts only when the segment stored there is this very base; an outdated or negative
    // id drops through to the scan by pointer.
    if (id >= 0 && id < segs.Count() && segs[id] == o->base)
        return id;
    for (int i = 0; i < segs.Count(); ++i)
        if (segs[i] == o->base)
            return i;
    return -1;
}

SPnt* OFlat::OSegSPolSPntMP(int j, int k) const {
    const int pos = OSegSPolSPntI(j, k);
    return pos >= 0 ? pol->PntAt(IhPntI{j, pos}) : nullptr;
}

bool OFlat::IsOSegShaEdg(int j, int k) const {
    return OSegShaEdg(j, k) != nullptr;
}

ShaEdgLeg* OFlat::OSegShaEdg(int j, int k) const {
    const SPnt* p = OSegSPolSPntMP(j, k);
    SEdg* e = p != nullptr ? p->edge.Get() : nullptr;
    return e != nullptr ? e->leg.GetM() : nullptr;
}

// Works backwards from an outline position to a face curve segment: each segment's id indexes ids,
// whose entry names kind, loop and position. The first match in curve order is returned, and {-1,
// -1} when none fits.
IhPntI OFlat::LocateFSurSegI(int kind, const IhPntI& at) const {
    auto matches = [&](int id) {
        if (id < 0 || id >= ids.Count())
            return false;
        const OPolFSurSegIdData& d = ids[id];
        return d.kind == kind && d.loop == at.loop && d.pos == at.index;
    };
    for (int ci = 0; ci < faceCurs.Count(); ++ci) {
        const NurbsCurve<double>* c = faceCurs[ci];
        for (int si = 0; c != nullptr && si < c->SegCount(); ++si) {
            const BaseSeg<double>* s = c->SegAt(si);
            // A null segment is given id -1, which matches turns down before it indexes ids.
            if (matches(s != nullptr ? s->id : -1))
                return IhPntI{ci, si};
        }
    }
    return IhPntI{-1, -1};
}

// With six segments and copies at 1, 2 and 5, the walk starts at 1, finds 2 adjacent, then records
// the runs (2, 5) and (5, 1). A loop without copies leaves out empty.
void OFlat::LocateSidePolBoundaryBaseOsegI(DynamicArray<OFlatRun>& out, int j) const {
    out.Reset();
    if (j < 0 || j >= osegs.Count())
        return;
    const Container<OffsetSegLegacy<double>>& os = *osegs[j];
    const int n = os.Count();
    auto isCopy = [&](int k) { return os[k] != nullptr && os[k]->kind == OffsetSegLegacy<double>::kCopy; };
    int first = -1;
    for (int k = 0; k < n && first < 0; ++k)
        if (isCopy(k))
            first = k;
    if (first < 0)
        return;
    // Once round from the first copy: every gap between two copies is a run.
    int before = first;
    // Counting up to n inclusive ends the walk on first again, which closes the gap that spans
    // index 0. A lone copy among several segments therefore gives one run with before equal to
    // after.
    for (int s = 1; s <= n; ++s) {
        const int k = (first + s) % n;
        if (!isCopy(k))
            continue;
        if (k != (before + 1) % n) {
            OFlatRun r;
            r.before = before;
            r.after = k;
            out.Add(r, 4);
        }
        before = k;
    }
}
