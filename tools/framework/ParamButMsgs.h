#pragma once
// The messages of the edit tools' parameter buttons. Their classes belong to
// the objects that answer them (the stairs), above this layer; those install
// their messages here, and without them no parameter button is made.

class Cell;

// Parameter sets the buttons offer at most (indices 0 to 9).
inline constexpr int kParamButSets = 10;

class ParamButMsgs {
public:
    virtual ~ParamButMsgs() = default;
    // "Stairs": the objects rebuild.
    virtual const Cell& RefreshMsg() const = 0;
    // "Clr": the selection of parameter sets is cleared.
    virtual const Cell& ClrMsg() const = 0;
    // "j" and "j+": set j (0 to kParamButSets - 1) is selected, or added to
    // the selection. Each message carries its index.
    virtual const Cell& SelMsg(int j) const = 0;
    virtual const Cell& SelPlusMsg(int j) const = 0;
};

// The installed messages, or null; not owned.
const ParamButMsgs* ParamButMsgsC();
void SetParamButMsgs(const ParamButMsgs* msgs);
