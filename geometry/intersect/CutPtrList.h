#pragma once
// A record's owned cut pointers read as a list of cut values by index, the
// form the divisions of a segment at its cuts take.

#include "foundation/Container.h"

template <class C>
struct CutPtrList {
    const Container<C>* c;
    int Count() const { return c->Count(); }
    const C& operator[](int i) const { return *(*c)[i]; }
};
