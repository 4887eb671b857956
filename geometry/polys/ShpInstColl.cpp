// The collision test of two shape instances and the equality of the shapes
// they name.

#include "geometry/polys/ShpInst.h"

#include <cmath>
#include <cstring>

namespace {

using V3 = Vec3<double>;

// The shape box scaled by s about its centre, in the instance's frame.
void CollBox(const ShpInst& a, V3& mn, V3& mx) {
    mn = a.size * (0.5 - 0.5 * a.collScale);
    mx = a.size * (0.5 + 0.5 * a.collScale);
}

double BubRadius(const ShpInst& a) {
    return a.size.Length() * 0.5 * a.collScale;
}

double CylRadius(const ShpInst& a) {
    return std::sqrt(a.size.x * a.size.x + a.size.y * a.size.y) * 0.5 * a.collScale;
}

bool BubBub(const ShpInst& a, const ShpInst& b) {
    V3 ca, cb;
    a.CalcBubCent(ca);
    b.CalcBubCent(cb);
    const double r = BubRadius(a) + BubRadius(b);
    return r >= (ca - cb).Length();
}

bool BubBox(const ShpInst& bub, const ShpInst& box) {
    V3 c, local, mn, mx;
    bub.CalcBubCent(c);
    box.cs.CalcPntWorldToIjk(local, c);
    CollBox(box, mn, mx);
    return Bubble3<double>::IsBoxColl(local, BubRadius(bub), mn, mx);
}

bool BoxBox(const ShpInst& a, const ShpInst& b) {
    CSys<double> bInA;
    a.cs.CalcCSysWorldToCs(bInA, b.cs);
    V3 mnA, mxA, mnB, mxB;
    CollBox(a, mnA, mxA);
    CollBox(b, mnB, mxB);
    return Box3<double>::IsBoxColl(mnA, mxA, bInA.O, bInA.I, bInA.J, bInA.K, mnB, mxB);
}

bool BubCyl(const ShpInst& bub, const ShpInst& cyl) {
    V3 c, base;
    bub.CalcBubCent(c);
    cyl.CalcCylCentDown(base);
    return BCyl::IsBubColl(base, cyl.cs.K, cyl.size.z, CylRadius(cyl), c, BubRadius(bub));
}

bool BoxCyl(const ShpInst& box, const ShpInst& cyl) {
    V3 base, lbase, laxis, mn, mx;
    cyl.CalcCylCentDown(base);
    box.cs.CalcPntWorldToIjk(lbase, base);
    box.cs.CalcVectorWorldToIjk(laxis, cyl.cs.K);
    CollBox(box, mn, mx);
    return BCyl::IsBoxColl(lbase, laxis, cyl.size.z, CylRadius(cyl), mn, mx);
}

bool CylCyl(const ShpInst& a, const ShpInst& b) {
    V3 ba, bb;
    a.CalcCylCentDown(ba);
    b.CalcCylCentDown(bb);
    return BCyl::IsCylColl(ba, a.cs.K, a.size.z, CylRadius(a), bb, b.cs.K, b.size.z, CylRadius(b));
}

// A sphere about the shape box's centre holding the whole body: the box's
// half diagonal scaled, the cylinder's ends rounded by its radius.
double BoundRadius(const ShpInst& a) {
    if (a.coll == ShpInst::kCollCylinder)
        return std::abs(a.size.z) * 0.5 + CylRadius(a);
    return BubRadius(a);
}

bool SameText(const DynamicString<char>& a, const DynamicString<char>& b) {
    const char* x = a.GetString();
    const char* y = b.GetString();
    return std::strcmp(x ? x : "", y ? y : "") == 0;
}

}  // namespace

bool ShpInst::IsEqual(const ShpInst& other) const {
    return kind == other.kind && SameText(folder, other.folder) && SameText(part, other.part);
}

bool ShpInst::CalcCollision(const ShpInst& other) const {
    // The pair decides the test, in either order.
    const ShpInst* a = this;
    const ShpInst* b = &other;
    if (a->coll <= kCollNone || a->coll > kCollCylinder || b->coll <= kCollNone || b->coll > kCollCylinder)
        return false;
    // Bodies whose bounding spheres keep apart do not meet: most pairs of a
    // scene end here. The margin keeps bodies that touch on the sphere (a
    // box's corner) for their own test.
    V3 ca, cb;
    a->CalcBubCent(ca);
    b->CalcBubCent(cb);
    const double reach = BoundRadius(*a) + BoundRadius(*b);
    if (ca.DistSq(cb) > reach * reach * (1 + 1e-9))
        return false;
    if (a->coll > b->coll) {
        const ShpInst* t = a;
        a = b;
        b = t;
    }
    switch (a->coll * 4 + b->coll) {
        case kCollBubble * 4 + kCollBubble:
            return BubBub(*a, *b);
        case kCollBubble * 4 + kCollBox:
            return BubBox(*a, *b);
        case kCollBubble * 4 + kCollCylinder:
            return BubCyl(*a, *b);
        case kCollBox * 4 + kCollBox:
            return BoxBox(*a, *b);
        case kCollBox * 4 + kCollCylinder:
            return BoxCyl(*a, *b);
        default:
            return CylCyl(*a, *b);
    }
}
