/*
 * Answers the rows that several panels have in common, so that a panel can offer an id here and go
 * on to its own rows when the result is false. That result tells only whether the id was
 * recognised; whether a value was taken comes back separately in ok. Typed sizes and preset picks
 * both end at the sketch's "Size" tag, while the preset list comes from the set last given to
 * Hold.
 */
#include "servers/walls/ArchPanel.h"

#include <cmath>

#include "data_structures/cell/Tag.h"
#include "foundation/system/EntryGuard.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectTool.h"

namespace archpanel {

using namespace toolpanel;

// Both buttons go through kCtlDelete; the flag alone tells Close from Delete.
void CloseClick(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] { ChainButton(panel, kCtlDelete, true); });
}

void DeleteClick(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] { ChainButton(panel, kCtlDelete, false); });
}

bool SketchSurfaceGet(uint32_t vid, void*& out) {
    if (vid == kCtlSketchColor)
        out = GetSketchColor();
    else if (vid == kCtlSurface)
        out = GetSurface();
    else
        return false;
    return true;
}

bool SketchSurfaceSet(uint32_t vid, const void* value, bool& ok) {
    if (vid != kCtlSketchColor && vid != kCtlSurface)
        return false;
    int i = 0;
    // An unreadable value stops at IntIn, so neither setter runs with the initial 0.
    ok = IntIn(value, i) && (vid == kCtlSketchColor ? SetSketchColor(i) : SetSurface(i));
    return true;
}

Cell* SizeSetOf(RectTool& t) {
    BTag* size = RectTool::kSize < t.TagCount() ? t.GetTagM(RectTool::kSize) : nullptr;
    return size ? size->GetM() : nullptr;
}

void SizePresets::Hold(Cell* set) {
    if (m_set.Get() != set)
        m_set = set;
}

namespace {

int PopupCount(void* data) {
    return GuardEntry(0, [&] { return static_cast<const SizePresets*>(data)->Count(); });
}

const char* PopupName(void* data, int i) {
    return GuardEntry<const char*>(nullptr, [&] { return static_cast<const SizePresets*>(data)->Name(i); });
}

}  // namespace

// The popup callbacks get this as a raw pointer, so the object must stay at its address while the
// hint is in use.
HostXPanelHint SizePresets::Hint(uint32_t cid) {
    return PopupHint(cid, PopupCount, PopupName, this);
}

int SizePresets::Count() const {
    return PresetCount(m_set.Get());
}

const char* SizePresets::Name(int i) const {
    return PresetName(m_set.Get(), i);
}

// A sketch without a size gives a null out but still returns true, since the id was recognised.
bool SizeGet(const RectTool& t, const SizeIds& ids, uint32_t vid, void*& out) {
    if (vid == ids.preset)
        out = IntOut(-1);
    else if (vid == ids.width || vid == ids.height)
        out = t.SizeC() ? DblOut(vid == ids.width ? t.SizeX() : t.SizeY()) : nullptr;
    else
        return false;
    return true;
}

bool SizeSet(RectTool& t, const SizePresets& presets, const SizeIds& ids, uint32_t vid, const void* value,
             bool& ok) {
    int i = 0;
    double v = 0;
    if (vid == ids.preset) {
        ok = IntIn(value, i);
        if (!ok)
            return true;
        PresetPick(presets.Get(), i);
        // Dirtying and refreshing come after the pick, so that they act on the size it has set.
        t.SizeDirtSynap();
        if (BTag* size = RectTool::kSize < t.TagCount() ? t.GetTagM(RectTool::kSize) : nullptr)
            size->Dirty();
        t.Refresh();
    } else if (vid == ids.width || vid == ids.height) {
        const int side = vid == ids.width ? RectToolSize::kX : RectToolSize::kY;
        if (!ids.byLength) {
            ok = WriteSizeSide(t, side, value);
            return true;
        }
        // The value is read first, so unreadable input leaves the size unmarked and ok false. A
        // typed -2.5 is written as 2.5.
        RectToolSize* s = DblIn(value, v) ? t.SizeDirtSynap() : nullptr;
        ok = s && WriteDbl(s->GetTagTM(side), std::abs(v));
    } else {
        return false;
    }
    return true;
}

}  // namespace archpanel
