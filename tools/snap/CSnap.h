#pragma once
// The legacy snap engine over an element set, reading the snap block of the
// legacy option record (SNAP_OPTIONS) at every query. Least: the engine's
// object topology, modes and threaded evaluation come with the snapping code;
// so far it holds its element set, its options and its result.

#include "foundation/SRef.h"
#include "options/OptLeg.h"
#include "tools/snap/SnapRes.h"

class Elements;

class CSnap {
public:
    // Keeps the element set and the block by reference (the block is the
    // legacy record's, read afresh at every query); neither is owned.
    CSnap(Elements& elements, SNAP_OPTIONS& options);
    CSnap(const CSnap&) = delete;
    CSnap& operator=(const CSnap&) = delete;
    ~CSnap();

    const SMaster<CSnap>* ThisSLC() const { return &m_this; }
    SMaster<CSnap>* ThisSL() { return &m_this; }

    Elements* ElementsM() const { return m_elements; }
    SNAP_OPTIONS& Options() const { return m_options; }
    SnapRes& Res() { return m_res; }
    const SnapRes& Res() const { return m_res; }

    // The engine's view of its element set's topology; false until the snap
    // modes build it.
    bool AllocObjectTopo(bool flag);
    // Drops what AllocObjectTopo built and the last result.
    void FreeSnapObj();

private:
    Elements* m_elements;     // not owned
    SNAP_OPTIONS& m_options;  // not owned
    SnapRes m_res;
    SMaster<CSnap> m_this;
};
