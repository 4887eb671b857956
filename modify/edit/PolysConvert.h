#pragma once
// The polygon commands' rebuilds of a polygon set: every face into
// triangles ("Make Triple"), into convex pieces of three or four corners
// ("Make Quad") or into convex pieces of any size ("Make Convex"); and the
// flip of a model's faces, surfaces and curves ("Flip").

class Curs;
class Polys;

// The polygon commands' tolerance, in scene units.
inline constexpr double kPolysConvertTol = 1.0 / 630000;

enum e_PolysConvert {
    e_PolysConvert_Triple = 0,
    e_PolysConvert_Quad = 1,
    e_PolysConvert_Convex = 2,
};

// Every face of the set (in list order, the ones it appends not visited)
// rebuilt as kind asks: Triple and Convex first merge the face's points
// within the tolerance, close its cracks and drop degenerate corners; a
// face replaced leaves its slot empty (Quad drops the empty slots after).
// A face the kernels cannot cut whole keeps the pieces found. The number of
// faces replaced.
int ConvertPolys(Polys& polys, e_PolysConvert kind);

// Every face turned over with its UVs, every surface flipped, the curves in
// reverse order each reversed: a second flip restores them.
void FlipModel(Polys& polys, Curs& curs);
