#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzInput.h"
#include "TableFuzz.h"
#include "engine/content/JsonParser.h"
#include "game/data/SaveRecordRepair.h"

/// A saved record's text as UserDataManager::Load gets it: parsed as the save store parses a record
/// (an object, or the record is malformed), read by the record's FromJson (which repairs a damaged
/// field on its own), then repaired against the shipped tables. The record the game takes must then
/// survive saving: written back, it reads again as the same record with the same unknown fields, and
/// needs no further repair of either kind.
namespace save_record_fuzz {

/// The record's document, as SaveStore::Load hands it over; false for a malformed record.
inline bool Parse(const std::uint8_t* data, std::size_t size, const char* key, nlohmann::json& doc) {
    engine::JsonParser::Failure failure;
    return engine::JsonParser::Parse(fuzz_input::Text(data, size), std::string("save record \"") + key + "\"",
                                     doc, failure) &&
           doc.is_object();
}

/// The repair UserDataManager::Load makes, with the shipped tables.
inline const SaveRecordRepair& Repair() {
    static const SaveRecordRepair repair = [] {
        const table_fuzz::ShippedTables& t = table_fuzz::ShippedTables::Get();
        DataManager data;
        data.SetTables(t.facility, t.facilityUnlock, t.customer, t.player);
        return SaveRecordRepair(&data);
    }();
    return repair;
}

[[noreturn]] inline void Broken(const char* key, const std::string& what) {
    std::fprintf(stderr, "save record \"%s\": %s\n", key, what.c_str());
    std::abort();
}

/// Writes the repaired `record` back and reads it again with `read(doc, record, extras, repairs)`.
template <class Record, class Read>
void CheckSaved(const char* key, const Record& record, const nlohmann::json& extras, Read read) {
    const nlohmann::json saved = record.ToJson(extras);
    Record again;
    nlohmann::json extrasAgain;
    SaveRecordFields::Repairs repairs;
    read(saved, again, extrasAgain, repairs);
    if (!repairs.empty())
        Broken(key, "the saved record needs a field repair to read back: " + repairs[0].line);
    if (again.ToJson(extrasAgain) != saved) Broken(key, "the saved record reads back different");
    if (Repair().Repair(again) != 0) Broken(key, "the repaired record needed a repair again");
}

/// One input of a record harness: `Record` (UserData or StageData) stored under `key`.
template <class Record> int FuzzRecord(const std::uint8_t* data, std::size_t size, const char* key) {
    nlohmann::json doc;
    if (!Parse(data, size, key, doc)) return 0;
    Record record;
    nlohmann::json extras;
    SaveRecordFields::Repairs repairs;
    Record::FromJson(doc, record, extras, repairs);
    Repair().Repair(record);
    CheckSaved(key, record, extras, &Record::FromJson);
    return 0;
}

} // namespace save_record_fuzz
