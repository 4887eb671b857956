// The older offset of a chain and the connection of its pieces, built once
// for double.

#include "geometry/offset/ConnectOSegFold.h"
#include "geometry/offset/ConnectOSegLines.h"
#include "geometry/offset/OffsetLegacy.h"
#include "geometry/offset/OffsetLegacyCurve.h"

template class OffsetSegLegacy<double>;
