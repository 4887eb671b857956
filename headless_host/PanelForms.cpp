// Forms the plug-in creates and posts: their controls, values and hints,
// and the queued panel actions a post applies.

#include <cstdlib>
#include <sstream>

#include "headless_host/PanelForms.h"

#include "headless_host/HostText.h"
#include "headless_host/Mesh.h"

using headless::Show;

namespace {

// Longest control, data and hint lists a form is read to.
constexpr size_t kMaxControls = 1000;

}  // namespace

// An ID is the address of its Panel. It is only compared with the panels still held and is not
// dereferenced, so an ID that matches none gives null. The list owns each Panel through a pointer,
// so IDs stay valid when the list grows.
HeadlessHost::Panel* HeadlessHost::FindPanel(HostXPanelID id) {
    for (auto& p : m_panels)
        if (reinterpret_cast<HostXPanelID>(p.get()) == id)
            return p.get();
    return nullptr;
}

HostXPanelID HeadlessHost::PanelCreate(int type, const HostXPanelControl* controls) {
    // The call brings no host object with it, so the host is reached through s_current, which must
    // be set whenever a plug-in can call these functions.
    HeadlessHost* h = s_current;
    if ((type != HOST_XPANEL_FORM && type != HOST_XPANEL_VIEW) || !controls)
        return nullptr;
    auto p = std::make_unique<Panel>();
    p->view = type == HOST_XPANEL_VIEW;
    // The plug-in's array ends at a control with cid 0, and kMaxControls bounds the walk if that
    // end does not come. Null labels and kinds become empty strings, so later code can use them
    // without a check.
    for (const HostXPanelControl* c = controls; c->cid != 0 && p->controls.size() < kMaxControls; ++c) {
        Panel::Control ctl;
        ctl.cid = c->cid;
        ctl.label = c->label ? c->label : "";
        ctl.kind = c->kind ? c->kind : "";
        ctl.button = c->button;
        p->controls.push_back(ctl);
    }
    h->m_panels.push_back(std::move(p));
    return reinterpret_cast<HostXPanelID>(h->m_panels.back().get());
}

void HeadlessHost::PanelDestroy(HostXPanelID panel) {
    auto& v = s_current->m_panels;
    for (size_t i = 0; i < v.size(); ++i)
        if (reinterpret_cast<HostXPanelID>(v[i].get()) == panel) {
            // Erasing frees the Panel with its controls, so any pointer or reference to them is
            // dead from here on. This can happen inside a callback, which is why PanelPost looks
            // its panel up again.
            v.erase(v.begin() + static_cast<long>(i));
            return;
        }
}

void HeadlessHost::PanelSet(HostXPanelID panel, uint32_t cid, const void* value) {
    Panel* p = s_current->FindPanel(panel);
    Panel::Control* c = p ? p->Find(cid) : nullptr;
    // An unknown form, an unknown control or a null value is ignored. What value points to follows
    // from the control's kind: a C string, one double, three doubles or, for the rest, an int. The
    // change callback is not called for values set this way.
    if (!c || !value)
        return;
    if (c->IsText())
        c->text = static_cast<const char*>(value);
    else if (c->IsReal())
        c->real[0] = *static_cast<const double*>(value);
    else if (c->IsTriple())
        for (int k = 0; k < 3; ++k)
            c->real[k] = static_cast<const double*>(value)[k];
    else
        c->number = *static_cast<const int*>(value);
}

// The result points into the control itself, typed as in PanelSet. It is good only until the form
// is destroyed, and for a text only until that text is changed.
const void* HeadlessHost::PanelGet(HostXPanelID panel, uint32_t cid) {
    Panel* p = s_current->FindPanel(panel);
    Panel::Control* c = p ? p->Find(cid) : nullptr;
    if (!c)
        return nullptr;
    if (c->IsText())
        return c->text.c_str();
    if (c->IsReal() || c->IsTriple())
        return c->real;
    return &c->number;
}

int HeadlessHost::PanelPost(HostXPanelID panel) {
    HeadlessHost* h = s_current;
    Panel* p = h->FindPanel(panel);
    if (!p)
        return 0;
    h->m_out << "panel post:";
    for (const Panel::Control& c : p->controls)
        h->m_out << " " << Show(c.label.c_str());
    h->m_out << "\n";
    // Once the script has failed, the form is cancelled without taking anything from the queue.
    if (h->m_failed) {
        h->m_out << "panel cancel (script failed)\n";
        return 0;
    }
    // Actions are used up to the first answer and the rest wait for the next post. With a set,
    // "ok" and "cancel" queued, this post takes the first two and returns 1, and the next one
    // finds "cancel".
    while (!h->m_panelActions.empty()) {
        // The action is copied because pop_front destroys the original. It is popped before it is
        // applied so that a callback which posts a form itself goes on with the next action, not
        // this one again.
        const PanelAction a = h->m_panelActions.front();
        h->m_panelActions.pop_front();
        const int r = h->PanelApply(panel, *p, a);
        if (r >= 0)
            return r;
        // A button or change callback may have destroyed the form.
        p = h->FindPanel(panel);
        if (!p)
            return 0;
    }
    h->m_out << "panel cancel (no answer)\n";
    return 0;
}

std::string PressButton(std::ostream& out, HostXPanelID id, HeadlessHost::Panel::Control& c) {
    // The result is an error text, empty on success. A control of another kind can be pressed too
    // once it has a button callback, and a button without a callback only prints its line.
    if (c.kind != HOST_XCTL_BUTTON && !c.button)
        return "panel: " + headless::Show(c.label.c_str()) + " is not a button";
    out << "panel press " << headless::Show(c.label.c_str()) << "\n";
    // The callback may destroy the form and c with it, so c must not be used after this call.
    if (c.button)
        c.button(id, c.cid);
    return "";
}

// The result is 1 for ok, 0 for cancel or a refused action, and -1 to go on with the queue. The
// words must already be complete: a control name after the verb where one is needed, and a value
// after that when setting.
int HeadlessHost::PanelApply(HostXPanelID id, Panel& p, const PanelAction& action) {
    const std::vector<std::string>& a = action.words;
    if (a[0] == "ok" || a[0] == "cancel") {
        m_out << "panel " << a[0] << "\n";
        return a[0] == "ok" ? 1 : 0;
    }
    if (a[0] == "show") {
        ShowPanel(p);
        return -1;
    }
    if (a[0] == "items" || a[0] == "click" || a[0] == "draw") {
        const std::string err = PanelCanvasAction(id, p, a);
        if (!err.empty()) {
            Fail(err, action.line);
            return 0;
        }
        return -1;
    }
    // A refused action cancels the form and ends the run at its line.
    auto refuse = [&](const std::string& what) {
        Fail(what, action.line);
        return 0;
    };
    // The verbs left are "press" and setting a value, and both name a control.
    Panel::Control* c = p.FindByName(a[1]);
    if (!c)
        return refuse("panel: no control " + Show(a[1].c_str()));
    if (a[0] == "press") {
        const std::string err = PressButton(m_out, id, *c);
        return err.empty() ? -1 : refuse(err);
    }
    if (c->kind == HOST_XCTL_INFO || c->kind == HOST_XCTL_BUTTON)
        return refuse("panel: cannot set " + Show(c->label.c_str()));
    if (c->IsText()) {
        c->text = a[2];
    } else if (c->IsReal() || c->IsTriple()) {
        // Percentages are typed in percent, angles in degrees; three values
        // as one quoted "<x> <y> <z>".
        std::istringstream in(a[2]);
        double v[3] = {0, 0, 0};
        const int n = c->IsTriple() ? 3 : 1;
        // The values go into v first, so a bad second or third number leaves the control
        // unchanged. The range test is written as a negation so that a NaN fails it too.
        for (int k = 0; k < n; ++k)
            if (!(in >> v[k]) || !(v[k] > -1e15 && v[k] < 1e15))
                return refuse("panel: not a number " + Show(a[2].c_str()));
        // Any word left over is refused: "1 2" is too much for a control of one number.
        std::string rest;
        if (in >> rest)
            return refuse("panel: " + Show(c->label.c_str()) + " takes " + std::to_string(n) + " numbers");
        // Values are stored as fractions and radians: 50 typed for a percentage becomes 0.5, and
        // 180 for an angle about 3.14159.
        for (int k = 0; k < n; ++k)
            c->real[k] = c->kind == HOST_XCTL_PERCENT ? v[k] / 100
                         : c->kind == HOST_XCTL_ANGLE ? v[k] * 0.017453292519943295
                                                      : v[k];
    } else {
        char* end = nullptr;
        const long v = std::strtol(a[2].c_str(), &end, 10);
        // *end must be the terminating zero, so "12x" is refused as a whole and not read as 12.
        // The limits keep the cast to int below in range.
        if (a[2].empty() || *end != 0 || v < -2147483647L || v > 2147483647L)
            return refuse("panel: not a number " + Show(a[2].c_str()));
        // A choice offers only its items.
        const int items = c->ItemCount();
        if (items >= 0 && (v < 0 || v >= items))
            return refuse("panel: no item " + std::to_string(v) + " in " + Show(c->label.c_str()));
        c->number = static_cast<int>(v);
    }
    m_out << "panel set " << Show(c->label.c_str()) << "\n";
    // The form tells its change callback, which may write values back.
    if (p.change)
        p.change(id, c->cid, c->cid, HOST_XEVENT_VALUE);
    // The change callback may have destroyed the form, so neither p nor c is touched after it.
    return -1;
}

void HeadlessHost::PanelDescribe(HostXPanelID panel, const HostXPanelData* data) {
    Panel* p = s_current->FindPanel(panel);
    if (!p || !data)
        return;
    // The list ends at vid 0, and entries for controls the form does not have are skipped.
    for (size_t i = 0; data[i].vid != 0 && i < kMaxControls; ++i)
        if (Panel::Control* c = p->Find(data[i].vid))
            c->dataKind = data[i].kind ? data[i].kind : "";
}

void HeadlessHost::PanelHint(HostXPanelID panel, const HostXPanelHint* hints) {
    Panel* p = s_current->FindPanel(panel);
    if (!p || !hints)
        return;
    for (size_t i = 0; hints[i].kind != HOST_XHINT_END && i < kMaxControls; ++i) {
        const HostXPanelHint& h = hints[i];
        // This hint belongs to the whole form, so it is handled before a control is looked up. The
        // others need one and are skipped when their cid is unknown.
        if (h.kind == HOST_XHINT_CHANGE) {
            p->change = h.change;
            continue;
        }
        Panel::Control* c = p->Find(h.cid);
        if (!c)
            continue;
        switch (h.kind) {
            case HOST_XHINT_FOLDER:
                c->hasFolder = true;
                c->folderTitle = h.text ? h.text : "";
                break;
            case HOST_XHINT_CHOICES:
                // A later list replaces the earlier one. The items end at a null pointer, and a
                // null list leaves the control with no choices.
                c->choices.clear();
                for (size_t k = 0; h.items && h.items[k] && k < kMaxControls; ++k)
                    c->choices.push_back(h.items[k]);
                break;
            case HOST_XHINT_BUTTON:
                c->button = h.button;
                break;
            case HOST_XHINT_DIVIDER:
                c->divider = true;
                break;
            case HOST_XHINT_BUTNOTIFY:
                c->notifies = true;
                // Unlike the plain button hint, which stores even a null callback, this one keeps
                // the callback already set when it brings none.
                if (h.button)
                    c->button = h.button;
                break;
            case HOST_XHINT_CTLDATA:
                c->ctlData = h.data;
                break;
            case HOST_XHINT_THUMBDRAW:
                c->draw = h.draw;
                break;
            case HOST_XHINT_THUMBZOOM:
                c->zoom = h.zoom;
                break;
            case HOST_XHINT_POPFUNCS:
                c->popData = h.data;
                c->popCount = h.popCount;
                c->popName = h.popName;
                break;
            default:
                break;
        }
    }
}

void HeadlessHost::ShowPanel(Panel& p) {
    m_out << "panel values:\n";
    for (const Panel::Control& c : p.controls) {
        if (c.kind != HOST_XCTL_BUTTON) {
            m_out << "  " << Show(c.label.c_str()) << " = ";
            if (c.IsText()) {
                m_out << Show(c.text.c_str());
            } else if (c.IsReal()) {
                // The reverse of the scaling in PanelApply, so a percentage stored as 0.5 is shown
                // as 50, the number a script would type to set it.
                const double k = c.kind == HOST_XCTL_PERCENT ? 100
                                 : c.kind == HOST_XCTL_ANGLE ? 57.29577951308232
                                                             : 1;
                m_out << headless::NumText(c.real[0] * k);
            } else if (c.IsTriple()) {
                m_out << headless::NumText(c.real[0]) << " " << headless::NumText(c.real[1]) << " "
                      << headless::NumText(c.real[2]);
            } else {
                m_out << c.number;
                const int n = c.ItemCount();
                // Only controls with an item list get this part: the current item by name, then
                // all the items in order.
                if (n >= 0) {
                    m_out << " " << Show(c.Item(c.number).c_str()) << " of";
                    for (int i = 0; i < n; ++i)
                        m_out << " " << Show(c.Item(i).c_str());
                }
            }
            if (c.hasFolder)
                m_out << " folder " << Show(c.folderTitle.c_str());
            m_out << "\n";
        }
        if (c.divider)
            m_out << "  ----\n";
    }
}
