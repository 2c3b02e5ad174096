#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "FuzzInput.h"
#include "engine/content/ContentError.h"
#include "game/data/DataManager.h"
#include "game/data/TableReader.h"

namespace table_fuzz {

/// The four shipped design tables, read once.
struct ShippedTables {
    TableFacility facility;
    TableFacilityUnlock facilityUnlock;
    TableCustomer customer;
    TablePlayer player;

    static const ShippedTables& Get() {
        static const ShippedTables tables = [] {
            ShippedTables t;
            const std::string dir = fuzz_input::ContentDir() + "/";
            TableReader::Read(dir + DataManager::kFacilityTableFile, t.facility);
            TableReader::Read(dir + DataManager::kFacilityUnlockTableFile, t.facilityUnlock);
            TableReader::Read(dir + DataManager::kCustomerTableFile, t.customer);
            TableReader::Read(dir + DataManager::kPlayerTableFile, t.player);
            return t;
        }();
        return tables;
    }
};

/// One design table's file through TableReader, as DataManager::ReadTables reads it; a table it
/// takes goes with the three shipped ones through DataManager's load step, which builds the look-ups.
template <class Table> int FuzzTable(const std::uint8_t* data, std::size_t size, const char* file) {
    Table table;
    try {
        TableReader::ReadText(fuzz_input::Text(data, size), file, table);
    } catch (const engine::ContentError&) {
        return 0; // a refused table is the loader doing its job
    }
    ShippedTables t = ShippedTables::Get();
    if constexpr (std::is_same_v<Table, TableFacility>)
        t.facility = std::move(table);
    else if constexpr (std::is_same_v<Table, TableFacilityUnlock>)
        t.facilityUnlock = std::move(table);
    else if constexpr (std::is_same_v<Table, TableCustomer>)
        t.customer = std::move(table);
    else
        t.player = std::move(table);
    DataManager manager;
    manager.SetTables(std::move(t.facility), std::move(t.facilityUnlock), std::move(t.customer),
                      std::move(t.player));
    manager.Load(nullptr);
    return 0;
}

} // namespace table_fuzz
