#pragma once
// Projection tree of a grid surface: a bounding-volume tree over the seed
// cells of the surface, built by the first point projection that needs it.
// The surface owns it and drops it when it is turned over. The cells and the
// search come with the point projection; until then the tree holds nothing.

template <class T>
class GSurTree {
public:
    GSurTree() = default;
    GSurTree(const GSurTree&) = default;
    GSurTree& operator=(const GSurTree&) = default;
    virtual ~GSurTree() = default;
};
