// Corner rounds of the older mesh round, least form (see RoundCorn.h).

#include "geometry/offset/RoundCorn.h"

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/offset/RoundEdg.h"
#include "geometry/surface/NurbsSurface.h"

namespace {
// Edges met round one vertex at most.
constexpr int kRoundCornMaxRing = 4096;
}  // namespace

RoundCorn::RoundCorn(Remap<double>& /*remap*/, SPnt& p, double /*tol*/, int /*count*/)
    : self(kThisLink, this), pnt(&p) {
    p.corn = *this;
    DynamicArray<SEdg*> ring;
    p.ExportInnerEdgsAcw(ring, kRoundCornMaxRing);
    for (SEdg* e : ring) {
        SPnt* q = e->SPntMP(p);
        if (q != nullptr && q->corn.IsNull())
            q->corn = *this;
    }
}

RoundCorn::~RoundCorn() {
    self.ReleaseFromRef();
}

// Least: no round has an end segment to cap yet.
int RoundCorn::PatchEdgEnd(Remap<double>& /*remap*/, RoundEdg& /*r*/, SPnt& /*p*/) {
    return -1;
}

int RoundCorn::Draw(Polys& out) {
    const SPol* p = pnt->pol.Get();
    return DrawRoundPieces(out, patches, faces, p != nullptr ? p->surf : nullptr);
}
