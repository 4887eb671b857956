#pragma once
// Viewport buttons: small labelled rectangles laid out on a grid of 34-pixel
// cells in groups anchored at the corners and edges of a viewport's pixel
// box. A button is hovered, pressed and released through the event's pixel
// position; hovering may open the hover menu of which it is the root. A tool
// and the scene focus own a Buttons container, which their mouse handlers
// ask before their own handling. Everything works in pixels, so the buttons
// need a back end that knows its window (BoxPix) and draws pixels.
//
// The button kinds (toggles, choices, messages, distances) derive from But;
// bodies are Buttons.cpp, built for double.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/Tag.h"
#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "view/Event.h"
#include "view/Vpt.h"

template <class T>
class Tool;

// Pixel metrics of the layout: pixels per cell, and how far a drawn frame
// lies inside its cells.
struct ButSize {
    double cell = 34;
    double inset = 2;
};

// When a button opens the hover menu it is the root of: 0 whenever it is
// hovered; any other value (buttons start with -1) only while it reports
// itself selected.
using e_ButMenu = int32_t;
inline constexpr e_ButMenu e_ButMenu_Hover = 0;
inline constexpr e_ButMenu e_ButMenu_None = -1;

// 0 the standard groups of the focus, 1 the groups tools add.
using e_ButGrpType = int32_t;

template <class T>
class But {
public:
    using V2 = Vec2<T>;

    DynamicString<char> label;  // drawn in the middle; Name
    DynamicString<char> hint;   // drawn under a hovered button ("Alt-A")
    Box2<int> layout;           // the cells covered, in the group's grid
    Vec2<int> base;             // the group's lowest cell, set by its layout
    Box2<T> pixBox;             // the frame drawn last
    bool enabled = true;
    bool hovered = false;
    bool menuHovered = false;  // the pointer is on a member of its menu
    bool pressed = false;
    SSlave<Cell> msgTarget;  // receives the press message
    SSlave<Cell> msg;        // the press message
    SSlave<Cell> enableCell;
    uint64_t enableKey = 0;  // the question put to enableCell; 0 none
    SSlave<Cell> useCell;
    uint64_t useKey = 0;  // the question put to useCell; 0 none
    e_ButMenu menuKind = e_ButMenu_None;
    SSlave<But> menuRoot;  // the button whose hover menu this one belongs to

    // The root of the hover menu that is open, or null; one per process.
    static inline SSlave<But> s_menu_hover_last;

    // A button on the cell at pos, one cell large.
    explicit But(const char* text = nullptr, const Vec2<int>& pos = Vec2<int>());
    But(const But&) = delete;
    But& operator=(const But&) = delete;
    virtual ~But();

    const SMaster<But>* ThisSLC() const { return &m_this; }
    SMaster<But>* ThisSL() { return &m_this; }

    virtual bool CalcSelStat() const { return false; }
    // Not a member of a closed menu, enabled, and the enabling cell (when it
    // is alive and a question is set) says yes.
    virtual bool IsEnabled() const;
    // The frame (grown by a pixel while hovered) in the colour of its state:
    // 7 pressed, 10 in use, 1 selected, 8 otherwise; the label in its middle
    // and, while hovered, the hint under it.
    virtual void Draw(Vpt<T>& vpt, const Box2<T>& grp, const ButSize& size);
    // Hit: hovered, and the menu it belongs to or opens stays open.
    virtual bool MouseHover(const Event<T>& ev, const Box2<T>& grp, const ButSize& size);
    // Hit: pressed.
    virtual bool MouseDown(const Event<T>& ev, const Box2<T>& grp, const ButSize& size);
    virtual void MouseUp(const Event<T>& /*ev*/) { pressed = false; }
    virtual void MouseMove(const Event<T>& /*ev*/) {}
    virtual const char* Name() const;

    // The button's pixel rectangle in a group box; with inset, drawn 2 pixels
    // inside. False for a disabled button.
    bool CalcBoxPix(Box2<T>& out, const Box2<T>& grp, const ButSize& size, bool inset) const;
    // The event's pixel lies in the rectangle, both ends included.
    bool IsHit(const Event<T>& ev, const Box2<T>& grp, const ButSize& size) const;
    // Enabled, and the usage cell (alive, with a question) says yes.
    bool IsUsed() const;
    // Whether the menu of this root is open: it is opened (selected, or of
    // kind 0) and the pointer is on it or a member of its chain, or it is
    // the open menu's root.
    bool IsHoverRecur() const;
    // Marks the menu chain from this root up as hovered; the top root
    // becomes the open menu.
    void SetHoverMenuRecur();
    // Makes this button a member of root's menu. False, nothing changed,
    // when root is this button or a member below it (a loop of roots).
    bool AllocMenuRoot(But& root);
    // a, b and c become members of this button's menu of the kind given.
    void AllocMenu(const e_ButMenu& kind, But& a, But& b, But& c);
    But& AllocDownCallback(const SSlave<Cell>& target, const SSlave<Cell>& message);
    // Sends the press message when target and message are alive.
    void MouseDownMsg();
    // Closes the open menu when the pointer is on neither its root nor a
    // member.
    static void ReleaseUnHoveredMenu();
    // Buttons alive in the process: the bound of every walk up menu roots.
    static int Count() { return s_count; }

private:
    static inline int s_count = 0;
    SMaster<But> m_this;
};

template <class T>
class ButGroup : public Container<But<T>> {
public:
    e_ButGrpType type = 1;
    SSlave<Tag> showTag;  // the group shows while its value is at least 1
    e_Cage9 anchor = e_Cage9(4);
    e_Cage9 pivot = e_Cage9(6);
    Vec2<int> offset;
    bool visible = true;
    bool hovered = false;
    bool pressed = false;

    ButGroup(e_ButGrpType t, e_Cage9 a, e_Cage9 p, const Vec2<int>& off, const SSlave<Tag>& show);
    ButGroup(const ButGroup&) = delete;
    ButGroup& operator=(const ButGroup&) = delete;
    ~ButGroup() override;

    const SMaster<ButGroup>* ThisSLC() const { return &m_this; }
    SMaster<ButGroup>* ThisSL() { return &m_this; }

    // Visible, and its show tag gone or at least 1.
    bool IsShown() const;
    // Lays the group out on the viewport's pixel box and gives its box: the
    // enabled buttons' cells, placed with the pivot on the anchor plus the
    // offset, y mirrored in the viewport box. False without buttons, without
    // an enabled one, or without a pixel box.
    bool CalcPixBox(Box2<T>& out, const Vpt<T>& vpt, const ButSize& size);
    // 4 when one of its buttons took the hover, else 0.
    int MouseHover(const Event<T>& ev, const ButSize& size);
    // 3 when a pressed button took the move, else 0.
    int MouseMove(const Event<T>& ev);
    // The first button hit takes the press; true when one did.
    bool MouseDown(const Event<T>& ev, const ButSize& size);
    void Draw(Vpt<T>& vpt, const ButSize& size);

private:
    SMaster<ButGroup> m_this;
};

template <class T, class Tl = Tool<T>>
class Buttons {
public:
    SSlave<Tl> owner;
    Container<ButGroup<T>> groups;
    SSlave<ButGroup<T>> grpR, grpRD, grpD, grpLD;
    bool hovered = false;
    bool pressed = false;
    ButSize size;

    explicit Buttons(const SSlave<Tl>& tool = SSlave<Tl>());
    Buttons(const Buttons&) = delete;
    Buttons& operator=(const Buttons&) = delete;
    virtual ~Buttons();

    const SMaster<Buttons>* ThisSLC() const { return &m_this; }
    SMaster<Buttons>* ThisSL() { return &m_this; }

    // A new group without a show tag.
    ButGroup<T>& AddGrpM(e_ButGrpType type, e_Cage9 anchor, e_Cage9 pivot, const Vec2<int>& offset);
    // The standard groups: at the middle of the max-x side (R), and at the
    // max-x, middle and min-x ends of the max-y side (RD, D, LD), shown by
    // the tag given. Each call adds a new group.
    ButGroup<T>& AllocButGrpR(const SSlave<Tag>& show);
    ButGroup<T>& AllocButGrpRD(const SSlave<Tag>& show);
    ButGroup<T>& AllocButGrpD(const SSlave<Tag>& show);
    ButGroup<T>& AllocButGrpLD(const SSlave<Tag>& show);

    // 4 when a button took the hover (the first shown group that answers),
    // else 0; closes a menu the pointer left.
    int MouseHover(const Event<T>& ev);
    // 3 when a pressed button took the move, else 0.
    int MouseMove(const Event<T>& ev);
    // 6 when a button of a shown group took the press (the first group whose
    // box holds the pointer and whose button is hit), else 0.
    int MouseDown(const Event<T>& ev);
    // Clears every pressed flag.
    void Up();
    // Clears every hovered flag.
    void UnHover();
    // Every shown group.
    void Draw(Vpt<T>& vpt);

private:
    ButGroup<T>& AddStandard(SSlave<ButGroup<T>>& link, e_Cage9 anchor, const Vec2<int>& offset, int step,
                             const SSlave<Tag>& show);

    SMaster<Buttons> m_this;
};

extern template class But<double>;
extern template class ButGroup<double>;
extern template class Buttons<double>;
