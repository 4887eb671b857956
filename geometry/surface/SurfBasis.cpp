/*
 * Instantiates the evaluation and repositioning templates for double and float, so that units
 * including only SurfBasis.h find at link time the definitions its extern template lines promise.
 */
#include "geometry/surface/SurfBasisBodies.h"

template class SurfN<double>;
template bool CalcSurfPnt(Vec3<double>&, const BKnot<double>&, double, const BKnot<double>&, double,
                          const ObjectGrid<PntPos<double>>&);
template bool CalcSurfPnt(Vec3<double>&, const BKnot<double>&, double, const BKnot<double>&, double,
                          const ObjectGrid<PntPw4<double>>&);
// K = 2 holds orders 0 and 1, K = 3 adds order 2; CalcDerivP and CalcDerivPw come along as
// ordinary members.
template class SurfDerN<double, Vec3<double>, 2>;
template class SurfDerN<double, Vec3<double>, 3>;
// Instantiating the class leaves out its member templates, so each control point type needs its
// own line.
template double SurfN<double>::CalcReposFP(ObjectGrid<PntPos<double>>&, const Vec3<double>&) const;
template double SurfN<double>::CalcReposFP(ObjectGrid<PntPw4<double>>&, const Vec3<double>&) const;
template double SurfN<double>::CalcReposIsoPnt(ObjectGrid<PntPos<double>>&, const Vec3<double>&,
                                               const GPU&) const;
template double SurfN<double>::CalcReposIsoPnt(ObjectGrid<PntPw4<double>>&, const Vec3<double>&,
                                               const GPU&) const;
template void ReposIsoPntPass(ObjectGrid<PntPos<double>>&, const ReposSurfN<double>*, int, double&, int&);
template void ReposIsoPntPass(ObjectGrid<PntPw4<double>>&, const ReposSurfN<double>*, int, double&, int&);
// The display side's single-precision surfaces.
template class SurfN<float>;
// Weighted nets only, whereas SurfN<float> brings CalcPnt for plain nets too.
template bool CalcSurfPnt(Vec3<float>&, const BKnot<float>&, float, const BKnot<float>&, float,
                          const ObjectGrid<PntPw4<float>>&);
template class SurfDerN<float, Vec3<float>, 2>;
template class SurfDerN<float, Vec3<float>, 3>;
template double SurfN<float>::CalcReposFP(ObjectGrid<PntPw4<float>>&, const Vec3<float>&) const;
template double SurfN<float>::CalcReposIsoPnt(ObjectGrid<PntPw4<float>>&, const Vec3<float>&,
                                              const GPU&) const;
// The distance sum stays double even for float records, as the template's signature fixes it.
template void ReposIsoPntPass(ObjectGrid<PntPw4<float>>&, const ReposSurfN<float>*, int, double&, int&);
