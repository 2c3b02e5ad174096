/*
 * Turns JSON tables into typed rows, driven by one constant column list per table that pairs a
 * field name with a pointer to the member it fills. A call with a path loads the whole file and
 * passes the text to the ReadText overload for the same table type. From there ReadTable binds the
 * column list, ReadRows walks the array, and a RowReader checks and fills one row at a time. The
 * first problem found throws, so a call reports a single error.
 */
#include "game/data/TableReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"

using nlohmann::json;

namespace {

/// A short picture of a value for an error line.
std::string Show(const json& v) {
    // The replace handler matters because a strict dump throws on invalid UTF-8, which would hide
    // the error being reported.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    // A dump of 41 bytes becomes 37 plus the three dots, so the result never exceeds 40.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

/// The lowest value a number field takes; a row below it is refused. Keys, and facility numbers where
/// "0 or less" means "none", take any value.
constexpr double kAny = -std::numeric_limits<double>::infinity();
constexpr double kNonNegative = 0;
constexpr double kFromOne = 1;

/// One field of a row class: its name in the file, the member it fills and the lowest value it takes.
template <class Row> struct Column {
    const char* name;
    // The alternative held here selects the Read overload, so a new field type needs both an
    // alternative and a way to read it.
    std::variant<int Row::*, float Row::*, bool Row::*> member;
    // Has no effect on bool columns, whose Read overload ignores it.
    double min = kAny;
};

/// The fields of one row, with the row's place for the error lines.
class RowReader {
  public:
    // Keeps references to `row` and `file`, so both must outlive the reader. `index` counts from
    // 0: index 2 with count 84 is shown as "row 3 of 84".
    RowReader(const json& row, const std::string& file, std::size_t index, std::size_t count)
        : m_row(row), m_file(file),
          m_where("row " + std::to_string(index + 1) + " of " + std::to_string(count)) {
        if (!row.is_object())
            throw engine::ContentError(m_file, m_where, "expected an object, got " + Show(row));
    }

    /// Fills `row` from its columns: every column present, within its range, and no other field.
    template <class Row, std::size_t N> void Columns(const Column<Row> (&columns)[N], Row& row) const {
        // Unknown names are looked for first, so a misspelt field is reported as it is spelt in
        // the file and not as a missing column.
        for (auto it = m_row.begin(); it != m_row.end(); ++it) {
            bool known = false;
            for (const Column<Row>& c : columns)
                known = known || it.key() == c.name;
            if (!known) Fail(it.key(), "unknown field");
        }
        // Fields are read in column order, whatever their order in the file; with several bad
        // values, the earliest column is the one reported.
        for (const Column<Row>& c : columns)
            std::visit([&](auto member) { Read(c, row.*member); }, c.member);
    }

  private:
    // More specialised than the template below, so overload resolution picks it for bool members.
    template <class Row> void Read(const Column<Row>& c, bool& out) const { Bool(c.name, out); }
    template <class Row, class Number> void Read(const Column<Row>& c, Number& out) const {
        if constexpr (std::is_same_v<Number, int>)
            Int(c.name, out);
        else
            Float(c.name, out);
        // Nothing is below minus infinity, so a kAny column never gets here to cast its limit to
        // int, which would be undefined for an infinity.
        if (out < c.min)
            Fail(c.name, "must be " + std::to_string(static_cast<int>(c.min)) + " or more, got " +
                             Show(Field(c.name)));
    }

    void Int(const char* name, int& out) const {
        const json& v = Field(name);
        // Above 2^63 an unsigned value would read back negative.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            Fail(name, "whole number out of range, got " + Show(v));
        // True for signed and unsigned values alike; the unsigned ones arriving here already fit
        // an int.
        if (v.is_number_integer()) {
            auto n = v.get<std::int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) {
                out = static_cast<int>(n);
                return;
            }
            Fail(name, "whole number out of range, got " + Show(v));
        }
        // Accepts a whole number written as a float: 3.0 gives 3, while 2.5 falls through to the
        // error at the end.
        if (v.is_number_float()) {
            double d = v.get<double>();
            // The range is tested before the cast, since converting a double that does not fit an
            // int is undefined.
            if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) {
                out = static_cast<int>(d);
                return;
            }
        }
        Fail(name, "expected a whole number, got " + Show(v));
    }
    void Float(const char* name, float& out) const {
        const json& v = Field(name);
        if (!v.is_number()) Fail(name, "expected a number, got " + Show(v));
        double d = v.get<double>();
        // Needs its own test because NaN compares false with everything and would pass the range
        // check that follows.
        if (!std::isfinite(d)) Fail(name, "expected a finite number, got " + Show(v));
        // 1e39 is finite as a double but beyond the largest float, so it is refused before
        // narrowing.
        if (std::fabs(d) > FLT_MAX) Fail(name, "number out of range, got " + Show(v));
        out = static_cast<float>(d);
    }
    void Bool(const char* name, bool& out) const {
        const json& v = Field(name);
        if (!v.is_boolean()) Fail(name, "expected true or false, got " + Show(v));
        out = v.get<bool>();
    }

    // The reference points into the row itself. Fail never returns, so the end iterator is not
    // dereferenced.
    const json& Field(const char* name) const {
        auto it = m_row.find(name);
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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::ContentError(path, "the file", "missing or unreadable");
    std::stringstream text;
    // An empty file inserts no characters, which sets the stream's fail bit without throwing; the
    // parser then gets an empty string.
    text << in.rdbuf();
    return std::move(text).str();
}

json ParseTable(std::string_view text, const std::string& path) {
    json doc = engine::JsonParser::ParseOrThrow(text, path, "the file");
    // An empty array passes and yields a table with no rows.
    if (!doc.is_array())
        throw engine::ContentError(path, "the file", "expected an array of rows, got " + Show(doc));
    return doc;
}

template <class Table, class ReadRow>
void ReadRows(std::string_view text, const std::string& path, Table& table, ReadRow read) {
    json doc = ParseTable(text, path);
    decltype(table.Data) rows;
    rows.reserve(doc.size());
    for (std::size_t i = 0; i < doc.size(); ++i) {
        RowReader r(doc[i], path, i, doc.size());
        // The new row is filled in place through the reference that emplace_back returns.
        read(r, rows.emplace_back());
    }
    // The old rows are replaced only after the last new one has passed; if row 3 throws, the table
    // keeps what it held.
    table.Data = std::move(rows);
}

/// The columns of each table, in the order of the row classes. Amounts, times, counts and speeds are
/// never negative (0 is a real value: a free level, a post without service time, no dirt); levels of
/// facilities count from 1.
const Column<FacilityInfo> kFacilityColumns[] = {
    {"FacilityNo", &FacilityInfo::FacilityNo},
    {"Lv", &FacilityInfo::Lv, kFromOne},
    {"Experience", &FacilityInfo::Experience, kNonNegative},
    {"Price", &FacilityInfo::Price, kNonNegative},
    {"Income_1", &FacilityInfo::Income_1, kNonNegative},
    {"Income_2", &FacilityInfo::Income_2, kNonNegative},
    {"Time", &FacilityInfo::Time, kNonNegative},
    {"CustomerCapacity", &FacilityInfo::CustomerCapacity, kNonNegative},
    {"CustomerEnterCount", &FacilityInfo::CustomerEnterCount, kNonNegative},
    {"DirtyCondition", &FacilityInfo::DirtyCondition, kNonNegative},
    {"MoveSpeed", &FacilityInfo::MoveSpeed, kNonNegative},
    {"CleanSpeed", &FacilityInfo::CleanSpeed, kNonNegative},
};

const Column<FacilityUnlockInfo> kFacilityUnlockColumns[] = {
    {"FacilityNo", &FacilityUnlockInfo::FacilityNo},
    {"Lv", &FacilityUnlockInfo::Lv, kFromOne},
    {"UnlockConditionFacilityNo01", &FacilityUnlockInfo::UnlockConditionFacilityNo01},
    {"UnlockConditionFacilityLv01", &FacilityUnlockInfo::UnlockConditionFacilityLv01},
    {"UnlockConditionFacilityNo02", &FacilityUnlockInfo::UnlockConditionFacilityNo02},
    {"UnlockConditionFacilityLv02", &FacilityUnlockInfo::UnlockConditionFacilityLv02},
};

// Only Rate has a lower limit: -1 is refused there but accepted in the other columns.
const Column<CustomerInfo> kCustomerColumns[] = {
    {"PlayerLv", &CustomerInfo::PlayerLv},
    {"CustomerNo", &CustomerInfo::CustomerNo},
    {"RandomAct01", &CustomerInfo::RandomAct01},
    {"RandomAct02", &CustomerInfo::RandomAct02},
    {"RandomAct03", &CustomerInfo::RandomAct03},
    {"DesignatedAct01", &CustomerInfo::DesignatedAct01},
    {"DesignatedAct02", &CustomerInfo::DesignatedAct02},
    {"DesignatedAct03", &CustomerInfo::DesignatedAct03},
    {"Rate", &CustomerInfo::Rate, kNonNegative},
};

const Column<PlayerInfo> kPlayerColumns[] = {
    {"PlayerLv", &PlayerInfo::PlayerLv},
    {"Experience", &PlayerInfo::Experience, kNonNegative},
};

template <class Table, class Row, std::size_t N>
void ReadTable(std::string_view text, const std::string& path, Table& table,
               const Column<Row> (&columns)[N]) {
    ReadRows(text, path, table, [&](const RowReader& r, Row& row) { r.Columns(columns, row); });
}

} // namespace

void TableReader::Read(const std::string& path, TableFacility& table) {
    // The temporary string lives until the full call ends, so the view passed to ReadText stays
    // valid throughout.
    ReadText(ReadFile(path), path, table);
}

void TableReader::ReadText(std::string_view text, const std::string& source, TableFacility& table) {
    ReadTable(text, source, table, kFacilityColumns);
}

void TableReader::Read(const std::string& path, TableFacilityUnlock& table) {
    ReadText(ReadFile(path), path, table);
}

void TableReader::ReadText(std::string_view text, const std::string& source, TableFacilityUnlock& table) {
    ReadTable(text, source, table, kFacilityUnlockColumns);
}

void TableReader::Read(const std::string& path, TableCustomer& table) {
    ReadText(ReadFile(path), path, table);
}

void TableReader::ReadText(std::string_view text, const std::string& source, TableCustomer& table) {
    ReadTable(text, source, table, kCustomerColumns);
}

void TableReader::Read(const std::string& path, TablePlayer& table) {
    ReadText(ReadFile(path), path, table);
}

void TableReader::ReadText(std::string_view text, const std::string& source, TablePlayer& table) {
    ReadTable(text, source, table, kPlayerColumns);
}
