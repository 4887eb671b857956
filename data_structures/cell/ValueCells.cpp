#include "data_structures/cell/ValueCells.h"

#include <cmath>

#include "data_structures/cell/CellFormat.h"
#include "foundation/system/SysIO.h"

namespace {

// The host's unit scale; 1 before start-up has made the unit service, and for
// a scale that could not divide.
double HostUnitsScale() {
    OsSys* os = g_os_sys.GetM();
    const double s = os ? os->UnitsScale() : 1.0;
    return (std::isfinite(s) && s > 0.0) ? s : 1.0;
}

bool IsFromClass(const Cell& other, uint64_t key) {
    const uint64_t k = other.CellSKey();
    return k == key || Cell::IsKeyInherited(k, key);
}

}  // namespace

// --- DistCell ----------------------------------------------------------------

void DistCell::Ini(double meters) {
    m_val = meters / HostUnitsScale();
}

bool DistCell::Import(MemBlockR& in, double version) {
    if (!in.ReadNext(m_val))
        return false;
    if (version < kScaleVersion) {
        if (OsSys* os = g_os_sys.GetM())
            os->MetersToPlatf(m_val);
        return true;
    }
    // The scale stored beside the value is read and not applied.
    double scale = 0.0;
    return in.ReadNext(scale);
}

bool DistCell::Export(MemBlockW& out) const {
    const double scale = HostUnitsScale();
    out.WriteNextRaw(&m_val, sizeof(m_val));
    return out.WriteNextRaw(&scale, sizeof(scale));
}

// --- StringCell --------------------------------------------------------------

SSlave<Cell> StringCell::ProcessObj(const Cell& message) {
    if (IsFromClass(message, kMatchKey))
        m_val.SetString(static_cast<const StringCell&>(message).m_val);
    return SSlave<Cell>();
}

void StringCell::Copy(const Cell& other) {
    if (&other != this && IsFromClass(other, kMatchKey))
        m_val.SetString(static_cast<const StringCell&>(other).m_val);
}

bool StringCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() && m_val.IsEqual(static_cast<const StringCell&>(other).m_val);
}

bool StringCell::Import(MemBlockR& in, double) {
    return ReadStoredText(in, m_val);
}

bool StringCell::Export(MemBlockW& out) const {
    return WriteStoredText(out, m_val);
}

// --- PathCell ----------------------------------------------------------------

SSlave<Cell> PathCell::ProcessObj(const Cell& message) {
    if (IsFromClass(message, kMatchKey))
        m_val.SetString(static_cast<const PathCell&>(message).m_val);
    return SSlave<Cell>();
}

void PathCell::Copy(const Cell& other) {
    if (&other != this && IsFromClass(other, kMatchKey))
        m_val.SetString(static_cast<const PathCell&>(other).m_val);
}

bool PathCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() && m_val.IsEqual(static_cast<const PathCell&>(other).m_val);
}

bool PathCell::Import(MemBlockR& in, double) {
    return ReadStoredText(in, m_val);
}

bool PathCell::Export(MemBlockW& out) const {
    return WriteStoredText(out, m_val);
}

// --- IdxCell -----------------------------------------------------------------

SSlave<Cell> IdxCell::ProcessObj(const Cell& message) {
    if (IsFromClass(message, kMatchKey))
        m_val.Set(static_cast<const IdxCell&>(message).m_val.Get());
    return SSlave<Cell>();
}

void IdxCell::Copy(const Cell& other) {
    if (IsFromClass(other, kMatchKey))
        m_val.Set(static_cast<const IdxCell&>(other).m_val.Get());
}

bool IdxCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() && m_val.Get() == static_cast<const IdxCell&>(other).m_val.Get();
}

bool IdxCell::Import(MemBlockR& in, double) {
    int32_t i = -1;
    if (!in.ReadNext(i))
        return false;
    m_val.Set(i);
    return true;
}

bool IdxCell::Export(MemBlockW& out) const {
    const int32_t i = m_val.Get();
    return out.WriteNextRaw(&i, sizeof(i));
}
