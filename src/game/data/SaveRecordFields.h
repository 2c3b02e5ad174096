#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"

/// Reads and writes the fields of a saved record (a JSON object with the record's public fields by
/// name). A record lists its fields once, as a function template that hands each field to a visitor:
///   template <class Self, class Visit> static void Fields(Self& self, Visit& v) {
///       v.Int("PlayerLv", self.PlayerLv);
///       v.IntMap("OpenFacilityDictionary", self.OpenFacilityDictionary);
///   }
/// and Writer and Reader walk that list. Kinds: Int (32-bit whole number), Money (a whole number of any
/// size clamped to 0..2^31-1), Bool, IntMap (an object keyed by whole numbers, with whole-number values),
/// LaterIntMap (an IntMap added after the first records were written: absent reads as empty, and empty
/// is written as absent) and Enum (the number of a value that EnumNames names).
class SaveRecordFields {
  public:
    SaveRecordFields() = delete;

    /// Builds the record's document over `extras` (the fields this version does not know, kept as
    /// loaded).
    class Writer {
      public:
        explicit Writer(const nlohmann::json& extras);
        void Int(const char* name, int value) { m_doc[name] = value; }
        void Money(const char* name, int value) { m_doc[name] = value; }
        void Bool(const char* name, bool value) { m_doc[name] = value; }
        void IntMap(const char* name, const std::map<int, int>& map);
        /// Left out while empty, so that a record with nothing in it is written as before the field.
        void LaterIntMap(const char* name, const std::map<int, int>& map) {
            if (!map.empty()) IntMap(name, map);
        }
        template <class E> void Enum(const char* name, E value) { m_doc[name] = static_cast<int>(value); }
        nlohmann::json Take() { return std::move(m_doc); }

      private:
        nlohmann::json m_doc;
    };

    /// Reads the fields of a document; the first missing or mistyped field stops it with `Error()`
    /// naming the field, and the fields after it are left alone.
    class Reader {
      public:
        explicit Reader(const nlohmann::json& doc) : m_doc(doc) {}
        void Int(const char* name, int& out);
        void Money(const char* name, int& out);
        void Bool(const char* name, bool& out);
        void IntMap(const char* name, std::map<int, int>& out);
        /// As IntMap, but a missing field reads as an empty map.
        void LaterIntMap(const char* name, std::map<int, int>& out);
        template <class E> void Enum(const char* name, E& out) {
            int n = 0;
            Int(name, n);
            if (!m_ok) return;
            if (engine::EnumName(static_cast<E>(n)).empty()) {
                std::string values = "not one of";
                for (auto& [valueName, value] : engine::EnumNames<E>::Get())
                    values += (values.back() == 'f' ? " " : ", ") + std::to_string(static_cast<int>(value)) +
                              " (" + std::string(valueName) + ")";
                return Fail(name, values.c_str());
            }
            out = static_cast<E>(n);
        }

        bool Ok() const { return m_ok; }
        const std::string& Error() const { return m_error; }
        /// A money amount was outside 0..2^31-1 and was clamped.
        bool Clamped() const { return m_clamped; }
        /// The members of the document that are not fields of the record.
        nlohmann::json Extras() const;

      private:
        /// The field's value, or nullptr (and the reader stopped) when it is missing or one before
        /// it failed.
        const nlohmann::json* Find(const char* name);
        void Fail(const char* name, const char* expected);

        const nlohmann::json& m_doc;
        std::vector<std::string_view> m_known;
        std::string m_error;
        bool m_ok = true;
        bool m_clamped = false;
    };
};
