/*
 * Loads design tables from JSON files, refusing a file at its first error. Each Read overload
 * pairs a table with its field list; ReadRows parses the file, gives each row object to a
 * RowReader and moves the finished rows into the table at the end. The field lists drive both the
 * check for unknown names and the filling of members, so a new column needs an entry there as well
 * as a member in the row class.
 */
#include "game/data/TableReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string_view>
#include <variant>

#include "engine/content/ContentError.h"

using nlohmann::json;

namespace {

/// A short picture of a value for an error line.
std::string Show(const json& v) {
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw and hide the
    // error being reported.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    // Text of 41 characters or more is cut to 37 plus the dots, 40 in all.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

/// One field of a row class: its name in the table file and the member it fills.
template <class Row> struct RowField {
    const char* name;
    // The alternative held decides which Read overload fills the member, so a row member has to be
    // an int, a float or a bool.
    std::variant<int Row::*, float Row::*, bool Row::*> member;
};

/// The fields of one row, with the row's place for the error lines.
class RowReader {
  public:
    // Keeps references to the row and the file name, so both must outlive the reader. Index 2 of
    // 84 rows gives "row 3 of 84".
    RowReader(const json& row, const std::string& file, std::size_t index, std::size_t count)
        : m_row(row), m_file(file),
          m_where("row " + std::to_string(index + 1) + " of " + std::to_string(count)) {
        if (!row.is_object())
            throw engine::ContentError(m_file, m_where, "expected an object, got " + Show(row));
    }

    /// Reads every field of `fields` into `row`; a member of the row object not among them fails.
    template <class Row> void Fields(std::span<const RowField<Row>> fields, Row& row) const {
        // Unknown names are looked for first, so a misspelt "Prise" is reported as an unknown
        // field rather than as a missing "Price".
        for (auto it = m_row.begin(); it != m_row.end(); ++it) {
            bool known = false;
            for (const RowField<Row>& f : fields)
                known = known || it.key() == f.name;
            if (!known) Fail(it.key(), "unknown field");
        }
        for (const RowField<Row>& f : fields)
            std::visit([&](auto member) { Read(f.name, row.*member); }, f.member);
    }

    void Read(const char* name, int& out) const {
        const json& v = Field(name);
        // Above 2^63 an unsigned value would read back negative.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            Fail(name, "whole number out of range, got " + Show(v));
        // True for unsigned numbers too; those that get here fit in 32 bits, so reading them as
        // signed keeps their value.
        if (v.is_number_integer()) {
            auto n = v.get<std::int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) {
                out = static_cast<int>(n);
                return;
            }
            Fail(name, "whole number out of range, got " + Show(v));
        }
        // A number written with a decimal point or exponent is accepted when its value is whole:
        // 3.0 gives 3 and 1e3 gives 1000, but 2.5 fails. The size is checked before the cast,
        // which is undefined for a value an int cannot hold.
        if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) {
                out = static_cast<int>(d);
                return;
            }
        }
        Fail(name, "expected a whole number, got " + Show(v));
    }
    void Read(const char* name, float& out) const {
        const json& v = Field(name);
        // Integers pass as well, so 2 reads as 2.0.
        if (!v.is_number()) Fail(name, "expected a number, got " + Show(v));
        double d = v.get<double>();
        if (!std::isfinite(d)) Fail(name, "expected a finite number, got " + Show(v));
        // Checked before narrowing, because converting a double beyond float's range is undefined.
        if (std::fabs(d) > FLT_MAX) Fail(name, "number out of range, got " + Show(v));
        out = static_cast<float>(d);
    }
    void Read(const char* name, bool& out) const {
        const json& v = Field(name);
        if (!v.is_boolean()) Fail(name, "expected true or false, got " + Show(v));
        out = v.get<bool>();
    }

  private:
    const json& Field(const char* name) const {
        auto it = m_row.find(name);
        // Fail does not return, so the end iterator is never dereferenced.
        if (it == m_row.end()) Fail(name, "missing");
        return *it;
    }
    [[noreturn]] void Fail(std::string_view name, const std::string& message) const {
        throw engine::ContentError(m_file, m_where + ", field \"" + std::string(name) + "\"", message);
    }

    const json& m_row;
    const std::string& m_file;
    std::string m_where;
};

json ParseTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::ContentError(path, "the file", "missing or unreadable");
    std::stringstream text;
    // An empty file yields empty text, which the parser then rejects as a syntax error.
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        // The library puts a bracketed exception id before this phrase; the error line starts at
        // the phrase, or keeps the whole text if it is not found.
        auto p = msg.find("parse error");
        throw engine::ContentError(path, "the file",
                                   "not valid JSON: " + (p == std::string::npos ? msg : msg.substr(p)));
    }
    if (!doc.is_array())
        throw engine::ContentError(path, "the file", "expected an array of rows, got " + Show(doc));
    return doc;
}

/// Reads the file's rows into `table`, each with every field of `fields` and no other.
template <class Table, class Row>
void ReadRows(const std::string& path, Table& table, std::span<const RowField<Row>> fields) {
    // Held in a local for the whole loop, because the row readers refer into it.
    json doc = ParseTable(path);
    // An error in any row throws before `table` is touched, so it keeps its old rows. An empty
    // array is accepted and leaves the table without rows.
    decltype(table.Data) rows;
    rows.reserve(doc.size());
    for (std::size_t i = 0; i < doc.size(); ++i)
        RowReader(doc[i], path, i, doc.size()).Fields(fields, rows.emplace_back());
    table.Data = std::move(rows);
}

// The fields of each row class, in table order: the one list the reader checks and fills.
constexpr RowField<FacilityInfo> kFacilityFields[] = {
    {"FacilityNo", &FacilityInfo::FacilityNo},
    {"Lv", &FacilityInfo::Lv},
    {"Experience", &FacilityInfo::Experience},
    {"Price", &FacilityInfo::Price},
    {"Income_1", &FacilityInfo::Income_1},
    {"Income_2", &FacilityInfo::Income_2},
    {"Time", &FacilityInfo::Time},
    {"CustomerCapacity", &FacilityInfo::CustomerCapacity},
    {"CustomerEnterCount", &FacilityInfo::CustomerEnterCount},
    {"DirtyCondition", &FacilityInfo::DirtyCondition},
    {"MoveSpeed", &FacilityInfo::MoveSpeed},
    {"CleanSpeed", &FacilityInfo::CleanSpeed},
};
// All six are required, so a row with fewer than two conditions still has to write the others,
// with facility number 0 for none.
constexpr RowField<FacilityUnlockInfo> kFacilityUnlockFields[] = {
    {"FacilityNo", &FacilityUnlockInfo::FacilityNo},
    {"Lv", &FacilityUnlockInfo::Lv},
    {"UnlockConditionFacilityNo01", &FacilityUnlockInfo::UnlockConditionFacilityNo01},
    {"UnlockConditionFacilityLv01", &FacilityUnlockInfo::UnlockConditionFacilityLv01},
    {"UnlockConditionFacilityNo02", &FacilityUnlockInfo::UnlockConditionFacilityNo02},
    {"UnlockConditionFacilityLv02", &FacilityUnlockInfo::UnlockConditionFacilityLv02},
};
constexpr RowField<CustomerInfo> kCustomerFields[] = {
    {"PlayerLv", &CustomerInfo::PlayerLv},
    {"CustomerNo", &CustomerInfo::CustomerNo},
    {"RandomAct01", &CustomerInfo::RandomAct01},
    {"RandomAct02", &CustomerInfo::RandomAct02},
    {"RandomAct03", &CustomerInfo::RandomAct03},
    {"DesignatedAct01", &CustomerInfo::DesignatedAct01},
    {"DesignatedAct02", &CustomerInfo::DesignatedAct02},
    {"DesignatedAct03", &CustomerInfo::DesignatedAct03},
    {"Rate", &CustomerInfo::Rate},
};
constexpr RowField<PlayerInfo> kPlayerFields[] = {
    {"PlayerLv", &PlayerInfo::PlayerLv},
    {"Experience", &PlayerInfo::Experience},
};

} // namespace

void TableReader::Read(const std::string& path, TableFacility& table) {
    // The span type is spelled out because Row is deduced from it, and deduction does not convert
    // an array to a span.
    ReadRows(path, table, std::span<const RowField<FacilityInfo>>(kFacilityFields));
}

void TableReader::Read(const std::string& path, TableFacilityUnlock& table) {
    ReadRows(path, table, std::span<const RowField<FacilityUnlockInfo>>(kFacilityUnlockFields));
}

void TableReader::Read(const std::string& path, TableCustomer& table) {
    ReadRows(path, table, std::span<const RowField<CustomerInfo>>(kCustomerFields));
}

void TableReader::Read(const std::string& path, TablePlayer& table) {
    ReadRows(path, table, std::span<const RowField<PlayerInfo>>(kPlayerFields));
}
