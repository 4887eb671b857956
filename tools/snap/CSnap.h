#pragma once
// The legacy snap engine over an element set, with the snap options block of
// the legacy option record (bytes 328 to 447). Least: the engine's object
// topology, modes and threaded evaluation come with the snapping code; so far
// it holds its element set, its options and its result.

#include <cstdint>
#include <cstring>

#include "foundation/SRef.h"
#include "tools/snap/SnapRes.h"

class Elements;

class CSnap {
public:
    static constexpr int kOptionsSize = 120;

    // options: the 120 bytes of the snap block, copied; null gives zeros.
    CSnap(Elements* elements, const uint8_t* options);
    CSnap(const CSnap&) = delete;
    CSnap& operator=(const CSnap&) = delete;
    ~CSnap();

    const SMaster<CSnap>* ThisSLC() const { return &m_this; }
    SMaster<CSnap>* ThisSL() { return &m_this; }

    Elements* ElementsM() const { return m_elements; }
    const uint8_t* Options() const { return m_options; }
    SnapRes& Res() { return m_res; }
    const SnapRes& Res() const { return m_res; }

    // The engine's view of its element set's topology; false until the snap
    // modes build it.
    bool AllocObjectTopo(bool flag);
    // Drops what AllocObjectTopo built and the last result.
    void FreeSnapObj();

private:
    Elements* m_elements;  // not owned
    uint8_t m_options[kOptionsSize] = {};
    SnapRes m_res;
    SMaster<CSnap> m_this;
};
