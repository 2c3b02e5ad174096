#include "game/data/TableReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"

using nlohmann::json;

namespace {

/// A short picture of a value for an error line.
std::string Show(const json& v) {
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

/// The fields of one row, with the row's place for the error lines.
class RowReader {
  public:
    RowReader(const json& row, const std::string& file, std::size_t index, std::size_t count)
        : m_row(row), m_file(file),
          m_where("row " + std::to_string(index + 1) + " of " + std::to_string(count)) {
        if (!row.is_object())
            throw engine::ContentError(m_file, m_where, "expected an object, got " + Show(row));
    }

    void OnlyFields(std::initializer_list<std::string_view> names) const {
        for (auto it = m_row.begin(); it != m_row.end(); ++it) {
            bool known = false;
            for (std::string_view n : names)
                known = known || it.key() == n;
            if (!known) Fail(it.key(), "unknown field");
        }
    }

    void Int(const char* name, int& out) const {
        const json& v = Field(name);
        // Above 2^63 an unsigned value would read back negative.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            Fail(name, "whole number out of range, got " + Show(v));
        if (v.is_number_integer()) {
            auto n = v.get<std::int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) {
                out = static_cast<int>(n);
                return;
            }
            Fail(name, "whole number out of range, got " + Show(v));
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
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
        if (!std::isfinite(d)) Fail(name, "expected a finite number, got " + Show(v));
        if (std::fabs(d) > FLT_MAX) Fail(name, "number out of range, got " + Show(v));
        out = static_cast<float>(d);
    }
    void Bool(const char* name, bool& out) const {
        const json& v = Field(name);
        if (!v.is_boolean()) Fail(name, "expected true or false, got " + Show(v));
        out = v.get<bool>();
    }

  private:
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

json ParseTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::ContentError(path, "the file", "missing or unreadable");
    std::stringstream text;
    text << in.rdbuf();
    json doc = engine::JsonParser::ParseOrThrow(text.str(), path, "the file");
    if (!doc.is_array())
        throw engine::ContentError(path, "the file", "expected an array of rows, got " + Show(doc));
    return doc;
}

template <class Table, class ReadRow> void ReadRows(const std::string& path, Table& table, ReadRow read) {
    json doc = ParseTable(path);
    decltype(table.Data) rows;
    rows.reserve(doc.size());
    for (std::size_t i = 0; i < doc.size(); ++i) {
        RowReader r(doc[i], path, i, doc.size());
        read(r, rows.emplace_back());
    }
    table.Data = std::move(rows);
}

} // namespace

void TableReader::Read(const std::string& path, TableFacility& table) {
    ReadRows(path, table, [](const RowReader& r, FacilityInfo& f) {
        r.OnlyFields({"FacilityNo", "Lv", "Experience", "Price", "Income_1", "Income_2", "Time",
                      "CustomerCapacity", "CustomerEnterCount", "DirtyCondition", "MoveSpeed", "CleanSpeed"});
        r.Int("FacilityNo", f.FacilityNo);
        r.Int("Lv", f.Lv);
        r.Int("Experience", f.Experience);
        r.Int("Price", f.Price);
        r.Int("Income_1", f.Income_1);
        r.Int("Income_2", f.Income_2);
        r.Float("Time", f.Time);
        r.Int("CustomerCapacity", f.CustomerCapacity);
        r.Int("CustomerEnterCount", f.CustomerEnterCount);
        r.Int("DirtyCondition", f.DirtyCondition);
        r.Float("MoveSpeed", f.MoveSpeed);
        r.Float("CleanSpeed", f.CleanSpeed);
    });
}

void TableReader::Read(const std::string& path, TableFacilityUnlock& table) {
    ReadRows(path, table, [](const RowReader& r, FacilityUnlockInfo& u) {
        r.OnlyFields({"FacilityNo", "Lv", "UnlockConditionFacilityNo01", "UnlockConditionFacilityLv01",
                      "UnlockConditionFacilityNo02", "UnlockConditionFacilityLv02"});
        r.Int("FacilityNo", u.FacilityNo);
        r.Int("Lv", u.Lv);
        r.Int("UnlockConditionFacilityNo01", u.UnlockConditionFacilityNo01);
        r.Int("UnlockConditionFacilityLv01", u.UnlockConditionFacilityLv01);
        r.Int("UnlockConditionFacilityNo02", u.UnlockConditionFacilityNo02);
        r.Int("UnlockConditionFacilityLv02", u.UnlockConditionFacilityLv02);
    });
}

void TableReader::Read(const std::string& path, TableCustomer& table) {
    ReadRows(path, table, [](const RowReader& r, CustomerInfo& c) {
        r.OnlyFields({"PlayerLv", "CustomerNo", "RandomAct01", "RandomAct02", "RandomAct03",
                      "DesignatedAct01", "DesignatedAct02", "DesignatedAct03", "Rate"});
        r.Int("PlayerLv", c.PlayerLv);
        r.Int("CustomerNo", c.CustomerNo);
        r.Bool("RandomAct01", c.RandomAct01);
        r.Bool("RandomAct02", c.RandomAct02);
        r.Bool("RandomAct03", c.RandomAct03);
        r.Int("DesignatedAct01", c.DesignatedAct01);
        r.Int("DesignatedAct02", c.DesignatedAct02);
        r.Int("DesignatedAct03", c.DesignatedAct03);
        r.Int("Rate", c.Rate);
    });
}

void TableReader::Read(const std::string& path, TablePlayer& table) {
    ReadRows(path, table, [](const RowReader& r, PlayerInfo& p) {
        r.OnlyFields({"PlayerLv", "Experience"});
        r.Int("PlayerLv", p.PlayerLv);
        r.Int("Experience", p.Experience);
    });
}
