#pragma once
// The sketchers whose handles sit in fixed slots (circle, arc, rectangle,
// array). S names the slots (an enumeration ending in kHndCount) and becomes
// a base, so the tool answers them as its own; Pivot is the pivot's slot.
// The handles go out in slot order, then the base's origin and depth.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/sketch/cs/CsTool.h"

template <class S, int Pivot>
class CsSlotTool : public CsTool, public S {
public:
    static constexpr int kSlots = S::kHndCount;

    const HndLeg* HndAt(int slot) const { return slot >= 0 && slot < kSlots ? m_hnds[slot].Get() : nullptr; }

    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override {
        return IterSlots(link, state, first, std::make_index_sequence<kSlots>());
    }
    bool IsPivotHnd() const override { return m_hnds[Pivot].Get() != nullptr; }
    const HndLeg* PivotHnd() const override { return m_hnds[Pivot].Get(); }

protected:
    // A new handle of this tool in slot (the old one goes).
    HndLeg* NewHnd(int slot, const Vec3<double>& p, int32_t number, int flags) {
        return NewSlotHnd(m_hnds[slot], p, number, flags);
    }
    void UcsConstrain(int slot) { UcsConstrainSlot(m_hnds[slot]); }
    void PivotConstrain(int slot, int pivot) { PivotConstrainSlot(m_hnds[slot], m_hnds[pivot], nullptr); }
    bool IsActive(int slot) const { return IsCurSlot(m_hnds[slot]); }
    void SetActive(int slot) { SetCurSlot(m_hnds[slot]); }

    // Every handle deleted in slot order, the current one released first.
    void ResetSlotHnds() {
        for (SObject<HndLeg>& h : m_hnds) {
            if (h.Get() && CurHnd() == h.Get())
                ReleaseCurHnd();
            h.ResetObj();
        }
    }
    // Every handle deleted, the last slot first (the tools' destructors).
    void DeleteSlotHnds() {
        for (int i = kSlots - 1; i >= 0; --i)
            m_hnds[i].ResetObj();
    }

    SObject<HndLeg> m_hnds[kSlots];

private:
    template <std::size_t... I>
    bool IterSlots(SSlave<HndLeg>& link, Vec3<int>& state, int first, std::index_sequence<I...>) const {
        return IterHndOf(link, state, first, {m_hnds[I].Get()..., m_origin.Get(), m_depth.Get()});
    }
};
