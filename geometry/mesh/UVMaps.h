#pragma once
// Named UV maps of a polygon set: per map a UV table and one list of UV
// indices per face (-1 for a corner without UV). The set keeps its maps in
// order and finds them by name; maps of two sets are matched by position.
// So far the map's data and the lookup by name; the generators and the
// per-face upkeep come with the polygon set.

#include <cstring>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

template <class Polys, class Pol, class T>
class UVMap {
public:
    DynamicString<char> name;           // the host vertex-map name
    VectorArray<Vec2<T>, T> uvs;        // the UV table, (u, v) entries
    Container<DynamicArray<int>> pols;  // per face: empty, or one UV index per corner

    UVMap() = default;
    explicit UVMap(const char* n) : name(n) {}
    UVMap(const UVMap&) = delete;
    UVMap& operator=(const UVMap&) = delete;
    virtual ~UVMap() = default;

    // The name as text; an unnamed map reads as the empty text.
    const char* Name() const { return name.GetString(); }
};

template <class Map, class Polys, class Pol>
class UVMaps : public Container<Map> {
public:
    // Index of the first map named name; -1 when none and for no name.
    int FindMap(const char* n) const {
        if (!n)
            return -1;
        for (int i = 0; i < this->Count(); ++i) {
            const Map* m = (*this)[i];
            if (m && std::strcmp(m->Name(), n) == 0)
                return i;
        }
        return -1;
    }
    // Index of the first map with the name of map; -1 when none.
    int FindMap(const Map& map) const { return FindMap(map.Name()); }
};
