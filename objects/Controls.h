#pragma once
// The controls of a scene object's panel as the panel binding hands them to
// the object: the object describes its parameters into them and reads and
// writes a parameter by its number (Choice::GetDescription, GetParameter,
// SetParameter). A binding derives its own; the object model knows only the
// interface.

class Controls {
public:
    virtual ~Controls() = default;
};
