#include "objects/GObj.h"
#include "view/GeomPick.h"

bool GObj::IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const {
    return a.IsEdgI() && b.IsEdgI() && a.IsEqualItemEdg(b);
}
