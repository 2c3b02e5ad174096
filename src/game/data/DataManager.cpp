/*
 * Keeps the design tables as rows and answers queries from look-up maps built out of them.
 * ReadTables or SetTables supplies the rows, and Load then builds the maps; until it runs, the
 * getters see nothing of the new rows. The getters hand out pointers and references into those
 * maps, so a later Load, which clears them, invalidates what callers still hold.
 */
#include "game/data/DataManager.h"

#include <cstdlib>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/TableReader.h"

namespace {

/// A whole number with at least `width` digits, zero-padded after the sign: (3, 2) → "03", (-3, 2) → "-03".
std::string Padded(int value, int width) {
    // Widened before taking the absolute value, because the smallest int has no positive
    // counterpart in int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Facility 3 at level 2 is reported as "FacilityNo 3 - Lv 02".
void FacilityTableError(int facilityNo, int lv) {
    engine::Log::Error("Table Error : Facility Table - FacilityNo " + std::to_string(facilityNo) + " - Lv " +
                       Padded(lv, 2));
}

// A static object, so the reference handed out for "nothing gated" stays valid after the call.
const DataManager::GatedLevels& NoGatedLevels() {
    static const DataManager::GatedLevels empty;
    return empty;
}

} // namespace

// All four files are read into locals first; if one throws, the tables already held are untouched.
void DataManager::ReadTables(const std::string& facility, const std::string& facilityUnlock,
                             const std::string& customer, const std::string& player) {
    TableFacility f;
    TableFacilityUnlock u;
    TableCustomer c;
    TablePlayer p;
    TableReader::Read(facility, f);
    TableReader::Read(facilityUnlock, u);
    TableReader::Read(customer, c);
    TableReader::Read(player, p);
    SetTables(std::move(f), std::move(u), std::move(c), std::move(p));
}

// Turns a ContentError into false and its text; other exceptions go on to the caller.
bool DataManager::LoadTables(const std::string& contentDir, std::string& error) {
    try {
        ReadTables(contentDir + "/" + kFacilityTableFile, contentDir + "/" + kFacilityUnlockTableFile,
                   contentDir + "/" + kCustomerTableFile, contentDir + "/" + kPlayerTableFile);
        return true;
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
}

// Replaces the rows only. The maps keep their former content until Load rebuilds them.
void DataManager::SetTables(TableFacility facility, TableFacilityUnlock facilityUnlock,
                            TableCustomer customer, TablePlayer player) {
    m_tableFacility = std::move(facility);
    m_tableFacilityUnlock = std::move(facilityUnlock);
    m_tableCustomer = std::move(customer);
    m_tablePlayer = std::move(player);
}

// Completes before returning, and only after all four builds, so the next load step can already
// query every table.
void DataManager::Load(Complete complete) {
    BuildFacility();
    BuildFacilityUnlock();
    BuildCustomer();
    BuildPlayer();
    if (complete) complete();
}

// The inner map of a facility comes into being with its first row; a repeated level is logged and
// the build goes on.
void DataManager::BuildFacility() {
    m_facilityDictionary.clear();
    for (const FacilityInfo& row : m_tableFacility.Data)
        if (!m_facilityDictionary[row.FacilityNo].TryAdd(row.Lv, row))
            FacilityTableError(row.FacilityNo, row.Lv);
}

// Fills two indexes. A row for facility 5, level 1 that requires facility 2 at level 3 is stored
// under [5][1] in the first, and as 5 with level 1 under [2][3] in the second. A condition number
// of 0 or less means no condition.
void DataManager::BuildFacilityUnlock() {
    m_facilityUnlockDictionary.clear();
    m_facilityUnlockDictionary2.clear();
    for (const FacilityUnlockInfo& row : m_tableFacilityUnlock.Data) {
        if (!m_facilityUnlockDictionary[row.FacilityNo].TryAdd(row.Lv, row))
            FacilityTableError(row.FacilityNo, row.Lv);
        // The conditions are indexed even for a duplicate row.
        if (row.UnlockConditionFacilityNo01 > 0)
            IndexCondition(row.UnlockConditionFacilityNo01, row.UnlockConditionFacilityLv01, row);
        if (row.UnlockConditionFacilityNo02 > 0)
            IndexCondition(row.UnlockConditionFacilityNo02, row.UnlockConditionFacilityLv02, row);
    }
}

// Entries are keyed by the gated facility, so one condition level holds a single level per
// facility; a further one is logged.
void DataManager::IndexCondition(int conditionNo, int conditionLv, const FacilityUnlockInfo& row) {
    GatedLevels& gated = m_facilityUnlockDictionary2[conditionNo][conditionLv];
    if (!gated.TryAdd(row.FacilityNo, row.Lv)) FacilityTableError(row.FacilityNo, row.Lv);
}

// Customer numbers need to be unique only within one player level.
void DataManager::BuildCustomer() {
    m_customerDictionary.clear();
    for (const CustomerInfo& row : m_tableCustomer.Data)
        if (!m_customerDictionary[row.PlayerLv].TryAdd(row.CustomerNo, row))
            engine::Log::Error("Table Error : Customer Table - CustomerLv " + std::to_string(row.PlayerLv) +
                               " - " + std::to_string(row.CustomerNo));
}

// A repeated player level is logged and the first row stays.
void DataManager::BuildPlayer() {
    m_playerDictionary.clear();
    for (const PlayerInfo& row : m_tablePlayer.Data)
        if (!m_playerDictionary.try_emplace(row.PlayerLv, row).second)
            engine::Log::Error("Table Error : Player Table - PlayerLv " + std::to_string(row.PlayerLv));
}

// Matches the level exactly; an unknown facility gives nullptr.
const FacilityInfo* DataManager::GetFacilityInfo(int facilityNo, int lv) const {
    auto it = m_facilityDictionary.find(facilityNo);
    return it == m_facilityDictionary.end() ? nullptr : it->second.Find(lv);
}

const FacilityUnlockInfo* DataManager::GetFacilityUnlockInfo(int facilityNo, int lv) const {
    auto it = m_facilityUnlockDictionary.find(facilityNo);
    return it == m_facilityUnlockDictionary.end() ? nullptr : it->second.Find(lv);
}

// Looks up by the condition, not by the gated facility, and gives an empty map instead of null
// when nothing depends on that level.
const DataManager::GatedLevels& DataManager::GetFacilityUnlockInfo2(int facilityNo, int lv) const {
    auto it = m_facilityUnlockDictionary2.find(facilityNo);
    if (it == m_facilityUnlockDictionary2.end()) return NoGatedLevels();
    auto level = it->second.find(lv);
    return level == it->second.end() ? NoGatedLevels() : level->second;
}

// Draws anew on each call, so the same level can give different customers.
const CustomerInfo* DataManager::GetCustomerInfo(int playerLv) const {
    // The nearest level at or below the player's that has rows.
    auto it = m_customerDictionary.upper_bound(playerLv);
    // With rows for levels 1, 3 and 6, a player at level 5 lands on 6 here and steps back to 3; at
    // level 0 there is nothing to step back to.
    if (it == m_customerDictionary.begin()) return nullptr;
    const InsertionOrderedMap<int, CustomerInfo>& rows = std::prev(it)->second;
    if (rows.Empty()) return nullptr;

    int r = engine::Random::Range(0, 100);
    // Weighted choice by subtraction: with rates 50, 30 and 20, a draw of 75 misses the first row,
    // becomes 25 and takes the second.
    for (const auto& [customerNo, row] : rows) {
        if (r < row.Rate) return &row;
        r -= row.Rate;
    }
    // Catches rates that add up to less than the draw: with 40 and 30, a draw of 85 ends on the
    // last row.
    return &rows.Back().second;
}

// Needs an exact level, unlike GetCustomerInfo, which falls back to a lower one.
const PlayerInfo* DataManager::GetPlayerInfo(int playerLv) const {
    auto it = m_playerDictionary.find(playerLv);
    return it == m_playerDictionary.end() ? nullptr : &it->second;
}

const InsertionOrderedMap<int, FacilityInfo>* DataManager::GetFacilityLevels(int facilityNo) const {
    auto it = m_facilityDictionary.find(facilityNo);
    return it == m_facilityDictionary.end() ? nullptr : &it->second;
}
