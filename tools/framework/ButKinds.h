#pragma once
// The kinds of viewport button: each binds a button to a value or a message
// and adds its press action, its selected state and, for some, its label.
// PAxisBut stores the view axis it is pressed in; ChoiceBut and ChoiceOffBut
// are radio buttons on an integer tag; PopChoiceBut steps an enumeration;
// BoolBut and ConstrBoolBut toggle; MsgBut sends its message; MenuBut shows
// the current item of a tag; DistBut drags a number in grid steps.

#include <cstdint>
#include <limits>
#include <vector>

#include "tools/framework/Buttons.h"

class PAxisBut : public But<double> {
public:
    SSlave<Tag> axisTag;
    bool selected = false;

    PAxisBut(Tag& axis, const Vec2<int>& pos);
    ~PAxisBut() override { axisTag.ReleaseFromRef(); }
    bool CalcSelStat() const override { return selected; }
    // Nothing in a 3D view; else selected when the stored axis and the view
    // are one pair of opposite views, labelled with the stored axis.
    void Draw(Vpt<double>& vpt, const Box2<double>& grp, const ButSize& size) override;
    // Refused in a 3D view or without a tag; on a hit the view axis is
    // stored.
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
};

class PopChoiceBut : public But<double> {
public:
    SSlave<Tag> enumTag;

    PopChoiceBut(Tag& tag, const Vec2<int>& pos);
    ~PopChoiceBut() override { enumTag.ReleaseFromRef(); }
    bool CalcSelStat() const override { return false; }
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
    // The enumeration's current item name.
    const char* Name() const override;
};

class ChoiceBut : public But<double> {
public:
    int choice = 0;
    SSlave<BTag> tag;

    ChoiceBut(const char* label, BTag& tag, int choice, const Vec2<int>& pos);
    ~ChoiceBut() override { tag.ReleaseFromRef(); }
    bool CalcSelStat() const override;
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
};

class ChoiceOffBut : public ChoiceBut {
public:
    int off = 0;

    ChoiceOffBut(const char* label, BTag& tag, int choice, const Vec2<int>& pos, int offValue)
        : ChoiceBut(label, tag, choice, pos), off(offValue) {}
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
};

class BoolBut : public But<double> {
public:
    SSlave<BTag> tag;

    BoolBut(const char* label, BTag& tag, const Vec2<int>& pos, Vec2<int> size);
    ~BoolBut() override { tag.ReleaseFromRef(); }
    bool CalcSelStat() const override;
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
};

class ConstrBoolBut : public BoolBut {
public:
    const Event<double>* event;

    ConstrBoolBut(const char* label, BTag& tag, const Vec2<int>& pos, Vec2<int> size, const Event<double>* ev)
        : BoolBut(label, tag, pos, size), event(ev) {}
    // Inverted while the event's constraint key is held.
    bool CalcSelStat() const override;
};

class MsgBut : public But<double> {
public:
    MsgBut(const char* label, const SSlave<Cell>& target, const SSlave<Cell>& message, Vec2<int> pos,
           Vec2<int> size);
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
};

class MenuBut : public But<double> {
public:
    const std::vector<const char*>* items = nullptr;
    const BTag* tag = nullptr;

    explicit MenuBut(const Vec2<int>& pos) : But<double>(nullptr, pos) {}
    // Item i of the list for the tag's i inside it, else the own label.
    const char* Name() const override;
};

// V: double for a double tag, int for an integer cell.
template <class V>
class DistBut : public But<double> {
public:
    SSlave<Tag> valTag;
    SSlave<Tag> gridModeTag;
    SSlave<Tag> gridPixTag;
    SSlave<Tag> fixDistTag;
    V minVal;
    V maxVal;
    double startDbl = 0;
    int startInt = 0;

    DistBut(const char* label, Tag& value, const Vec2<int>& pos, const SSlave<Tag>& gridMode,
            const SSlave<Tag>& gridPix, const SSlave<Tag>& fixDist, V minimum, V maximum);
    ~DistBut() override;
    // The value as a distance text (double) or digits (int), then the frame.
    void Draw(Vpt<double>& vpt, const Box2<double>& grp, const ButSize& size) override;
    bool MouseDown(const Event<double>& ev, const Box2<double>& grp, const ButSize& size) override;
    // The horizontal drag in grid steps, rounded halves away from zero,
    // added to the start value and clamped.
    void MouseMove(const Event<double>& ev) override;
};

extern template class DistBut<double>;
extern template class DistBut<int>;
