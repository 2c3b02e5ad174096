#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

/// Reads and writes the fields of a saved record (a JSON object with the record's public fields by
/// name). Each reader returns false with `error` naming the field when it is missing or of the wrong
/// type.
class SaveRecordFields {
  public:
    SaveRecordFields() = delete;

    static bool ReadInt(const nlohmann::json& doc, const char* name, int& out, std::string& error);
    /// A whole number of any size, for values the caller clamps itself.
    static bool ReadWide(const nlohmann::json& doc, const char* name, std::int64_t& out, std::string& error);
    static bool ReadBool(const nlohmann::json& doc, const char* name, bool& out, std::string& error);
    /// An object whose keys are whole numbers, each with a whole-number value.
    static bool ReadIntMap(const nlohmann::json& doc, const char* name, std::map<int, int>& out,
                           std::string& error);
    static nlohmann::json WriteIntMap(const std::map<int, int>& map);
    /// The members of `doc` not in `known`, kept so that a record from a newer game survives a save.
    static nlohmann::json Extras(const nlohmann::json& doc, std::initializer_list<std::string_view> known);
};
