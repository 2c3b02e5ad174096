/*
 * Turns the "floor" object of a JSON document into a NavFloor: agent and cell sizes, convex
 * outlines on the ground plane, tagged regions and named point lists. LoadFile reads and parses
 * the text and hands the object to FromJson, which passes each part through one shared Reader. The
 * Reader logs a fault with its place and remembers that there was one, so parsing goes on and one
 * load can report several faults, and the verdict comes at the end. Tag names have to be read
 * before areas and regions, since those look them up. A floor for which the result is false may be
 * partly filled.
 */
#include "engine/nav/NavFloor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/JsonParser.h"
#include "engine/core/Log.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavTypes.h"

namespace engine {

namespace {

using nlohmann::json;

/// Collects faults with their place in the file.
struct Reader {
    // A view, not a copy: the caller's file name has to outlive the Reader.
    std::string_view file;
    // Goes from true to false only, through Fault, and becomes the result of FromJson.
    bool ok = true;

    // Field paths are relative to the floor object: field "areas[2].tag" in a.json is logged as
    // "a.json: floor.areas[2].tag: ...".
    void Fault(const std::string& field, std::string_view problem) {
        ok = false;
        Log::Error(std::string(file) + ": floor." + field + ": " + std::string(problem));
    }

    /// Every member of the object `j` is one of `keys`; each other one is a fault ("unknown key").
    void Only(const json& j, const std::string& field, std::initializer_list<std::string_view> keys) {
        // A list entry that is no object passes silently here; the checks that follow report it,
        // because they find none of the members they need.
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                Fault(field + (field.empty() ? "" : ".") + it.key(), "unknown key");
    }

    bool Number(const json& j, const std::string& field, float& out) {
        if (!j.is_number()) {
            Fault(field, "must be a number");
            return false;
        }
        // Written before the finite check, so after a false result `out` may hold an infinity and
        // must not be used.
        out = j.get<float>();
        if (!std::isfinite(out)) {
            Fault(field, "must be finite");
            return false;
        }
        return true;
    }

    /// An optional positive number in `parent[key]`.
    void Positive(const json& parent, const char* key, const std::string& field, float& out) {
        if (!parent.contains(key)) return;
        // Read into a local first, so that a faulty, zero or negative value leaves the default in
        // `out` untouched.
        float v = 0;
        if (!Number(parent[key], field, v)) return;
        if (v <= 0) return Fault(field, "must be greater than 0");
        out = v;
    }

    /// Coordinates beyond float range would turn into infinities.
    static bool Coordinate(const json& j, float& out) {
        // Logs nothing itself: the callers report the whole point or rectangle as one fault.
        if (!j.is_number()) return false;
        out = j.get<float>();
        return std::isfinite(out);
    }

    // The second number is a z on the ground plane, kept in Vector2::y.
    bool Point2(const json& j, const std::string& field, Vector2& out) {
        if (!j.is_array() || j.size() != 2 || !Coordinate(j[0], out.x) || !Coordinate(j[1], out.y)) {
            Fault(field, "must be a point [x, z] of finite numbers");
            return false;
        }
        return true;
    }

    bool Point3(const json& j, const std::string& field, Vector3& out) {
        // The height stays 0 when the short form [x, z] gives none.
        out = {};
        // This local hides the member of the same name; the member changes only through Fault
        // below.
        bool ok = j.is_array() && (j.size() == 2 || j.size() == 3);
        // The first number is x, the last is z, and one between them is y. [1, 2, 3] gives x 1, y
        // 2, z 3; with [1, 3] index 1 is already the last, so 3 goes to z. The loop stops at the
        // first bad coordinate.
        for (std::size_t i = 0; ok && i < j.size(); ++i)
            ok = Coordinate(j[i], i == 0 ? out.x : i + 1 == j.size() ? out.z : out.y);
        if (!ok) Fault(field, "must be a point [x, y, z] or [x, z] of finite numbers");
        return ok;
    }

    /// "outline": [[x, z], ...] (convex) or "rect": [minX, minZ, maxX, maxZ].
    bool Outline(const json& entry, const std::string& field, std::vector<Vector2>& out) {
        // Points are appended one by one below, so after a false result `out` can hold part of an
        // outline; callers drop it.
        out.clear();
        // "rect" wins when an entry has both; "outline" is then not looked at.
        if (entry.contains("rect")) {
            const json& r = entry["rect"];
            float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
            if (!r.is_array() || r.size() != 4 || !Coordinate(r[0], x0) || !Coordinate(r[1], z0) ||
                !Coordinate(r[2], x1) || !Coordinate(r[3], z1)) {
                Fault(field + ".rect", "must be [minX, minZ, maxX, maxZ] of finite numbers");
                return false;
            }
            // Equal sides are refused too, as the rectangle would have no area.
            if (!(x1 > x0) || !(z1 > z0)) {
                Fault(field + ".rect", "max must be greater than min");
                return false;
            }
            // Same corner order round the rectangle as an outline whose turns all have a positive
            // cross product.
            out = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
            return true;
        }
        if (!entry.contains("outline") || !entry["outline"].is_array()) {
            Fault(field, "needs \"outline\" (a list of [x, z]) or \"rect\"");
            return false;
        }
        const json& o = entry["outline"];
        for (std::size_t i = 0; i < o.size(); ++i) {
            Vector2 p;
            if (!Point2(o[i], field + ".outline[" + std::to_string(i) + "]", p)) return false;
            out.push_back(p);
        }
        if (out.size() < 3) {
            Fault(field + ".outline", "needs at least 3 points");
            return false;
        }
        // Convex and not degenerate: every turn goes the same way.
        int sign = 0;
        // The cross product of the edges a-b and b-c tells which way the outline turns at b; the
        // indices wrap, so the corners at the list's end are tested as well. For (0,0), (4,0),
        // (1,1), (0,4) the turn at (4,0) gives 4 and the one at (1,1) gives -8: the signs differ,
        // so it is refused. Either winding is accepted.
        for (std::size_t i = 0; i < out.size(); ++i) {
            Vector2 a = out[i], b = out[(i + 1) % out.size()], c = out[(i + 2) % out.size()];
            float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            // Points in a straight line or repeated points make no turn and say nothing about the
            // direction, so they are allowed.
            if (std::fabs(cross) < 1e-6f) continue;
            int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) {
                Fault(field + ".outline", "must be convex");
                return false;
            }
            sign = s;
        }
        // Not one real turn was found: the points lie on a line or almost so.
        if (sign == 0) {
            Fault(field + ".outline", "has no area");
            return false;
        }
        return true;
    }

    std::string Name(const json& entry, const std::string& field) {
        // A missing name is no fault here; regions, which need one, check for the empty text
        // themselves.
        if (!entry.contains("name")) return {};
        if (!entry["name"].is_string()) {
            Fault(field + ".name", "must be a text");
            return {};
        }
        return entry["name"].get<std::string>();
    }

    /// A tag by name or number; -1 when faulty.
    int Tag(const json& j, const std::string& field, const NavFloor& floor) {
        // A number needs no entry in "tags", only to be in range. A value written as 2.0 is not an
        // integer to the JSON library and ends at the last fault below.
        if (j.is_number_integer()) {
            int t = j.get<int>();
            if (t < 0 || t >= kNavTagCount) {
                Fault(field,
                      "tag " + std::to_string(t) + " is out of range 0.." + std::to_string(kNavTagCount - 1));
                return -1;
            }
            return t;
        }
        if (j.is_string()) {
            // Sees only the names read so far, hence the need to read "tags" first. An unknown
            // name is already -1, so it is returned as it is.
            int t = floor.TagNumber(j.get<std::string>());
            if (t < 0) Fault(field, "unknown tag \"" + j.get<std::string>() + "\"");
            return t;
        }
        Fault(field, "must be a tag name or number");
        return -1;
    }
};

} // namespace

// A tag's number is its index in tagNames; if a name is there twice, the first one counts.
int NavFloor::TagNumber(std::string_view name) const {
    for (std::size_t i = 0; i < tagNames.size(); ++i)
        if (tagNames[i] == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this floor's own storage, so changing or replacing `points` can
// invalidate it. A known set without points gives an empty list, not nullptr.
const std::vector<Vector3>* NavFloor::Points(std::string_view name) const {
    for (const PointSet& s : points)
        if (s.name == name) return &s.points;
    return nullptr;
}

// A wall is stored as a four-cornered obstacle. From (0,0) to (4,0) with thickness 0.5, n is (0,
// 0.25) and e is (0.25, 0), so the corners are (-0.25,-0.25), (4.25,-0.25), (4.25,0.25) and
// (-0.25,0.25).
void NavFloor::AddWall(std::string name, Vector2 a, Vector2 b, float thickness) {
    Vector2 d = b - a;
    float len = d.Magnitude();
    // Keeps the divisions by `len` below from blowing up. Such a wall is dropped without a
    // message; FromJson reports short ones earlier, with a larger limit.
    if (len < 1e-5f) return;
    Vector2 n = Vector2{-d.y, d.x} * (0.5f * thickness / len);
    Vector2 e = d * (0.5f * thickness / len); // walls overlap at their joints
    obstacles.push_back({std::move(name), {a - e - n, b + e - n, b + e + n, a - e + n}});
}

bool NavFloor::FromJson(const nlohmann::json& j, std::string_view file, NavFloor& out) {
    // Starts from the defaults, so optional members that are absent keep them and nothing of an
    // earlier floor remains.
    out = NavFloor{};
    Reader r{file};
    if (!j.is_object()) {
        r.Fault("", "must be an object");
        return false;
    }
    r.Only(j, "",
           {"tags", "agent", "cell", "wallThickness", "areas", "walls", "obstacles", "regions", "points"});

    if (j.contains("tags")) {
        const json& t = j["tags"];
        if (!t.is_array()) {
            r.Fault("tags", "must be a list of tag names");
        } else {
            // The position in the list becomes the tag's number. A faulty entry is left out and
            // shifts the ones after it, but the result is false by then.
            for (std::size_t i = 0; i < t.size(); ++i) {
                std::string f = "tags[" + std::to_string(i) + "]";
                if (!t[i].is_string())
                    r.Fault(f, "must be a text");
                else if (i >= static_cast<std::size_t>(kNavTagCount))
                    r.Fault(f, "only " + std::to_string(kNavTagCount) + " tags fit the navmesh");
                else
                    out.tagNames.push_back(t[i].get<std::string>());
            }
        }
    }
    if (j.contains("agent")) {
        const json& a = j["agent"];
        r.Only(a, "agent", {"radius", "height", "climb"});
        r.Positive(a, "radius", "agent.radius", out.agentRadius);
        r.Positive(a, "height", "agent.height", out.agentHeight);
        r.Positive(a, "climb", "agent.climb", out.agentClimb);
    }
    if (j.contains("cell")) {
        r.Only(j["cell"], "cell", {"size", "height"});
        r.Positive(j["cell"], "size", "cell.size", out.cellSize);
        r.Positive(j["cell"], "height", "cell.height", out.cellHeight);
    }
    // Used for each wall that gives no thickness of its own.
    float wallThickness = 0.25f;
    r.Positive(j, "wallThickness", "wallThickness", wallThickness);

    // Gives nullptr both for a missing list, which is allowed, and for a member that is no list,
    // which is a fault.
    auto list = [&](const char* key) -> const json* {
        if (!j.contains(key)) return nullptr;
        if (!j[key].is_array()) {
            r.Fault(key, "must be a list");
            return nullptr;
        }
        return &j[key];
    };

    if (const json* areas = list("areas")) {
        for (std::size_t i = 0; i < areas->size(); ++i) {
            const json& e = (*areas)[i];
            std::string f = "areas[" + std::to_string(i) + "]";
            r.Only(e, f, {"name", "rect", "outline", "y", "tag"});
            Area a;
            a.name = r.Name(e, f);
            // A faulty entry is logged and skipped, so that the entries after it are still
            // checked.
            if (!r.Outline(e, f, a.outline)) continue;
            if (e.contains("y") && !r.Number(e["y"], f + ".y", a.y)) continue;
            // Assigns and tests in one step: Tag has logged the fault when it returns -1. Without
            // the key, the Area's own default tag stays.
            if (e.contains("tag") && (a.tag = r.Tag(e["tag"], f + ".tag", out)) < 0) continue;
            out.areas.push_back(std::move(a));
        }
    }
    if (const json* walls = list("walls")) {
        for (std::size_t i = 0; i < walls->size(); ++i) {
            const json& e = (*walls)[i];
            std::string f = "walls[" + std::to_string(i) + "]";
            r.Only(e, f, {"name", "from", "to", "thickness"});
            Vector2 a, b;
            if (!e.contains("from") || !e.contains("to")) {
                r.Fault(f, "needs \"from\" and \"to\"");
                continue;
            }
            if (!r.Point2(e["from"], f + ".from", a) || !r.Point2(e["to"], f + ".to", b)) continue;
            // Checked here so that the file's author gets a message, where AddWall would say
            // nothing.
            if ((b - a).Magnitude() < 1e-3f) {
                r.Fault(f, "has no length");
                continue;
            }
            float thick = wallThickness;
            r.Positive(e, "thickness", f + ".thickness", thick);
            out.AddWall(r.Name(e, f), a, b, thick);
        }
    }
    if (const json* obstacles = list("obstacles")) {
        for (std::size_t i = 0; i < obstacles->size(); ++i) {
            const json& e = (*obstacles)[i];
            std::string f = "obstacles[" + std::to_string(i) + "]";
            r.Only(e, f, {"name", "rect", "outline"});
            Obstacle o;
            o.name = r.Name(e, f);
            if (r.Outline(e, f, o.outline)) out.obstacles.push_back(std::move(o));
        }
    }
    if (const json* regions = list("regions")) {
        for (std::size_t i = 0; i < regions->size(); ++i) {
            const json& e = (*regions)[i];
            std::string f = "regions[" + std::to_string(i) + "]";
            r.Only(e, f, {"name", "parts", "rect", "outline", "tag"});
            Region g;
            g.name = r.Name(e, f);
            if (g.name.empty()) {
                r.Fault(f + ".name", "a region needs a name");
                continue;
            }
            bool dup = false;
            // Compares with the regions accepted so far; one dropped for a fault does not count as
            // the first use of its name.
            for (const Region& other : out.regions)
                dup |= other.name == g.name;
            if (dup) {
                r.Fault(f + ".name", "region \"" + g.name + "\" is given twice");
                continue;
            }
            // One outline ("outline" or "rect"), or several convex "parts".
            if (e.contains("parts")) {
                const json& parts = e["parts"];
                if (!parts.is_array() || parts.empty()) {
                    r.Fault(f + ".parts", "must be a list of outlines");
                    continue;
                }
                bool good = true;
                // Stops at the first faulty part. That part is still appended, but the whole
                // region is then dropped.
                for (std::size_t k = 0; k < parts.size() && good; ++k) {
                    std::vector<Vector2> part;
                    r.Only(parts[k], f + ".parts[" + std::to_string(k) + "]", {"rect", "outline"});
                    good = r.Outline(parts[k], f + ".parts[" + std::to_string(k) + "]", part);
                    g.parts.push_back(std::move(part));
                }
                if (!good) continue;
            } else {
                std::vector<Vector2> part;
                if (!r.Outline(e, f, part)) continue;
                g.parts.push_back(std::move(part));
            }
            // A region named after a tag sets that tag unless it says otherwise.
            if (e.contains("tag"))
                g.tag = r.Tag(e["tag"], f + ".tag", out);
            else if ((g.tag = out.TagNumber(g.name)) < 0)
                r.Fault(f + ".tag", "missing, and \"" + g.name + "\" is no tag name");
            // A negative tag has been logged in either branch above, so the region is just left
            // out.
            if (g.tag >= 0) out.regions.push_back(std::move(g));
        }
    }
    if (j.contains("points")) {
        const json& p = j["points"];
        if (!p.is_object()) {
            r.Fault("points", "must be an object of named point lists");
        } else {
            for (auto it = p.begin(); it != p.end(); ++it) {
                std::string f = "points." + it.key();
                if (!it->is_array()) {
                    r.Fault(f, "must be a list of points");
                    continue;
                }
                PointSet s{it.key(), {}};
                for (std::size_t i = 0; i < it->size(); ++i) {
                    Vector3 v;
                    // A faulty point is left out while the set itself is still added; the fault
                    // makes the result false.
                    if (r.Point3((*it)[i], f + "[" + std::to_string(i) + "]", v)) s.points.push_back(v);
                }
                out.points.push_back(std::move(s));
            }
        }
    }
    // Also reached when "areas" is missing or when each of its entries was faulty, so this message
    // can follow others.
    if (out.areas.empty()) r.Fault("areas", "the floor has no area");
    // The sizes together decide how big the build grid gets; refuse it here rather than run out of
    // memory or get a wrong navmesh later.
    std::string field, problem;
    // Runs on whatever was read, even after earlier faults, since it needs the final sizes and
    // outlines together.
    if (!NavGrid::Check(out, field, problem)) r.Fault(field, problem);
    return r.ok;
}

bool NavFloor::LoadFile(const std::string& path, NavFloor& out) {
    // Cleared before the file is opened, so a failed read leaves an empty floor rather than the
    // previous one.
    out = NavFloor{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    JsonParser::Failure failure;
    if (!JsonParser::Parse(text.str(), path, doc, failure)) {
        Log::Error(failure.kind == JsonParser::Failure::Kind::Syntax ? path + ": is not valid JSON"
                                                                     : failure.Line());
        return false;
    }
    // Only the "floor" member is read; other members at the top of the document are not checked.
    if (!doc.is_object() || !doc.contains("floor")) {
        Log::Error(path + ": floor: missing");
        return false;
    }
    return FromJson(doc["floor"], path, out);
}

} // namespace engine
