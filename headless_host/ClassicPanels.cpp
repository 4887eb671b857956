#include "headless_host/ClassicPanels.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "headless_host/HostText.h"
#include "headless_host/Mesh.h"

struct HostClassicControl {
    HostPanelID panel = nullptr;
    std::string kind, label, name;
    std::vector<std::string> items;
    int width = 0, min = 0, max = 0, x = 0, y = 0;
    int ivalue = 0;
    double fvalue = 0;
    bool ghosted = false;
    HostControlEventFunc* event = nullptr;
    void* data = nullptr;
};

struct HostClassicPanel {
    std::string title;
    std::vector<std::unique_ptr<HostClassicControl>> controls;
    bool open = false;
    int flags = 0;
    HostPanelCloseFunc* onClose = nullptr;
    void* closeData = nullptr;
};

namespace headless {

namespace {

constexpr int kRow = 21;
constexpr int kLeft = 4;

std::ostream* s_out = nullptr;
std::vector<std::unique_ptr<HostClassicPanel>> s_panels;

bool IsPanel(HostPanelID p) {
    for (const auto& q : s_panels)
        if (q.get() == p)
            return true;
    return false;
}

HostPanelID PanelCreate(const char* title) {
    if (s_out)
        *s_out << "classic panel create " << Show(title) << "\n";
    s_panels.push_back(std::make_unique<HostClassicPanel>());
    s_panels.back()->title = title ? title : "";
    return s_panels.back().get();
}

void PanelDestroy(HostPanelID p) {
    if (s_out)
        *s_out << "classic panel destroy\n";
    for (size_t i = 0; i < s_panels.size(); ++i)
        if (s_panels[i].get() == p) {
            s_panels.erase(s_panels.begin() + long(i));
            return;
        }
}

int PanelOpen(HostPanelID p, int flags) {
    if (s_out)
        *s_out << "classic panel open " << flags << "\n";
    if (IsPanel(p)) {
        p->open = true;
        p->flags = flags;
    }
    return 1;
}

void PanelClose(HostPanelID p) {
    if (s_out)
        *s_out << "classic panel close\n";
    if (IsPanel(p))
        p->open = false;
}

HostControlID AddControl(HostPanelID p, const HostControlDesc* d) {
    if (!IsPanel(p) || !d || !d->kind)
        return nullptr;
    auto c = std::make_unique<HostClassicControl>();
    c->panel = p;
    c->kind = d->kind;
    c->label = d->label ? d->label : "";
    c->width = d->width;
    c->min = d->min;
    c->max = d->max;
    for (const char* const* it = d->items; it && *it; ++it)
        c->items.push_back(*it);
    // Below the lowest control so far.
    c->x = kLeft;
    c->y = 0;
    for (const auto& o : p->controls)
        if (o->y + kRow > c->y)
            c->y = o->y + kRow;
    if (c->label.empty()) {
        c->name = "#" + std::to_string(p->controls.size());
    } else {
        int same = 0;
        for (const auto& o : p->controls)
            same += o->label == c->label;
        c->name = same ? c->label + ":" + std::to_string(same + 1) : c->label;
    }
    p->controls.push_back(std::move(c));
    return p->controls.back().get();
}

void Move(HostControlID c, int x, int y) {
    if (c) {
        c->x = x;
        c->y = y;
    }
}
int CtlX(HostControlID c) {
    return c ? c->x : 0;
}
int CtlY(HostControlID c) {
    return c ? c->y : 0;
}
void SetInt(HostControlID c, int v) {
    if (c)
        c->ivalue = v;
}
int GetInt(HostControlID c) {
    return c ? c->ivalue : 0;
}
void SetFlt(HostControlID c, double v) {
    if (c)
        c->fvalue = v;
}
double GetFlt(HostControlID c) {
    return c ? c->fvalue : 0;
}
void Draw(HostControlID c, int mode) {
    if (c)
        c->ghosted = mode == HOST_CTL_DRAW_GHOST;
}
void SetEvent(HostControlID c, HostControlEventFunc* f, void* data) {
    if (c) {
        c->event = f;
        c->data = data;
    }
}
void SetUserClose(HostPanelID p, int tag, HostPanelCloseFunc* f, void* data) {
    if (IsPanel(p) && tag == HOST_PAN_USERCLOSE) {
        p->onClose = f;
        p->closeData = data;
    }
}

bool IsKind(const HostClassicControl& c, const char* kind) {
    return c.kind == kind;
}

HostClassicPanel* OpenPanel() {
    for (size_t i = s_panels.size(); i-- > 0;)
        if (s_panels[i]->open && (s_panels[i]->flags & HOST_PANF_NOBLOCK) == HOST_PANF_NOBLOCK)
            return s_panels[i].get();
    return nullptr;
}

HostClassicControl* Find(HostClassicPanel& p, const std::string& name) {
    for (const auto& c : p.controls)
        if (c->name == name)
            return c.get();
    return nullptr;
}

std::string ValueText(const HostClassicControl& c) {
    if (IsKind(c, HOST_CTL_CHOICE) || IsKind(c, HOST_CTL_POPUP)) {
        if (c.ivalue >= 0 && size_t(c.ivalue) < c.items.size())
            return Show(c.items[size_t(c.ivalue)].c_str());
        return std::to_string(c.ivalue);
    }
    if (IsKind(c, HOST_CTL_FLOAT))
        return NumText(c.fvalue);
    if (IsKind(c, HOST_CTL_ANGLE))
        return NumText(c.fvalue * 180 / std::numbers::pi);
    return std::to_string(c.ivalue);
}

// The control's handler, as a user's change calls it. The handler may
// rebuild the panel: the control is not read afterwards.
void Fire(HostClassicControl& c) {
    if (c.event)
        c.event(&c, c.data);
}

// The control of a script line on the open panel, or the error.
std::string Reach(HostClassicControl*& out, const std::string& name) {
    HostClassicPanel* p = OpenPanel();
    if (!p)
        return "no classic panel is open";
    out = Find(*p, name);
    if (!out)
        return "the panel has no control " + name;
    if (out->ghosted)
        return "control " + name + " is ghosted";
    return "";
}

}  // namespace

const HostPanelFuncs* ClassicPanelFuncs() {
    static const HostPanelFuncs funcs = {PanelCreate, PanelDestroy, PanelOpen, PanelClose, AddControl,
                                         Move,        CtlX,         CtlY,      SetInt,     GetInt,
                                         SetFlt,      GetFlt,       Draw,      SetEvent,   SetUserClose};
    return &funcs;
}

void BindClassicPanels(std::ostream* out) {
    s_out = out;
}

void ResetClassicPanels() {
    s_panels.clear();
}

bool IsClassicPanelOpen() {
    return OpenPanel() != nullptr;
}

std::string ClassicPanelSet(const std::string& name, const std::string& value) {
    HostClassicControl* c = nullptr;
    const std::string err = Reach(c, name);
    if (!err.empty())
        return err;
    double v = 0;
    if (IsKind(*c, HOST_CTL_CHOICE) || IsKind(*c, HOST_CTL_POPUP)) {
        int at = -1;
        for (size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i] == value)
                at = int(i);
        if (at < 0 && ParseReal(value, v) && v == std::floor(v) && v >= 0 && v < double(c->items.size()))
            at = int(v);
        if (at < 0)
            return "control " + name + " has no item " + value;
        c->ivalue = at;
    } else if (IsKind(*c, HOST_CTL_BOOL_BUTTON)) {
        if (value != "0" && value != "1")
            return "control " + name + " takes 0 or 1";
        c->ivalue = value == "1";
    } else if (IsKind(*c, HOST_CTL_MINI_SLIDER)) {
        if (!ParseReal(value, v) || v != std::floor(v) || v < c->min || v > c->max)
            return "control " + name + " takes a whole number of " + std::to_string(c->min) + " to " +
                   std::to_string(c->max);
        c->ivalue = int(v);
    } else if (IsKind(*c, HOST_CTL_FLOAT) || IsKind(*c, HOST_CTL_ANGLE)) {
        if (!ParseReal(value, v))
            return "control " + name + " takes a number";
        c->fvalue = IsKind(*c, HOST_CTL_ANGLE) ? v * std::numbers::pi / 180 : v;
    } else {
        return "control " + name + " takes no value";
    }
    Fire(*c);
    return "";
}

std::string ClassicPanelPress(const std::string& name) {
    HostClassicControl* c = nullptr;
    const std::string err = Reach(c, name);
    if (!err.empty())
        return err;
    if (!IsKind(*c, HOST_CTL_BUTTON) && !IsKind(*c, HOST_CTL_BOOL_BUTTON))
        return "control " + name + " is no button";
    if (IsKind(*c, HOST_CTL_BOOL_BUTTON))
        c->ivalue = !c->ivalue;
    Fire(*c);
    return "";
}

std::string ClassicPanelShow(std::ostream& out) {
    HostClassicPanel* p = OpenPanel();
    if (!p)
        return "no classic panel is open";
    out << "classic panel " << Show(p->title.c_str()) << "\n";
    for (const auto& c : p->controls) {
        out << "  " << Show(c->name.c_str()) << " " << c->kind << " at " << c->x << " " << c->y;
        if (!IsKind(*c, HOST_CTL_CANVAS) && !IsKind(*c, HOST_CTL_BUTTON))
            out << " value " << ValueText(*c);
        if (c->ghosted)
            out << " ghosted";
        out << "\n";
    }
    return "";
}

std::string ClassicPanelClose() {
    HostClassicPanel* p = OpenPanel();
    if (!p)
        return "no classic panel is open";
    if (s_out)
        *s_out << "classic panel closed by the user\n";
    // The callback may destroy the panel.
    HostPanelCloseFunc* f = p->onClose;
    void* data = p->closeData;
    p->open = false;
    if (f)
        f(p, data);
    return "";
}

}  // namespace headless
