#pragma once

#include <string>
#include <string_view>

#include "game/data/DesignTable.h"

/// Reads the design tables from their files: one JSON array of row objects each, every field of the
/// row class present, named as the class names it, of its type and within its range (amounts, times,
/// counts and speeds 0 or more, facility levels 1 or more); no other fields.
///
/// Anything else throws engine::ContentError with one line naming the file, the row (counted from 1)
/// and the field, e.g. `tables/TableFacility.json: row 3 of 84, field "Price": must be 0 or more, got
/// -10`. Rows are not checked against each other here (duplicates are the DataManager's).
class TableReader {
  public:
    TableReader() = delete;

    static void Read(const std::string& path, TableFacility& table);
    static void Read(const std::string& path, TableFacilityUnlock& table);
    static void Read(const std::string& path, TableCustomer& table);
    static void Read(const std::string& path, TablePlayer& table);

    /// The same from a table file's text; `source` names it in the error lines.
    static void ReadText(std::string_view text, const std::string& source, TableFacility& table);
    static void ReadText(std::string_view text, const std::string& source, TableFacilityUnlock& table);
    static void ReadText(std::string_view text, const std::string& source, TableCustomer& table);
    static void ReadText(std::string_view text, const std::string& source, TablePlayer& table);
};
