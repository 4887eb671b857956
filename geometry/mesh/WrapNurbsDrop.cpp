// A model handed to a wrap that keeps nothing goes here: the wrap's layer
// only declares the model's class.

#include "geometry/mesh/Nurbs.h"
#include "view/BWrap.h"

void BWrap::DropNurbs(Nurbs<double>* model) {
    delete model;
}
