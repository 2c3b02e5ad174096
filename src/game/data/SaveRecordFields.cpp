/*
 * Puts the fields of a saved record into a JSON object and takes them out again, repairing a value
 * it cannot use rather than giving up the record. The writer lays the fields over the unknown ones
 * it starts from. The reader settles one field at a time in place and adds a repair line where the
 * saved value could not be kept. The names it was asked for gather in m_known, so Extras() has to
 * come after the last field.
 */
#include "game/data/SaveRecordFields.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

using nlohmann::json;

namespace {

/// A short picture of a saved value for a log line.
std::string Show(const json& v) {
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

/// A map as the record writes it, for a log line.
std::string MapText(const std::map<int, int>& map) {
    json out = json::object();
    for (auto [k, v] : map)
        out[std::to_string(k)] = v;
    return Show(out);
}

} // namespace

// Fields set later overwrite a member of the same name in the extras.
SaveRecordFields::Writer::Writer(const json& extras) : m_doc(extras.is_object() ? extras : json::object()) {}

void SaveRecordFields::Writer::Flag(const char* name, bool value) {
    if (value)
        m_doc[name] = true;
    else
        m_doc.erase(name);
}

// An empty map is still written, as {}, because IntMap in the reader counts a missing field as a
// repair.
void SaveRecordFields::Writer::IntMap(const char* name, const std::map<int, int>& map) {
    json out = json::object();
    for (auto [k, v] : map)
        out[std::to_string(k)] = v;
    m_doc[name] = std::move(out);
}

// Integers are clamped as they are; a fraction is cut toward zero before it is compared. So
// 2147483647.9 against a top of 2147483647 is a Fraction and not Above, and -0.5 against a bottom
// of 0 is a Fraction that reads 0.
SaveRecordFields::Reader::Whole SaveRecordFields::Reader::ToWhole(const json& v, std::int64_t lo,
                                                                  std::int64_t hi, std::int64_t& out) {
    // is_number_integer() is true for unsigned values too, so the large ones must be caught first;
    // the rest go on to the clamp below.
    if (v.is_number_unsigned()) {
        // Above 2^63 an unsigned value would read back negative as a signed one.
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            out = hi;
            return Whole::Above;
        }
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        out = std::clamp(n, lo, hi);
        return n > hi ? Whole::Above : n < lo ? Whole::Below : Whole::Exact;
    }
    if (!v.is_number_float()) return Whole::NotANumber;
    // The parser takes no number a double cannot hold, so `d` is finite.
    const double d = v.get<double>();
    const double whole = std::trunc(d);
    if (whole > static_cast<double>(hi)) {
        out = hi;
        return Whole::Above;
    }
    if (whole < static_cast<double>(lo)) {
        out = lo;
        return Whole::Below;
    }
    // The range checks come before this cast, because casting a double that the integer cannot
    // hold is undefined. A value such as 3.0 is Exact and brings no repair line.
    out = static_cast<std::int64_t>(whole);
    return whole == d ? Whole::Exact : Whole::Fraction;
}

std::string SaveRecordFields::Reader::Describe(Whole got, std::int64_t lo, std::int64_t hi) {
    switch (got) {
    case Whole::Above:
        return "above " + std::to_string(hi);
    case Whole::Below:
        return "below " + std::to_string(lo);
    case Whole::Exact:
    case Whole::Fraction:
    case Whole::NotANumber:
        break;
    }
    return "not a whole number";
}

// The name is noted before the look-up, so a missing or damaged field also counts as known and
// Extras() leaves it out. m_known keeps views, not copies: the name must outlive the reader, as a
// literal does.
const json* SaveRecordFields::Reader::Find(const char* name, const std::string& kept) {
    if (std::find(m_known.begin(), m_known.end(), name) == m_known.end()) m_known.push_back(name);
    auto it = m_doc.is_object() ? m_doc.find(name) : m_doc.end();
    if (it != m_doc.end()) return &*it;
    m_repairs.push_back({name, "the record \"" + m_record + "\" has no " + name + "; it is now " + kept});
    return nullptr;
}

void SaveRecordFields::Reader::Note(const char* name, const json& value, const std::string& what,
                                    const std::string& kept, const char* prefix) {
    m_repairs.push_back({name, std::string(prefix) + "the record \"" + m_record + "\" has " + name + " " +
                                   Show(value) + ", " + what + "; it is now " + kept});
}

void SaveRecordFields::Reader::Number(const char* name, int& out, std::int64_t lo, std::int64_t hi,
                                      const char* prefix) {
    const json* v = Find(name, std::to_string(out));
    if (!v) return;
    // Starting from the present value keeps it when ToWhole finds no number: the text "12" over
    // 500 leaves 500, while -5 with a bottom of 0 gives 0.
    std::int64_t n = out;
    const Whole got = ToWhole(*v, lo, hi, n);
    out = static_cast<int>(n);
    if (got != Whole::Exact) Note(name, *v, Describe(got, lo, hi), std::to_string(out), prefix);
}

void SaveRecordFields::Reader::Int(const char* name, int& out) {
    Number(name, out, INT_MIN, INT_MAX);
}

void SaveRecordFields::Reader::Money(const char* name, int& out) {
    // The same words as a clamp while playing, so that every change of the money by a clamp is found
    // by one search.
    Number(name, out, 0, INT_MAX, "Money clamped: ");
}

void SaveRecordFields::Reader::Bool(const char* name, bool& out) {
    const json* v = Find(name, out ? "true" : "false");
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Note(name, *v, "not true or false", out ? "true" : "false");
}

// Does not go through Find, which would add a repair for a missing field, and so has to note the
// name itself. A missing switch ends up off even if it came in as true.
void SaveRecordFields::Reader::Flag(const char* name, bool& out) {
    if (std::find(m_known.begin(), m_known.end(), name) == m_known.end()) m_known.push_back(name);
    auto it = m_doc.is_object() ? m_doc.find(name) : m_doc.end();
    if (it == m_doc.end()) {
        out = false;
        return;
    }
    if (it->is_boolean())
        out = it->get<bool>();
    else
        Note(name, *it, "not true or false", out ? "true" : "false");
}

void SaveRecordFields::Reader::IntMap(const char* name, std::map<int, int>& out) {
    const json* v = Find(name, MapText(out));
    if (!v) return;
    if (!v->is_object()) return Note(name, *v, "not an object", MapText(out));
    // Filled apart and moved into the field at the end, so values it held before do not mix with
    // the loaded ones.
    std::map<int, int> map;
    std::string entries; // what was done to each entry that could not be kept as it was
    for (auto it = v->begin(); it != v->end(); ++it) {
        const std::string& key = it.key();
        const std::string shown = Show(json(key));
        int k = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
        std::int64_t value = 0;
        // from_chars stops at the first character that does not fit, so the end is checked too:
        // "12a" reads as 12 but is dropped. "3000000000" is dropped because it overflows an int.
        if (ec != std::errc() || end != key.data() + key.size() || key.empty()) {
            entries += (entries.empty() ? "" : ", ") + shown + " is not a whole number (dropped)";
        } else if (Whole got = ToWhole(it.value(), INT_MIN, INT_MAX, value); got == Whole::NotANumber) {
            entries += (entries.empty() ? "" : ", ") + shown + ": " + Show(it.value()) +
                       " is not a whole number (dropped)";
        } else {
            map[k] = static_cast<int>(value);
            if (got != Whole::Exact)
                entries += (entries.empty() ? "" : ", ") + shown + ": " + Show(it.value()) + " is " +
                           Describe(got, INT_MIN, INT_MAX) + " (now " + std::to_string(value) + ")";
        }
    }
    out = std::move(map);
    if (!entries.empty())
        m_repairs.push_back({name, "the record \"" + m_record + "\" has " + name +
                                       " entries it cannot use as they are: " + entries});
}

void SaveRecordFields::Reader::LaterIntMap(const char* name, std::map<int, int>& out) {
    // Only an object that lacks the field reads as an empty map; a document of another kind goes
    // on to IntMap and gets its repair.
    if (m_doc.is_object() && !m_doc.contains(name)) {
        if (std::find(m_known.begin(), m_known.end(), name) == m_known.end()) m_known.push_back(name);
        out.clear();
        return;
    }
    IntMap(name, out);
}

json SaveRecordFields::Reader::Extras() const {
    json extras = json::object();
    if (!m_doc.is_object()) return extras;
    for (auto it = m_doc.begin(); it != m_doc.end(); ++it)
        if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end())
            extras[it.key()] = it.value();
    return extras;
}
