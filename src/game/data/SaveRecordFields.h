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
/// and Writer and Reader walk that list. Kinds: Int (32-bit whole number), Money (a whole number
/// within 0..2^31-1), Bool, Flag (a switch left out of the record while it is off), IntMap (an object
/// keyed by whole numbers, with whole-number values), LaterIntMap (an IntMap added after the first
/// records were written: absent reads as empty, and empty is written as absent) and Enum (the number of
/// a value that EnumNames names).
class SaveRecordFields {
  public:
    SaveRecordFields() = delete;

    /// One field the Reader had to repair: its name, and one line saying what the record held and what
    /// the field is now, e.g. `the record "userdata" has Haptic "yes", not true or false; it is now
    /// false`.
    struct Repair {
        std::string field;
        std::string line;
    };
    using Repairs = std::vector<Repair>;

    /// Builds the record's document over `extras` (the fields this version does not know, kept as
    /// loaded).
    class Writer {
      public:
        explicit Writer(const nlohmann::json& extras);
        void Int(const char* name, int value) { m_doc[name] = value; }
        void Money(const char* name, int value) { m_doc[name] = value; }
        void Bool(const char* name, bool value) { m_doc[name] = value; }
        void Flag(const char* name, bool value);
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

    /// Reads the fields of a document field by field, over values that already hold what each field
    /// takes when it cannot be read (the record's new-game values). A field that is missing or of the
    /// wrong kind keeps that value; a number is brought to the nearest one the field holds (1e30 →
    /// 2147483647 and -5 → 0 for money, 1.5 → 1; a fraction goes toward zero); a map entry with a key
    /// or value that is no number is dropped. Each such field is one entry of Repairs(); the other
    /// fields are read as they are.
    class Reader {
      public:
        /// `record` names the record in the repair lines ("userdata").
        Reader(const nlohmann::json& doc, std::string_view record) : m_doc(doc), m_record(record) {}
        void Int(const char* name, int& out);
        void Money(const char* name, int& out);
        void Bool(const char* name, bool& out);
        /// Missing reads as off, and is no repair: records written before the switch existed lack it.
        void Flag(const char* name, bool& out);
        void IntMap(const char* name, std::map<int, int>& out);
        /// As IntMap, but a missing field reads as an empty map.
        void LaterIntMap(const char* name, std::map<int, int>& out);
        template <class E> void Enum(const char* name, E& out) {
            const std::string kept =
                std::to_string(static_cast<int>(out)) + " (" + std::string(engine::EnumName(out)) + ")";
            const nlohmann::json* v = Find(name, kept);
            if (!v) return;
            std::int64_t n = 0;
            const Whole got = ToWhole(*v, INT32_MIN, INT32_MAX, n);
            if (got == Whole::Exact && !engine::EnumName(static_cast<E>(n)).empty()) {
                out = static_cast<E>(n);
                return;
            }
            std::string values = "not one of";
            for (auto& [valueName, value] : engine::EnumNames<E>::Get())
                values += (values.back() == 'f' ? " " : ", ") + std::to_string(static_cast<int>(value)) +
                          " (" + std::string(valueName) + ")";
            Note(name, *v, values, kept);
        }

        /// The fields that were repaired, in the record's order.
        const Repairs& Repaired() const { return m_repairs; }
        /// The members of the document that are not fields of the record.
        nlohmann::json Extras() const;

      private:
        /// How a value reads as a whole number within a range.
        enum class Whole { Exact, Fraction, Above, Below, NotANumber };
        /// The nearest whole number to `v` within lo..hi in `out` (a fraction toward zero); NotANumber
        /// leaves `out` alone.
        static Whole ToWhole(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out);
        /// What a Whole other than Exact says about the value ("above 2147483647").
        static std::string Describe(Whole got, std::int64_t lo, std::int64_t hi);

        /// The field's value; nullptr, with a repair saying it is now `kept`, when it is missing.
        const nlohmann::json* Find(const char* name, const std::string& kept);
        /// A whole-number field within lo..hi; `prefix` opens its repair line.
        void Number(const char* name, int& out, std::int64_t lo, std::int64_t hi, const char* prefix = "");
        void Note(const char* name, const nlohmann::json& value, const std::string& what,
                  const std::string& kept, const char* prefix = "");

        const nlohmann::json& m_doc;
        std::string m_record;
        std::vector<std::string_view> m_known;
        Repairs m_repairs;
    };
};
