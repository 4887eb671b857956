// The script's command words: the host's values, the server table and
// activation, and the answers queued for the next activation.

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "headless_host/ClassicPanels.h"
#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"

using headless::ParseNumber;

namespace {

bool MakeDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

void HeadlessHost::AddScriptCommands() {
    AddCommand("echo", [this](const std::vector<std::string>& a) {
        std::string t;
        for (size_t i = 0; i < a.size(); ++i)
            t += (i ? " " : "") + a[i];
        m_out << headless::Printable(t) << "\n";
        return true;
    });
    AddCommand("list", [this](const std::vector<std::string>&) {
        if (!m_started)
            return Fail("list: module not started");
        ListServers();
        return true;
    });
    AddCommand("activate", [this](const std::vector<std::string>& a) { return Activate(a); });
    AddCommand("settings", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !IsSafePath(a[0]))
            return Fail("settings: one safe folder expected");
        if (!MakeDirs(a[0]))
            return Fail("settings: cannot make " + a[0]);
        setenv("STAVORA_SETTINGS_ROOT", a[0].c_str(), 1);
        return true;
    });
    // workdir <folder> | workdir: the process's current folder (where the
    // diagnostic logs go) becomes <folder> (relative ones below the run's
    // starting folder), or that folder again; the settings folder is held as an absolute path
    // first, so the module still finds it.
    AddCommand("workdir", [this](const std::vector<std::string>& a) {
        if (a.size() > 1 || (a.size() == 1 && !IsSafePath(a[0])))
            return Fail("workdir: at most one safe folder expected");
        std::error_code ec;
        if (m_startDir.empty())
            m_startDir = std::filesystem::current_path(ec).string();
        if (const char* s = getenv("STAVORA_SETTINGS_ROOT"); s && *s && s[0] != '/')
            setenv("STAVORA_SETTINGS_ROOT", (m_startDir + "/" + s).c_str(), 1);
        const std::string to = a.empty() ? m_startDir : a[0][0] == '/' ? a[0] : m_startDir + "/" + a[0];
        if (!a.empty() && !MakeDirs(to))
            return Fail("workdir: cannot make " + a[0]);
        std::filesystem::current_path(to, ec);
        if (ec)
            return Fail("workdir: cannot enter " + to);
        return true;
    });
    AddCommand("plugins", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !IsSafePath(a[0]))
            return Fail("plugins: one safe folder expected");
        m_pluginsDir = a[0];
        return true;
    });
    AddCommand("systemid", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !ParseNumber(a[0], m_systemId))
            return Fail("systemid: one number expected");
        return true;
    });
    AddCommand("locale", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !ParseNumber(a[0], m_locale))
            return Fail("locale: one number expected");
        return true;
    });
    // product <build> [<major> <minor>]
    AddCommand("product", [this](const std::vector<std::string>& a) {
        uint32_t build = 0, major = (m_product >> 20) & 0xF, minor = (m_product >> 16) & 0xF;
        if ((a.size() != 1 && a.size() != 3) || !ParseNumber(a[0], build) || build > 0xFFF ||
            (a.size() == 3 &&
             (!ParseNumber(a[1], major) || !ParseNumber(a[2], minor) || major > 0xF || minor > 0xF)))
            return Fail("product: build (0 to 4095) [major minor (0 to 15)] expected");
        m_product = (major << 20) | (minor << 16) | (build << 4);
        return true;
    });
    AddCommand("argument", [this](const std::vector<std::string>& a) {
        m_argument = a.empty() ? "" : a[0];
        return true;
    });
    // answer file <path>|cancel ; answer okcancel ok|cancel ; answer name <text>|cancel
    AddCommand("answer", [this](const std::vector<std::string>& a) {
        if (a.size() == 2 && a[0] == "file") {
            Answer ans;
            ans.cancel = a[1] == "cancel";
            ans.text = ans.cancel ? "" : a[1];
            ans.line = m_line;
            if (!ans.cancel && !IsSafePath(ans.text))
                return Fail("answer: unsafe path " + ans.text);
            m_fileAnswers.push_back(ans);
            return true;
        }
        if (a.size() == 2 && a[0] == "okcancel" && (a[1] == "ok" || a[1] == "cancel")) {
            Answer ans;
            ans.cancel = a[1] == "cancel";
            ans.line = m_line;
            m_okCancelAnswers.push_back(ans);
            return true;
        }
        if (a.size() == 2 && a[0] == "name") {
            Answer ans;
            ans.cancel = a[1] == "cancel";
            ans.text = ans.cancel ? "" : a[1];
            ans.line = m_line;
            m_nameAnswers.push_back(ans);
            return true;
        }
        return Fail("answer: file <path>|cancel, okcancel ok|cancel or name <text>|cancel expected");
    });
    // panel set <control> <value> | press <control> | show | close | ok | cancel;
    // a tool panel's position or colour control takes set <control> <x> <y> <z>
    AddCommand("panel", [this](const std::vector<std::string>& a) {
        const bool three = a.size() == 5 && a[0] == "set";
        if (three) {
            const int tool = ToolPanelAction(a);
            return tool >= 0
                       ? tool == 1
                       : Fail("panel: set <control> <x> <y> <z> needs a tool's position or colour control");
        }
        const bool canvas = (a.size() == 2 && a[0] == "items") || (a.size() == 4 && a[0] == "click") ||
                            ((a.size() == 2 || a.size() == 4) && a[0] == "draw");
        const bool ok =
            canvas || (a.size() == 3 && a[0] == "set") || (a.size() == 2 && a[0] == "press") ||
            (a.size() == 1 && (a[0] == "ok" || a[0] == "cancel" || a[0] == "show" || a[0] == "close"));
        if (!ok)
            return Fail(
                "panel: set <control> <value>, press <control>, items <control>, click <control> <x> <y>, "
                "draw <control> [<w> <h>], show, close, ok or cancel expected");
        // The active tool's panel takes its lines at once.
        const int tool = a[0] == "close" ? -1 : ToolPanelAction(a);
        if (tool >= 0)
            return tool == 1;
        // A classic panel has no item lists or thumbnails of this kind: these
        // are for the next form.
        if (canvas) {
            m_panelActions.push_back(PanelAction{a, m_line});
            return true;
        }
        // Then an open classic panel that does not block, as its user would.
        if (a[0] == "close" || (a[0] != "ok" && a[0] != "cancel" && headless::IsClassicPanelOpen())) {
            std::string err;
            if (a[0] == "set")
                err = headless::ClassicPanelSet(a[1], a[2]);
            else if (a[0] == "press")
                err = headless::ClassicPanelPress(a[1]);
            else if (a[0] == "show")
                err = headless::ClassicPanelShow(m_out);
            else
                err = headless::ClassicPanelClose();
            return err.empty() || Fail("panel: " + err);
        }
        m_panelActions.push_back(PanelAction{a, m_line});
        return true;
    });
}
