#include "objects/Clipboard.h"

#include "geometry/mesh/Nurbs.h"

ClipboardEntry::ClipboardEntry() = default;
ClipboardEntry::~ClipboardEntry() = default;

// The entries go with the clipboard.
Clipboard::~Clipboard() {
    m_entries.Reset();
}
