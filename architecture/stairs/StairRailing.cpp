/*
 * Builds a railing in a local RailingObj along a copy of the rail line, then appends its polygons
 * and curves to the stair's own geometry once the build reports kBuilt.
 */
#include "architecture/stairs/StairRailing.h"

#include "architecture/stairs/Stair.h"
#include "objects/gobj/GObjGeom.h"

RailingBuild BuildStairRailing(Stair& stair, const Container<BaseSeg<double>>& chain,
                               const RailingOpt* railing, double tol) {
    GObjGeom* geom = stair.GeomM();
    // Having nothing to build also returns kBuilt, so that result does not prove that geometry was
    // added.
    if (!railing || !stair.cs || !geom || !stair.GeomSet() || chain.Count() == 0)
        return RailingBuild::kBuilt;
    RailingObj obj(*stair.GeomSet());
    Container<Container<BaseSeg<double>>> lines;
    auto* line = new Container<BaseSeg<double>>;
    for (int j = 0; j < chain.Count(); ++j)
        if (chain[j])
            line->Add(chain[j]->CloneNoPnt(), chain.Count());
    lines.Add(line, 1);
    const RailingBuild r = obj.AllocRailing(lines, *railing, *stair.cs, tol);
    GObjGeom* made = obj.Geom();
    if (r != RailingBuild::kBuilt || !made)
        return r;
    geom->polys.AddPolysNurbsUV(made->polys, true, true, false);
    geom->curs.AddCurs(*geom->curs.PntStore, made->curs);
    return r;
}
