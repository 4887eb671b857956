/*
 * Stores, restores and compares a sorted list of corner records and splits it into runs of equal
 * element and loop. Counting and run lookup compare neighbours only, so they depend on the sort
 * order, which Import checks but Export takes as given. Both directions pass each record through
 * one fixed byte layout.
 */
#include "geometry/offset/curves/Pt0ParamSel.h"

#include <cstring>

namespace {

template <class T>
void PackPt(unsigned char* b, const PtParam<T>& p) {
    // The eighth word is written as zero so that equal records give equal bytes; UnpackPt ignores
    // it. With an 8-byte value the record is 32 + 8 = 40 bytes.
    const int32_t w[8] = {p.pt.elem, p.pt.loop, p.pt.edge, p.pt.pnt, p.pt.u, p.pt.v, p.pt.point, 0};
    std::memcpy(b, w, sizeof w);
    std::memcpy(b + sizeof w, &p.val, sizeof(T));
}

template <class T>
void UnpackPt(PtParam<T>& p, const unsigned char* b) {
    int32_t w[8];
    std::memcpy(w, b, sizeof w);
    p.pt = PntTopo{w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
    std::memcpy(&p.val, b + sizeof w, sizeof(T));
}

// The pair of a record: element, then loop.
template <class T>
bool IsNewPair(const PtParam<T>& a, const PtParam<T>& b) {
    return b.pt.elem > a.pt.elem || (b.pt.elem == a.pt.elem && b.pt.loop > a.pt.loop);
}

}  // namespace

template <class T>
int Pt0ParamSel<T>::CalcElemIhCnt() const {
    if (pts.Count() == 0)
        return 0;
    int n = 1;
    // Pairs (0,0), (0,0), (0,1), (2,0) step up twice after the first record, giving 3.
    for (int i = 1; i < pts.Count(); ++i)
        if (IsNewPair(pts[i - 1], pts[i]))
            ++n;
    return n;
}

template <class T>
bool Pt0ParamSel<T>::CalcElemIhIntr(Interval& run, int first) const {
    if (first < 0 || first >= pts.Count())
        return false;
    int end = first + 1;
    while (end < pts.Count() && pts[end].pt.elem == pts[first].pt.elem &&
           pts[end].pt.loop == pts[first].pt.loop)
        ++end;
    // Start and length, not start and end. Records before first are not looked at, so a first
    // inside a run yields only its remainder.
    run = Interval(first, end - first);
    return true;
}

template <class T>
bool Pt0ParamSel<T>::Export(MemBlockW& w) const {
    const int32_t n = pts.Count();
    if (!w.WriteNextRaw(&n, sizeof n))
        return false;
    unsigned char b[kRecordSize];
    for (int i = 0; i < n; ++i) {
        PackPt(b, pts[i]);
        if (!w.WriteNextRaw(b, kRecordSize))
            return false;
    }
    return true;
}

template <class T>
bool Pt0ParamSel<T>::Import(MemBlockR& r, double /*version*/) {
    int32_t n = 0;
    // Dividing the bytes left, rather than multiplying n, cannot overflow, and it bounds the
    // allocation below.
    if (!r.ReadNext(n) || n < 0 || uint64_t(n) > r.GetRestSize() / kRecordSize)
        return false;
    DynamicArray<PtParam<T>> read;
    read.ReAlloc(n);
    unsigned char b[kRecordSize];
    for (int i = 0; i < n; ++i) {
        if (!r.ReadNextRaw(b, kRecordSize))
            return false;
        UnpackPt(read[i], b);
        // Equal neighbours pass, so duplicate corners are accepted.
        if (read[i].pt.elem < 0 || read[i].pt.loop < 0 || (i > 0 && read[i] < read[i - 1]))
            return false;
    }
    pts = read;
    return true;
}

template <class T>
void Pt0ParamSel<T>::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(kCellKey))
        pts = static_cast<const Pt0ParamSel&>(other).pts;
}

template <class T>
bool Pt0ParamSel<T>::IsEqual(const Cell& other) const {
    // The key must match before the cast below is valid.
    if (other.CellSKey() != CellSKey())
        return false;
    const auto& o = static_cast<const Pt0ParamSel&>(other);
    if (o.pts.Count() != pts.Count())
        return false;
    for (int i = 0; i < pts.Count(); ++i)
        if (!(pts[i].pt == o.pts[i].pt) || !IsSameCellValue(pts[i].val, o.pts[i].val))
            return false;
    return true;
}

template class Pt0ParamSel<double>;
