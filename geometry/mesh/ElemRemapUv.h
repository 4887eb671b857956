#pragma once
// UV remapping record of one element for one UV map, made while elements are
// copied between models. Only the owning slot of the element exists so far;
// the record's contents come with the UV maps.

template <class T>
class ElemRemapUv {
 public:
  ElemRemapUv() = default;
  ElemRemapUv(const ElemRemapUv&) = default;
  ElemRemapUv& operator=(const ElemRemapUv&) = default;
  virtual ~ElemRemapUv() = default;
};
