#pragma once
// A model written to a block and read back, its elements checked against
// the ones written, and cut short: the element tests of every stored kind
// end on these.

#include <gtest/gtest.h>

#include <cstddef>

#include "foundation/MemBlock.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace nurbsmodeltest {

// m's block read into n gives as many elements, each of kind type, equal to
// m's and on n's own point store.
inline void ExpectReadsBack(const Nurbs<double>& m, Nurbs<double>& n, int type) {
    MemBlock blk;
    MemBlockW w(blk);
    ASSERT_TRUE(m.Export(w));
    MemBlockR r(blk);
    ASSERT_TRUE(n.Import(r, kNurbsDataVer));
    ASSERT_EQ(n.elems.Count(), m.elems.Count());
    for (int i = 0; i < n.elems.Count(); ++i) {
        ASSERT_EQ(n.elems[i]->Type(), type) << i;
        EXPECT_TRUE(n.elems[i]->IsEqual(*m.elems[i])) << i;
        EXPECT_EQ(n.elems[i]->points, &n.pnts) << i;
    }
}

// e added to m as its next element, of material mat.
inline void AddElem(Nurbs<double>& m, Element<double>* e, int mat) {
    e->elemIndex = m.elems.Count();
    e->mat = mat;
    m.elems.Add(e, 4);
}

// Every third length of b short of the whole fails to read into a model
// fill(m) made and leaves its count elements.
template <class Fill>
void ExpectShortBlocksFail(const Bytes& b, Fill fill, int count) {
    for (size_t n = 0; n + 1 < b.size(); n += 3) {
        Nurbs<double> part;
        fill(part);
        EXPECT_FALSE(ReadRecordBytes(part, Bytes(b.begin(), b.begin() + long(n)), kNurbsDataVer)) << n;
        EXPECT_EQ(part.elems.Count(), count);
    }
}

// A model whose store holds copies of pts' points (each with room for grow
// more), for an element test's surfaces to be written with.
inline void CopyPoints(Nurbs<double>& m, const Points<double>& pts, int grow) {
    for (int i = 0; i < pts.Count(); ++i)
        m.pnts.AddPoint(pts.Pos(i), grow);
}

}  // namespace nurbsmodeltest
