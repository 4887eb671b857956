// Named UV quad maps of the quad element set.

#include <cstring>

#include "geometry/polys/QuadElem.h"

// Checked before anything is assigned, so copying a map onto itself leaves it as it is.
template <class T>
void QuadMap<T>::Copy(const QuadMap& other) {
    if (&other == this)
        return;
    name = other.name;
    quads = other.quads;
}

template <class T>
void QuadMap<T>::AddEmptyQuads(int n) {
    // PadTo relies on this return: 8 quads padded to 5 ask for -3 more, and the map keeps its 8.
    if (n <= 0)
        return;
    const QuadUv<T> zero{};
    quads.ReAllocMem(quads.Count() + n);
    for (int i = 0; i < n; ++i)
        quads.Add(zero, n);
}

template <class T>
int QMaps<T>::FindMap(const char* name) const {
    if (!name)
        return -1;
    for (int i = 0; i < this->Count(); ++i) {
        const QuadMap<T>* m = (*this)[i];
        if (m && std::strcmp(m->Name(), name) == 0)
            return i;
    }
    return -1;
}

template <class T>
int QMaps<T>::AddEmpty(const char* name, int reserve) {
    this->Add(new QuadMap<T>(name ? name : ""), reserve < 1 ? 1 : reserve);
    return this->Count() - 1;
}

template <class T>
int QMaps<T>::Unify(DynamicArray<int>& table, const char* name, int value, int reserve) {
    int i = FindMap(name ? name : "");
    if (i < 0) {
        // Looked up before the append, so it is null for an empty set and never the new map
        // itself. If the first map holds 12 quads, the new one starts with 12 zero quads and its
        // next quad belongs to face 12, as in the others.
        const QuadMap<T>* first = this->Count() > 0 ? (*this)[0] : nullptr;
        i = AddEmpty(name, reserve);
        (*this)[i]->AddEmptyQuads(first ? first->Count() : 0);
    }
    // Maps may have been there before the table, so every index needs a slot. With three maps, an
    // empty table, a name found at 1 and value 0, the table becomes -1, 0, -1.
    while (table.Count() < this->Count())
        table.Add(-1, this->Count());
    table[i] = value;
    return i;
}

template <class T>
void QMaps<T>::PadTo(int n) {
    for (int i = 0; i < this->Count(); ++i)
        if (QuadMap<T>* m = (*this)[i])
            m->PadTo(n);
}

template <class T>
void QMaps<T>::Copy(const QMaps& other) {
    // Without this return the Reset below would empty the source before it is read.
    if (&other == this)
        return;
    this->Reset();
    this->ReAllocMem(other.Count());
    for (int i = 0; i < other.Count(); ++i)
        this->Add(other[i] ? other[i]->Clone() : nullptr, other.Count());
}

template class QuadMap<double>;
template class QMaps<double>;
