#pragma once
// A form the plug-in created: its controls with their values and the hints
// that shape them.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"

struct HeadlessHost::Panel {
    struct Control {
        uint32_t cid = 0;
        std::string label;
        std::string kind;
        HostXPanelButtonFunc* button = nullptr;
        std::string text;
        int number = 0;
        // Distances, angles, percentages and numbers (one), colours and
        // positions (three).
        double real[3] = {0, 0, 0};
        // From the data description and the hints.
        std::string dataKind;
        std::string folderTitle;
        bool hasFolder = false;
        std::vector<std::string> choices;
        bool divider = false;
        void* popData = nullptr;
        int (*popCount)(void*) = nullptr;
        void* ctlData = nullptr;  // HOST_XHINT_CTLDATA
        bool notifies = false;    // HOST_XHINT_BUTNOTIFY
        const char* (*popName)(void*, int) = nullptr;
        // A thumbnail's callbacks and the canvas size the last draw used.
        HostXPanelDrawFunc* draw = nullptr;
        HostXPanelZoomFunc* zoom = nullptr;
        int canvasW = 200, canvasH = 150;

        bool IsText() const {
            return kind == HOST_XCTL_STRING || kind == HOST_XCTL_FILENAME || kind == HOST_XCTL_INFO ||
                   dataKind == HOST_XCTL_STRING || dataKind == HOST_XCTL_INFO;
        }
        bool IsReal() const {
            return kind == HOST_XCTL_DISTANCE || kind == HOST_XCTL_ANGLE || kind == HOST_XCTL_PERCENT ||
                   kind == HOST_XCTL_FLOAT;
        }
        bool IsTriple() const { return kind == HOST_XCTL_COLOR || kind == HOST_XCTL_DISTANCE3; }
        // Items of a choice or popup; -1 for other controls.
        int ItemCount() const {
            if (kind == HOST_XCTL_POPUP && popCount)
                return popCount(popData);
            return kind == HOST_XCTL_CHOICE || kind == HOST_XCTL_POPUP ? static_cast<int>(choices.size())
                                                                       : -1;
        }
        std::string Item(int i) const {
            if (i < 0 || i >= ItemCount())
                return "";
            if (kind == HOST_XCTL_POPUP && popName) {
                const char* n = popName(popData, i);
                return n ? n : "";
            }
            return choices[static_cast<size_t>(i)];
        }
    };
    std::vector<Control> controls;
    HostXPanelChangeFunc* change = nullptr;
    // A view panel shows a tool's values through its get and set callbacks.
    bool view = false;
    HostXPanelGetFunc* get = nullptr;
    HostXPanelSetFunc* set = nullptr;
    void* inst = nullptr;

    Control* Find(uint32_t cid) {
        for (Control& c : controls)
            if (c.cid == cid)
                return &c;
        return nullptr;
    }
    // By label, else by number.
    Control* FindByName(const std::string& name) {
        for (Control& c : controls)
            if (c.label == name)
                return &c;
        uint32_t cid = 0;
        return headless::ParseNumber(name, cid) ? Find(cid) : nullptr;
    }
};

// "panel press <control>" on a tool panel or a form, recorded on out: an
// error text, or empty once the button ran.
std::string PressButton(std::ostream& out, HostXPanelID id, HeadlessHost::Panel::Control& c);
