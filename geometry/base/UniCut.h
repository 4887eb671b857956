#pragma once
// Unified cut: one parameter on a surface edge direction or a shared edge,
// shared by every source that asked for it.

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "geometry/base/CutSrcObj.h"

// Unified cuts are ordered by their parameter alone. Weak links read this
// cut through its own link and read null once it is gone; the sources are
// owned and go with it.
template <class T>
class UniCut {
public:
    SMaster<UniCut> self;
    T t;
    Container<CutSrcObj> srcs;

    explicit UniCut(T t_) : self(kThisLink, this), t(t_) {}
    // Takes the source over when there is one.
    UniCut(T t_, CutSrcObj* src) : self(kThisLink, this), t(t_) {
        if (src != nullptr)
            srcs.Add(src, 4);
    }
    // Each source is cloned; the list stays the caller's.
    UniCut(T t_, const Container<CutSrcObj>& from) : self(kThisLink, this), t(t_) {
        CloneContToCont(srcs, from);
    }
    UniCut(const UniCut&) = delete;
    UniCut& operator=(const UniCut&) = delete;

    virtual const SMaster<UniCut>* ThisSLC() const { return &self; }
    virtual SMaster<UniCut>* ThisSL() { return &self; }
    virtual ~UniCut() { self.ReleaseFromRef(); }

    // Some source of the cut is equal to s.
    bool HasSrc(const CutSrcObj& s) const {
        for (int i = 0; i < srcs.Count(); ++i)
            if (srcs[i] && srcs[i]->IsEqual(s))
                return true;
        return false;
    }
    // A clone of s joins the sources unless an equal one is there already;
    // true when it joined.
    bool AddSrcUnique(const CutSrcObj& s) {
        if (HasSrc(s))
            return false;
        srcs.Add(s.Clone(), 4);
        return true;
    }

    bool operator<(const UniCut& o) const { return t < o.t; }
    bool operator>(const UniCut& o) const { return t > o.t; }
};
