// tables/TableFacility.json: the rows through the loader the game reads the table with.

#include "TableFuzz.h"
#include "game/data/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return table_fuzz::FuzzTable<TableFacility>(data, size, DataManager::kFacilityTableFile);
}
