// The stair rails: the side pieces of every step lifted one step height
// along each tread (level on landings), as a curve, a hanging surface or a
// railing built by the railing builder along them.

#include <cmath>
#include <vector>

#include "architecture/stairs/StairGeom.h"
#include "architecture/stairs/Stair.h"
#include "architecture/stairs/StairRailing.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/Curs.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"

using namespace stairgeom;

namespace {

double RailDist(const RailingOpt* r, int tag) {
    const DistCell* d = r ? r->At<DistCell>(tag) : nullptr;
    return d ? d->m_val : 0.0;
}

// Empty entries dropped from a side's piece list.
void DropEmpty(Container<Seg>& pieces) {
    DynamicArray<int> gone;
    for (int j = 0; j < pieces.Count(); ++j)
        if (!pieces[j] || pieces[j]->Count() < 2)
            gone.Add(j, 4);
    // Delete also drops the slots that were null before.
    pieces.Delete(gone);
}

// The mean distance of the chain's piece middles from p.
double MeanDist(const Container<Seg>& chain, const V3& p) {
    double sum = 0;
    int n = 0;
    for (int j = 0; j < chain.Count(); ++j)
        if (const Seg* s = chain[j]) {
            V3 m;
            s->CalcPnt(m, (s->StartT() + s->EndT()) / 2);
            sum += m.Dist(p);
            ++n;
        }
    return n > 0 ? sum / n : 0.0;
}

// The step's tread centre on the base plane (mean of its edges' ends).
V3 StepCentre(const Step& s) {
    V3 sum;
    int n = 0;
    auto add = [&](const Seg* g) {
        if (g && g->Count() >= 2) {
            sum += FirstCp(*g) + LastCp(*g);
            n += 2;
        }
    };
    add(s.front.get());
    add(s.back.get());
    for (int j = 0; j < s.left.Count(); ++j)
        add(s.left[j]);
    for (int j = 0; j < s.right.Count(); ++j)
        add(s.right[j]);
    return n > 0 ? sum / double(n) : V3();
}

}  // namespace

void Stair::BuildRail(int side, RailingOpt* railing, double tol) {
    const StepsOpt* opt = StepsC();
    GObjGeom* geom = GeomM();
    if (!opt || !geom || !cs || (side != 0 && side != 1))
        return;
    const EnumICell* railCell = opt->At<EnumICell>(StepsOpt::kRail);
    const int rail = railCell ? railCell->m_val : 0;
    if (rail == 0)
        return;
    const DistCell* stepH = opt->At<DistCell>(StepsOpt::kStepHeight);
    const double h = stepH ? std::abs(stepH->m_val) : 0.0;
    const V3 K = Up();

    // The side's plain pieces in walking order, each tagged with its step.
    Container<Seg> chain;
    for (int i = 0; i < steps.Count(); ++i) {
        if (!steps[i])
            continue;
        Container<Seg>& pieces = side == 1 ? steps[i]->right : steps[i]->left;
        DropEmpty(pieces);
        for (int j = 0; j < pieces.Count(); ++j) {
            Seg* c = pieces[j]->CloneNoPnt();
            c->id = i;
            chain.Add(c, 16);
        }
    }
    if (chain.Count() == 0)
        return;

    // Offset to the outside: the side that takes the rail away from the
    // first tread's centre for a positive "Offset".
    const double off = RailDist(railing, RailingOpt::kOffset);
    Container<Seg> line;
    if (off != 0 && rail != 3 && rail != 4) {
        const V3 centre = StepCentre(*steps[chain[0]->id]);
        Container<Seg> trial[2];
        double dist[2];
        for (int s = 0; s < 2; ++s) {
            NOffsetParam prm;
            prm.dist = std::abs(off);
            prm.side = e_CwAcw(s);
            OffsetSegLegacy<double>::OffsetLegacy(true, trial[s], chain, prm, false, cs.get(), tol);
            dist[s] = MeanDist(trial[s], centre);
        }
        const int outward = dist[1] > dist[0] ? 1 : 0;
        Container<Seg>& picked = trial[off > 0 ? outward : 1 - outward];
        for (int j = 0; j < picked.Count(); ++j)
            if (picked[j] && picked[j]->Count() >= 2) {
                Seg* s = picked[j]->CloneNoPnt();
                // Connecting pieces of the offset keep their source's step.
                if (s->id < 0 || s->id >= steps.Count())
                    s->id = line.Count() > 0 ? line.Last()->id : chain[0]->id;
                line.Add(s, picked.Count());
            }
    } else {
        for (int j = 0; j < chain.Count(); ++j)
            line.Add(chain.ExcludeItem(j), chain.Count());
    }
    if (line.Count() == 0)
        return;

    // Lift: one step height along every tread above the base height, level
    // on landings.
    const double base = (rail == 1 || rail == 2) ? RailDist(railing, RailingOpt::kHigh) : 0.0;
    for (int j = 0; j < line.Count(); ++j) {
        Seg& s = *line[j];
        const int st = s.id;
        const bool landing = st >= 0 && st < steps.Count() && steps[st] && steps[st]->platform;
        const double a = h * (st + 1) + base;
        const double b = landing ? a : h * (st + 2) + base;
        if (a == b)
            s.MoveCpBB(K * a);
        else
            s.MoveK_leg(K, a, b);
    }

    Curs& curs = geom->curs;
    if (rail == 2) {
        // One curve per gapless run, hung below the rail line.
        Curs runs;
        Cur* cur = nullptr;
        for (int j = 0; j < line.Count(); ++j) {
            if (!cur || !IsNearEach(LastCp(*cur->Seg().Last()), FirstCp(*line[j]), tol))
                cur = runs.AddEmptyCurM(16);
            cur->MoveSegBB(line[j]->CloneNoPnt(), 16);
        }
        for (int c = 0; c < runs.CurCount(); ++c)
            if (Cur* r = runs.CurAt(c))
                Seg::RefreshNoPntCur(*runs.PntStore, r->SegM(), false);
        const int before = geom->polys.surfs.Count();
        ExtrudeOpenCurs_Nurbs(runs, K * (RailDist(railing, RailingOpt::kLow) - base));
        if (side == 1)
            for (int s = before; s < geom->polys.surfs.Count(); ++s)
                if (Surf* e = geom->polys.surfs[s])
                    e->FlipSurf();
        return;
    }

    // One curve through the pieces, gaps bridged by straight lines.
    std::unique_ptr<Cur> cur(new Cur(*curs.PntStore, -1, -1));
    for (int j = 0; j < line.Count(); ++j) {
        if (cur->SegCount() > 0) {
            const V3 end = LastCp(*cur->Seg().Last()), start = FirstCp(*line[j]);
            if (!IsNearEach(end, start, tol))
                cur->MoveSegBB(new LineSegment<double>(end, start), 16);
        }
        cur->MoveSegBB(line[j]->CloneNoPnt(), 16);
    }
    if (!cur->IsValidCount_leg())
        return;
    if (rail == 3) {
        // The railing starts at tread level along the rail line.
        Container<Seg> railLine;
        for (int j = 0; j < cur->SegCount(); ++j)
            railLine.Add(cur->Seg()[j]->CloneNoPnt(), cur->SegCount());
        const RailingBuild r = BuildStairRailing(*this, railLine, railing, tol);
        if (r != RailingBuild::kBuilt) {
            SetRefusal(RailingBuildMessage(r));
            return;
        }
    }
    if (side == 0)
        cur->Reverse();
    Seg::RefreshNoPntCur(*curs.PntStore, cur->SegM(), false);
    cur->RefreshBoxRecur();
    curs.CurList.Add(cur.release(), 16);
}
