#pragma once
// Tags of the global option tree reached by their place in a set, and their
// int values read and written the way bound tools see them.

#include "data_structures/cell/Cell.h"

class HCell;
class Tag;

// Tag tag of set, or null (no set, or no such tag).
Tag* TagAt(HCell* set, int tag);
// Tag tag of the tree's snap options ("Snap"), or null without a tree.
Tag* SnapTag(int tag);
// An int or enumeration value, or fallback.
int ReadInt(Tag* t, int fallback);
// Writes through the tag's marking access, so bound tools see the change.
void WriteInt(Tag* t, int v);
