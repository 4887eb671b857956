#pragma once
// Shared by the NURBS script tests: host polygons written as the plug-in
// stores curves and surfaces (the 6-bit tag texts, escaped for a script
// line), and the mesh dump read back layer by layer. The headless host links
// no plug-in code: the tag texts are made here, from their written rules.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace nurbs_script {

// An integer as a tag stores it: up to 63 one digit (64 + d), else a length
// character (32 + n) and its n digits, low first.
inline std::string Int6(uint32_t v) {
    if (v < 64)
        return std::string(1, char(64 + v));
    std::string digits;
    for (; v; v >>= 6)
        digits += char(64 + (v & 63u));
    std::string s(1, char(32 + digits.size()));
    s += digits;
    return s;
}

// A double as a tag stores it: a whole number 0 to 31 one character
// (32 + i), any other the 11 six-bit digits of its bits, low first.
inline std::string Dbl6(double v) {
    if (v >= 0 && v < 32 && double(int(v)) == v)
        return std::string(1, char(32 + int(v)));
    uint64_t bits = std::bit_cast<uint64_t>(v);
    std::string s;
    for (int k = 0; k < 11; ++k, bits >>= 6)
        s += char(64 + (bits & 63u));
    return s;
}

inline std::string Dbls6(const std::vector<double>& v) {
    std::string s;
    for (double d : v)
        s += Dbl6(d);
    return s;
}

// A text as one quoted script word: quotes, backslashes and characters past
// 126 as \xNN.
inline std::string Quoted(const std::string& t) {
    std::string q = "\"";
    for (char c : t) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u > 126 || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(u));
            q += buf;
        } else {
            q += c;
        }
    }
    return q + "\"";
}

// One segment: its points, stored degree, knots and weights (empty: all 1).
struct Seg {
    std::vector<int> pnts;
    int degree = 3;
    std::vector<double> knots;
    std::vector<double> weights;
};

inline Seg Line(int a, int b) {
    return Seg{{a, b}, 1, {0, 0, 1, 1}, {}};
}

// A closed loop of lines through the corners.
inline std::vector<Seg> LineLoop(const std::vector<int>& c) {
    std::vector<Seg> segs;
    for (size_t k = 0; k < c.size(); ++k)
        segs.push_back(Line(c[k], c[(k + 1) % c.size()]));
    return segs;
}

// Script lines that make points and polygons, numbered as the host numbers
// them (across layers, in the order made).
class Script {
public:
    std::string text;

    void Line(const std::string& l) {
        text += l;
        text += '\n';
    }
    int Point(double x, double y, double z) {
        std::ostringstream o;
        o.precision(17);
        o << "point " << x << " " << y << " " << z;
        Line(o.str());
        return m_points++;
    }
    int Polygon(const std::string& type, const std::string& surface, const std::vector<int>& pnts) {
        std::string l = "polygon ";
        l += type;
        l += ' ';
        l += Quoted(surface);
        for (int p : pnts) {
            l += ' ';
            l += std::to_string(p);
        }
        Line(l);
        return m_polys++;
    }
    void Tag(int pol, const std::string& id, const std::string& value) {
        std::string l = "tag ";
        l += std::to_string(pol);
        l += ' ';
        l += id;
        l += ' ';
        l += Quoted(value);
        Line(l);
    }
    int Curve(const std::vector<Seg>& segs, const std::string& surface = "Nurbs Curve") {
        std::vector<int> pnts;
        std::string nurb = Int6(uint32_t(segs.size())), nknt, nwgt;
        AddSegs(segs, pnts, nurb, nknt, nwgt);
        const int p = Polygon("CUR2", surface, pnts);
        Tag(p, "NURB", nurb);
        Tag(p, "NKNT", nknt);
        Tag(p, "NWGT", nwgt);
        return p;
    }
    int Flat(const std::vector<std::vector<Seg>>& loops, const std::string& surface) {
        std::vector<int> pnts;
        std::string nurb = Int6(1) + Int6(uint32_t(loops.size())), nknt, nwgt;
        for (const auto& segs : loops) {
            nurb += Int6(uint32_t(segs.size()));
            AddSegs(segs, pnts, nurb, nknt, nwgt);
        }
        return Surface(surface, pnts, nurb, nknt, nwgt);
    }
    // A grid surface of nu x nv points, u outer.
    int Grid(int nu, int nv, const std::vector<int>& pnts, int pu, const std::vector<double>& ku, int pv,
             const std::vector<double>& kv, const std::vector<double>& weights, const std::string& surface) {
        const std::string nurb = Int6(0) + Int6(uint32_t(nu)) + Int6(uint32_t(nv));
        const std::string nknt = Int6(uint32_t(pu)) + Dbls6(ku) + Int6(uint32_t(pv)) + Dbls6(kv);
        return Surface(surface, pnts, nurb, nknt,
                       Dbls6(weights.empty() ? std::vector<double>(pnts.size(), 1) : weights));
    }

private:
    static void AddSegs(const std::vector<Seg>& segs, std::vector<int>& pnts, std::string& nurb,
                        std::string& nknt, std::string& nwgt) {
        for (const Seg& s : segs) {
            pnts.insert(pnts.end(), s.pnts.begin(), s.pnts.end());
            nurb += Int6(uint32_t(s.pnts.size()));
            nknt += Int6(uint32_t(s.degree)) + Dbls6(s.knots);
            nwgt += Dbls6(s.weights.empty() ? std::vector<double>(s.pnts.size(), 1) : s.weights);
        }
    }
    int Surface(const std::string& surface, const std::vector<int>& pnts, const std::string& nurb,
                const std::string& nknt, const std::string& nwgt) {
        const int p = Polygon("QSUR", surface, pnts);
        Tag(p, "NURB", nurb);
        Tag(p, "NKNT", nknt);
        Tag(p, "NWGT", nwgt);
        Tag(p, "CHCK", Int6(uint32_t(pnts.size())));
        return p;
    }

    int m_points = 0;
    int m_polys = 0;
};

// The text after the last "> dump" line up to the next command.
inline std::string LastDump(const std::string& out) {
    const size_t at = out.rfind("> dump\n");
    if (at == std::string::npos)
        return "";
    const size_t from = at + 7;
    size_t end = out.find("\n> ", from);
    if (end == std::string::npos)
        end = out.rfind("\nshutdown\n");
    return out.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
}

// One layer of a dump: its polygons, each as its type, surface, point
// positions, tags and per-polygon map values ("| vmap <map> (pos): values"),
// in order; the point values of its maps by position; how many points it
// holds and how many of them its polygons use.
struct Layer {
    std::vector<std::string> polys;
    std::vector<std::string> pointValues;
    size_t points = 0;
    size_t used = 0;
};

inline std::map<int, Layer> Layers(const std::string& dump) {
    std::map<std::string, std::string> pos;  // point index -> "(x y z)"
    std::map<std::string, int> pointLayer;
    std::map<std::string, std::pair<int, size_t>> polyAt;  // polygon index -> layer, slot
    std::map<int, Layer> layers;
    std::map<int, std::map<std::string, bool>> used;
    std::istringstream in(dump);
    std::string line, map;
    Layer* cur = nullptr;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string kind, index, word;
        w >> kind >> index;
        // Tags and map values are the lines indented under their item.
        const bool sub = line.rfind("  ", 0) == 0;
        if (!sub && kind == "point" && index.back() == ':') {
            int layer = 0;
            w >> word >> layer;
            const std::string i = index.substr(0, index.size() - 1);
            pos[i] = line.substr(line.find('('), line.find(')') + 1 - line.find('('));
            pointLayer[i] = layer;
            ++layers[layer].points;
            cur = nullptr;
        } else if (!sub && kind == "polygon" && index.back() == ':') {
            // polygon <i>: <type> layer <n> surface "<name>" points <i...> [selected]
            std::string type;
            int layer = 0;
            w >> type >> word >> layer;
            const size_t at = line.find(" points ");
            const size_t name = line.find(" surface ");
            std::string rec = type + line.substr(name, at - name);
            std::istringstream pts(line.substr(at + 8));
            std::string p;
            while (pts >> p && p != "selected") {
                rec += " " + pos[p];
                used[layer][p] = true;
            }
            cur = &layers[layer];
            polyAt[index.substr(0, index.size() - 1)] = {layer, cur->polys.size()};
            cur->polys.push_back(rec);
            cur->used = used[layer].size();
        } else if (sub && kind == "tag" && cur) {
            cur->polys.back() += " |" + line;
        } else if (!sub && kind == "vmap") {
            map = line.substr(5);
            cur = nullptr;
        } else if (sub && kind == "point" && !map.empty()) {
            // "  point <i>: <values>"
            const std::string i = index.substr(0, index.size() - 1);
            layers[pointLayer[i]].pointValues.push_back(map + " " + pos[i] + line.substr(line.find(':')));
        } else if (sub && kind == "polygon" && !map.empty()) {
            // "  polygon <p> point <i>: <values>"
            std::string pt;
            w >> word >> pt;
            const auto slot = polyAt[index];
            const std::string i = pt.substr(0, pt.size() - 1);
            layers[slot.first].polys[slot.second] +=
                " | vmap " + map + " " + pos[i] + line.substr(line.find(':'));
        } else {
            cur = nullptr;
        }
    }
    return layers;
}

}  // namespace nurbs_script
