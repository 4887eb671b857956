#include "library/OldLibFile.h"

// The file classes (1D, 2D and 3D shapes, the shingle-roof preset) come with
// the shape libraries; no kind has one yet.
OldLibFile* OldLibFile::FactoryLibFile(Elements* /*elements*/, int /*kind*/) {
    return nullptr;
}
