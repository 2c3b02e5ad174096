#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class ContentKeyLog;

/// Reads fields of one JSON object or array and knows where it is (file and path), so that every
/// complaint names the file and the field.
class JsonReader {
  public:
    using json = nlohmann::json;

    JsonReader(const json& value, std::string file, std::string path = "")
        : m_value(&value), m_file(std::move(file)), m_path(std::move(path)) {}

    /// This reader, with the keys it and the readers it hands out look up noted in `log`.
    JsonReader Logging(ContentKeyLog& log) const {
        JsonReader r = *this;
        r.m_keys = &log;
        return r;
    }

    const json& Json() const { return *m_value; }
    const std::string& File() const { return m_file; }
    const std::string& Path() const { return m_path.empty() ? Root() : m_path; }
    std::string PathOf(std::string_view key) const { return m_path + "/" + std::string(key); }

    bool Has(std::string_view key) const;
    /// A member that must be there.
    JsonReader Child(std::string_view key) const;
    JsonReader At(std::size_t index) const;
    std::size_t Size() const { return m_value->is_array() || m_value->is_object() ? m_value->size() : 0; }
    void ExpectObject() const;
    void ExpectArray() const;
    /// Refuses ("unknown key") any member not named in `keys` or `more`, so typos do not pass silently.
    void OnlyKeys(std::span<const std::string_view> keys, std::span<const std::string_view> more = {}) const;
    void OnlyKeys(std::initializer_list<std::string_view> keys) const {
        OnlyKeys(std::span<const std::string_view>(keys.begin(), keys.size()));
    }

    /// Reads a member that must be present and of the right type.
    template <class T> void Read(std::string_view key, T& out) const { Convert(Child(key), out); }
    /// Reads a member if present; keeps `out` otherwise.
    template <class T> bool Optional(std::string_view key, T& out) const {
        if (!Has(key)) return false;
        Convert(Child(key), out);
        return true;
    }
    template <class T> T Get(std::string_view key) const {
        T v{};
        Read(key, v);
        return v;
    }
    template <class T> T GetOr(std::string_view key, T fallback) const {
        Optional(key, fallback);
        return fallback;
    }

    [[noreturn]] void Fail(const std::string& message) const { throw ContentError(m_file, Path(), message); }
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const {
        throw ContentError(m_file, PathOf(key), message);
    }

    // Conversions of one value (the reader points at the value itself).
    static void Convert(const JsonReader& r, bool& out);
    static void Convert(const JsonReader& r, int& out);
    static void Convert(const JsonReader& r, float& out);
    static void Convert(const JsonReader& r, double& out);
    static void Convert(const JsonReader& r, std::string& out);
    static void Convert(const JsonReader& r, Vector2& out);
    static void Convert(const JsonReader& r, Vector3& out);
    static void Convert(const JsonReader& r, Color& out);
    /// Euler angles in degrees, [x, y, z].
    static void Convert(const JsonReader& r, Quaternion& out);
    template <class T> static void Convert(const JsonReader& r, std::vector<T>& out) {
        r.ExpectArray();
        out.clear();
        out.resize(r.Size());
        for (std::size_t i = 0; i < r.Size(); ++i)
            Convert(r.At(i), out[i]);
    }

  private:
    static const std::string& Root() {
        static const std::string root = "/";
        return root;
    }
    const json* m_value;
    std::string m_file;
    std::string m_path;
    ContentKeyLog* m_keys = nullptr;
};

/// Parses a JSON file through JsonParser; a missing, malformed, too deeply nested file or one with a
/// number out of range is a ContentError naming it.
nlohmann::json ParseJsonFile(const std::string& path);

} // namespace engine
