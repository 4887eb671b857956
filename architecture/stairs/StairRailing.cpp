#include "architecture/stairs/StairRailing.h"

#include "architecture/stairs/Stair.h"

void BuildStairRailing(Stair& /*stair*/, const Container<BaseSeg<double>>& /*chain*/, RailingOpt* /*railing*/,
                       double /*tol*/) {
    // The railing builder is not there yet: the rail line alone stands for
    // the railing.
}
