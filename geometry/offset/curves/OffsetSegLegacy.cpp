// The older offset of a chain and the connection of its pieces, built once
// for double.

#include "geometry/offset/curves/ConnectOSegFold.h"
#include "geometry/offset/curves/ConnectOSegLines.h"
#include "geometry/offset/curves/OffsetLegacy.h"
#include "geometry/offset/curves/OffsetLegacyCurve.h"

template class OffsetSegLegacy<double>;
