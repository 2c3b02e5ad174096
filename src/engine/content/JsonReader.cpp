/*
 * Walks a parsed document and turns its values into typed ones, throwing a ContentError when a
 * value does not fit. Child and At step down to a new reader with a longer path and the same key
 * log, and the vector and colour conversions use At to reach the number conversions. Readers only
 * point at their values, so the document must outlive them. A failed conversion may leave its
 * output partly written.
 */
#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/content/ContentKeyLog.h"
#include "engine/content/JsonParser.h"

namespace engine {

namespace {
const char* TypeName(const nlohmann::json& j) {
    return j.type_name();
}
} // namespace

// A value that is no object simply has no members here, whereas Child refuses it. The key is noted
// whether or not it is present.
bool JsonReader::Has(std::string_view key) const {
    if (!m_value->is_object()) return false;
    if (m_keys) m_keys->Saw(m_value, key);
    return m_value->contains(key);
}

JsonReader JsonReader::Child(std::string_view key) const {
    ExpectObject();
    if (m_keys) m_keys->Saw(m_value, key);
    auto it = m_value->find(key);
    if (it == m_value->end()) Fail(key, "missing");
    JsonReader child(*it, m_file, PathOf(key));
    child.m_keys = m_keys;
    return child;
}

JsonReader JsonReader::At(std::size_t index) const {
    ExpectArray();
    if (index >= m_value->size()) Fail("index " + std::to_string(index) + " out of range");
    JsonReader element((*m_value)[index], m_file, m_path + "/" + std::to_string(index));
    element.m_keys = m_keys;
    return element;
}

void JsonReader::ExpectObject() const {
    if (!m_value->is_object()) Fail(std::string("expected an object, got ") + TypeName(*m_value));
}

void JsonReader::ExpectArray() const {
    if (!m_value->is_array()) Fail(std::string("expected an array, got ") + TypeName(*m_value));
}

// Stops at the first member found in neither list, and notes nothing in the key log.
void JsonReader::OnlyKeys(std::span<const std::string_view> keys,
                          std::span<const std::string_view> more) const {
    ExpectObject();
    for (auto it = m_value->begin(); it != m_value->end(); ++it) {
        const std::string& k = it.key();
        if (std::find(keys.begin(), keys.end(), k) == keys.end() &&
            std::find(more.begin(), more.end(), k) == more.end())
            Fail(k, "unknown key");
    }
}

void JsonReader::Convert(const JsonReader& r, bool& out) {
    if (!r.Json().is_boolean()) r.Fail(std::string("expected true or false, got ") + TypeName(r.Json()));
    out = r.Json().get<bool>();
}

void JsonReader::Convert(const JsonReader& r, int& out) {
    const auto& j = r.Json();
    // Tested as unsigned first: 18446744073709551615 read as a signed 64-bit value would be -1 and
    // pass the range check below.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
        r.Fail("whole number out of range");
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) r.Fail("whole number out of range");
        out = static_cast<int>(v);
        return;
    }
    // Whole values written as floating point are accepted: 3.0 gives 3 and 1e3 gives 1000, while
    // 2.5 falls through to the refusal.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) {
            out = static_cast<int>(d);
            return;
        }
    }
    r.Fail(std::string("expected a whole number, got ") + (j.is_number() ? j.dump() : TypeName(j)));
}

void JsonReader::Convert(const JsonReader& r, double& out) {
    if (!r.Json().is_number()) r.Fail(std::string("expected a number, got ") + TypeName(r.Json()));
    out = r.Json().get<double>();
    if (!std::isfinite(out)) r.Fail("expected a finite number");
}

void JsonReader::Convert(const JsonReader& r, float& out) {
    double d = 0;
    Convert(r, d);
    // Checked before the cast, because converting a double beyond float's range, such as 1e39, is
    // undefined.
    if (std::fabs(d) > std::numeric_limits<float>::max()) r.Fail("number out of range");
    out = static_cast<float>(d);
}

void JsonReader::Convert(const JsonReader& r, std::string& out) {
    if (!r.Json().is_string()) r.Fail(std::string("expected a text, got ") + TypeName(r.Json()));
    out = r.Json().get<std::string>();
}

void JsonReader::Convert(const JsonReader& r, Vector2& out) {
    // Size also counts the members of an object, so {"x": 1, "y": 2} would pass on the count
    // alone.
    if (!r.Json().is_array() || r.Size() != 2) r.Fail("expected [x, y]");
    Convert(r.At(0), out.x);
    Convert(r.At(1), out.y);
}

void JsonReader::Convert(const JsonReader& r, Vector3& out) {
    if (r.Json().is_number()) { // one number: the same on every axis (scales)
        float s = 0;
        Convert(r, s);
        out = {s, s, s};
        return;
    }
    if (!r.Json().is_array() || r.Size() != 3) r.Fail("expected [x, y, z]");
    Convert(r.At(0), out.x);
    Convert(r.At(1), out.y);
    Convert(r.At(2), out.z);
}

void JsonReader::Convert(const JsonReader& r, Quaternion& out) {
    Vector3 e;
    // Goes through the Vector3 overload, so a lone number is accepted and gives the same angle on
    // all three axes.
    Convert(r, e);
    out = Quaternion::Euler(e);
}

void JsonReader::Convert(const JsonReader& r, Color& out) {
    const auto& j = r.Json();
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned v = 0;
        // These tests come before stoul, which would stop quietly at a bad digit or throw an
        // exception that names no field.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            r.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
        // Six digits get an opaque alpha: "#ff8000" becomes 0xff8000ff, which gives r 1, g
        // 128/255, b 0, a 1.
        if (s.size() == 7) v = (v << 8) | 0xFF;
        out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
               (v & 0xFF) / 255.0f};
        return;
    }
    if (!j.is_array() || (r.Size() != 3 && r.Size() != 4))
        r.Fail("expected a colour [r, g, b, a] or \"#rrggbb\"");
    Convert(r.At(0), out.r);
    Convert(r.At(1), out.g);
    Convert(r.At(2), out.b);
    // Set first so that a three-element array does not keep the alpha that out had before.
    out.a = 1;
    if (r.Size() == 4) Convert(r.At(3), out.a);
}

nlohmann::json ParseJsonFile(const std::string& path) {
    // Binary mode passes the bytes on as stored, so byte positions counted by the parser match the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "/", "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return JsonParser::ParseOrThrow(ss.str(), path);
}

} // namespace engine
