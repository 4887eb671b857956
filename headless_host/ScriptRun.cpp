// Reading a script, checking its lines and running them; the answers the
// lines queue must all be taken.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"

using headless::Printable;
using headless::TextFault;

namespace {

int LineAtEnd(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool HeadlessHost::ReadScript(const std::string& path, std::string& text, std::ostream& out) {
    text.clear();
    auto fail = [&](int line, const std::string& what) {
        out << Printable(path) << ":" << line << ": error: " << what << "\n";
        return false;
    };
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(1, "a folder, not a script file");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return fail(1, std::string("cannot open: ") + std::strerror(errno));
    // Read in pieces up to the limit: a device or a pipe has no size.
    char buf[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (text.size() + n > kMaxScriptBytes) {
            std::fclose(f);
            return fail(LineAtEnd(text),
                        "script larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
        }
        text.append(buf, n);
    }
    const bool bad = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (bad)
        return fail(LineAtEnd(text), std::string("cannot read: ") + std::strerror(err));
    return true;
}

bool HeadlessHost::RunScript(const std::string& text, const std::string& name) {
    m_scriptName = name;
    m_failed = false;
    struct Line {
        std::string text;
        std::vector<std::string> words;
    };
    std::vector<Line> lines;
    // A byte order mark is not part of the first command word.
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        Line l;
        l.text = text.substr(at, end - at);
        if (!l.text.empty() && l.text.back() == '\r')
            l.text.pop_back();
        lines.push_back(std::move(l));
        at = end + 1;
    }
    // Every line is checked before any runs: a binary file or a mistyped
    // command does nothing.
    bool ok = true;
    for (size_t i = 0; ok && i < lines.size(); ++i) {
        m_line = static_cast<int>(i) + 1;
        Line& l = lines[i];
        const std::string fault = TextFault(l.text);
        if (!fault.empty())
            ok = Fail(fault);
        else if (!SplitWords(l.text, l.words))
            ok = Fail("unclosed quote");
        else if (!l.words.empty() && l.words[0][0] != '#' && m_commands.find(l.words[0]) == m_commands.end())
            ok = Fail("unknown command " + l.words[0]);
    }
    for (size_t i = 0; ok && i < lines.size(); ++i) {
        m_line = static_cast<int>(i) + 1;
        ok = RunLine(lines[i].words, lines[i].text) && !m_failed;
    }
    if (ok)
        ok = CheckUnusedAnswers("");
    m_line = 0;
    Unload();
    return ok;
}

bool HeadlessHost::RunLine(const std::vector<std::string>& words, const std::string& line) {
    if (words.empty() || words[0][0] == '#')
        return true;
    auto it = m_commands.find(words[0]);
    if (it == m_commands.end())
        return Fail("unknown command " + words[0]);
    if (words[0] != "echo" && words[0] != "list")
        m_out << "> " << Printable(line) << "\n";
    KeepToolBuilds(words[0]);
    return it->second(std::vector<std::string>(words.begin() + 1, words.end()));
}

bool HeadlessHost::CheckUnusedAnswers(const std::string& after) {
    int line = 0;
    auto earliest = [&line](int l) {
        if (line == 0 || l < line)
            line = l;
    };
    if (!m_fileAnswers.empty())
        earliest(m_fileAnswers.front().line);
    if (!m_okCancelAnswers.empty())
        earliest(m_okCancelAnswers.front().line);
    if (!m_panelActions.empty())
        earliest(m_panelActions.front().line);
    if (!m_nameAnswers.empty())
        earliest(m_nameAnswers.front().line);
    if (line == 0)
        return true;
    return Fail(after.empty() ? "answer not used: no activation follows" : "answer not used by " + after,
                line);
}

void HeadlessHost::DropAnswers() {
    m_fileAnswers.clear();
    m_okCancelAnswers.clear();
    m_nameAnswers.clear();
    m_panelActions.clear();
}

bool HeadlessHost::SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

bool HeadlessHost::IsSafePath(const std::string& path) {
    if (path.empty() || path.size() >= 260)
        return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return false;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == "..")
            return false;
    return true;
}
