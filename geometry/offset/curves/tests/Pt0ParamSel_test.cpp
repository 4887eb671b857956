// Picked corners with values: the stored records byte for byte with their
// zeroed gap, every truncation, random damage and unsorted or negative
// records refused with the list kept, and the (element, loop) pairs.

#include "geometry/offset/curves/Pt0ParamSel.h"

#include <gtest/gtest.h>

#include "data_structures/cell/tests/StoredCellChecks.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"

namespace Pt0ParamSelTest {

namespace {

// Builds small pick lists by hand and checks three things: the byte image a list is stored as, the
// refusal of damaged images, and the grouping of records by element and loop. P makes one record
// and Fill the standard list of four. Fill's order matters, since unsorted records are refused on
// reading.
PtParam<double> P(int elem, int loop, int edge, double v) {
    PtParam<double> p;
    p.pt.elem = elem;
    p.pt.loop = loop;
    p.pt.edge = edge;
    p.val = v;
    return p;
}

// The reset makes the result the same four records whatever the list held before.
void Fill(Pt0ParamSel<double>& s) {
    s.pts.Reset();
    for (const PtParam<double>& p : {P(0, 0, 1, 0.5), P(0, 0, 2, 0.25), P(0, 1, 0, 1.0), P(2, 0, 3, 2.0)})
        s.pts.Add(p, 4);
}

}  // namespace

TEST(Pt0ParamSel, RecordsAreFortyBytesWithAZeroGap) {
    Pt0ParamSel<double> s;
    s.pts.Add(P(3, 1, 2, 0.75), 1);
    s.pts[0].pt.pnt = 4;
    s.pts[0].pt.point = 9;
    Put p;
    // After the count 1, eight 32-bit values take 32 bytes and the double 8, which makes 40. The
    // last zero is the gap that brings the double to offset 32 of the record.
    p.i32(1).i32(3).i32(1).i32(2).i32(4).i32(0).i32(0).i32(9).i32(0).f64(0.75);
    EXPECT_EQ(RecordBytes(s), p.b);
    EXPECT_STREQ(s.CellName(), "PT0SELD");
    Pt0ParamSel<double> back;
    ASSERT_TRUE(ReadRecordBytes(back, p.b, 2020.0));
    EXPECT_TRUE(back.IsEqual(s));
}

TEST(Pt0ParamSel, DamagedRecordsAreRefusedAndTheListKept) {
    storedcell::ExpectTruncationsRefused<Pt0ParamSel<double>>(Fill, 2020.0);
    storedcell::ExpectDamageHandled<Pt0ParamSel<double>>(Fill, 2020.0, 40u, 2000);
    Pt0ParamSel<double> out;
    // Element 1 before element 0 breaks the sort order; each record is valid by itself.
    out.pts.Add(P(1, 0, 0, 1), 2);
    out.pts.Add(P(0, 0, 0, 1), 2);
    Pt0ParamSel<double> neg;
    neg.pts.Add(P(-1, 0, 0, 1), 1);
    for (const Pt0ParamSel<double>* bad : {&out, &neg}) {
        Pt0ParamSel<double> s;
        Fill(s);
        EXPECT_FALSE(ReadRecordBytes(s, RecordBytes(*bad), 2020.0));
        // The bad lists hold 2 and 1 records, so a count of 4 shows that neither replaced the
        // filled one.
        EXPECT_EQ(s.pts.Count(), 4);
    }
}

// (0,0), (0,0), (0,1), (2,0): three pairs; the runs from each first record.
TEST(Pt0ParamSel, ElementLoopPairsAndTheirRuns) {
    Pt0ParamSel<double> s;
    EXPECT_EQ(s.CalcElemIhCnt(), 0);
    Fill(s);
    EXPECT_EQ(s.CalcElemIhCnt(), 3);
    Interval run;
    ASSERT_TRUE(s.CalcElemIhIntr(run, 0));
    // An interval is a start and a length: records 0 and 1 share the pair (0,0).
    EXPECT_EQ(run, Interval(0, 2));
    ASSERT_TRUE(s.CalcElemIhIntr(run, 2));
    EXPECT_EQ(run, Interval(2, 1));
    // The argument is a record index, not a pair index: 3 is accepted although there are only
    // three pairs.
    ASSERT_TRUE(s.CalcElemIhIntr(run, 3));
    EXPECT_EQ(run, Interval(3, 1));
    EXPECT_FALSE(s.CalcElemIhIntr(run, 4));
    EXPECT_FALSE(s.CalcElemIhIntr(run, -1));
    // A refused index leaves the caller's interval as the last success set it.
    EXPECT_EQ(run, Interval(3, 1));
}

}  // namespace Pt0ParamSelTest
