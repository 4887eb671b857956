#pragma once
// An owned pair of two objects, kept in a Container (for example a ray with
// the curve pick it starts from). Both parts are default-constructed.

template <class A, class B>
struct PairObj {
    A first{};
    B second{};

    PairObj() = default;
    PairObj(const A& a, const B& b) : first(a), second(b) {}
};
