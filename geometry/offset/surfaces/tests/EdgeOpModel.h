#pragma once
// A model under an edge offset or round, as the offset and round tests build
// it: flat faces over store points, the records of the picked edges, the
// surfaces rebuilt from them and the rails of rounded edges.

#include <memory>
#include <vector>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/curves/OSeg.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/ShaEdg.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace edgeop {

// A flat face of one line loop over existing store points.
inline fsuretest::FSur* AddFlat(Nurbs<double>& m, const std::vector<int>& idx) {
    auto s = fsuretest::LoopSurf(m.pnts, {fsuretest::LineLoop(m.pnts, idx)}, 0, m.elems.Count());
    s->loopOrient = fsuretest::GeomOrient(*s);
    fsuretest::FSur* raw = s.release();
    m.elems.Add(raw, 4);
    return raw;
}

template <class Op>
struct Model {
    Nurbs<double> m;
    Op op;
    DynamicArray<int> touched;
    Container<Element<double>> out;
    GrpNewPntCnt cnt;
    // The picks the loops read while they live.
    DynamicArray<EdgTopo> picked;

    // Loops through the picked edges, with the surface and edge records
    // made from them (point topology must be built first).
    std::unique_ptr<Loops<double>> Records(const std::vector<EdgTopo>& picks) {
        picked.Reset();
        for (const EdgTopo& e : picks)
            picked.Add(e, 4);
        auto loops = std::make_unique<Loops<double>>(new NurbsSrcObj<double, EdgTopo>(m, &picked),
                                                     e_LoopsMode_OpenScratch);
        OSur<double>::CreateOSurFromLoops(op.records, &op.shaEdgs, touched, m, *loops);
        CreateOEdgFromLoops(op, op.shaEdgs, op.records, m.elems, *loops);
        return loops;
    }
    // The surfaces rebuilt from the records into out.
    void Rebuild(e_OSegExtend extend, bool strips) {
        OSur<double>::CreateSurfOutFromOSurOEdg(cnt, m.pnts, out, m.elems, op.records, op.shaEdgs, extend,
                                                strips, 0, 1e-9);
    }
};

// A model whose picked edges are rounded.
struct RoundModel : Model<RoundEdgNurbs<double>> {
    using Edg = REdg<double>;

    // Rounds every edge record by valueOf(record) at each of its iso points
    // (a record of another kind gets one value), rebuilds the surfaces and
    // joins the rails' ends at the corners.
    template <class F>
    void Round(F valueOf, e_RoundMode mode) {
        ArrIntrArr<double> values;
        for (int i = 0; i < op.shaEdgs.Count(); ++i) {
            auto* e = dynamic_cast<Edg*>(op.shaEdgs[i]);
            const int n = e != nullptr && e->isoRight.count > 0 ? e->isoRight.count : 1;
            const double v = valueOf(e);
            values.intr.Add(Interval(values.arr.Count(), n), 4);
            for (int k = 0; k < n; ++k)
                values.arr.Add(v, 8);
        }
        Edg::AllocIsoRounds(op.shaEdgs, values, mode, 0);
        Rebuild(e_OSegExtend(2), false);
        for (int i = 0; i < op.shaEdgs.Count(); ++i)
            if (auto* e = dynamic_cast<Edg*>(op.shaEdgs[i]))
                e->AllocRails(out);
        Edg::ConnectRailEndsCorn(op.shaEdgs, op.records);
    }
    // Rounds by v, at each of its iso points, only the first edge record
    // that has iso points; that record is kept in first.
    void RoundFirst(Edg*& first, double v, e_RoundMode mode) {
        Round(
            [&](Edg* e) {
                if (e != nullptr && e->isoRight.count > 0 && first == nullptr)
                    first = e;
                return e == first ? v : 0.0;
            },
            mode);
    }
};

}  // namespace edgeop
