#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "game/core/SceneSingleton.h"
#include "game/data/DesignTable.h"
#include "game/data/InsertionOrderedMap.h"

/// Holds the four design tables and, in its load step, turns them into look-up maps by facility number
/// and level, by player level and customer number, and by player level, plus the reverse index of the
/// unlock conditions. Rows never change while the game runs.
class DataManager : public engine::Cloneable<DataManager, SceneSingleton<DataManager>> {
  public:
    /// Gated facility number → gated level, in table order.
    using GatedLevels = InsertionOrderedMap<int, int>;

    // The table files, relative to the content folder.
    static constexpr const char* kFacilityTableFile = "tables/TableFacility.json";
    static constexpr const char* kFacilityUnlockTableFile = "tables/TableFacilityUnlock.json";
    static constexpr const char* kCustomerTableFile = "tables/TableCustomer.json";
    static constexpr const char* kPlayerTableFile = "tables/TablePlayer.json";

    /// Reads the four tables from their files (the table assets); throws engine::ContentError with one
    /// line naming the file, the row and the field, and then keeps the tables it had.
    void ReadTables(const std::string& facility, const std::string& facilityUnlock,
                    const std::string& customer, const std::string& player);
    /// The same from a content folder with the standard file names; false with the line in `error`.
    bool LoadTables(const std::string& contentDir, std::string& error);
    void SetTables(TableFacility facility, TableFacilityUnlock facilityUnlock, TableCustomer customer,
                   TablePlayer player);

    /// The load step: builds the facility maps, the unlock maps, the customer map and the player map
    /// from the tables (duplicate rows are logged and skipped), then completes.
    void Load(Complete complete) override;

    /// The row, or nullptr.
    const FacilityInfo* GetFacilityInfo(int facilityNo, int lv) const;
    const FacilityUnlockInfo* GetFacilityUnlockInfo(int facilityNo, int lv) const;
    /// The facilities (with their gated levels) whose unlock rows name "facility `facilityNo` at level
    /// `lv`" as one of their conditions; empty when none does.
    const GatedLevels& GetFacilityUnlockInfo2(int facilityNo, int lv) const;
    /// A customer row drawn for the player's level: the nearest level at or below it that has rows, then
    /// a draw weighted by `Rate` in percent; a draw beyond the rates' sum takes the level's last row.
    /// nullptr when no level at or below has rows.
    const CustomerInfo* GetCustomerInfo(int playerLv) const;
    const PlayerInfo* GetPlayerInfo(int playerLv) const;
    /// Every level row of a facility in table order, or nullptr.
    const InsertionOrderedMap<int, FacilityInfo>* GetFacilityLevels(int facilityNo) const;

    const TableFacility& FacilityTable() const { return m_tableFacility; }
    const TableFacilityUnlock& FacilityUnlockTable() const { return m_tableFacilityUnlock; }
    const TableCustomer& CustomerTable() const { return m_tableCustomer; }
    const TablePlayer& PlayerTable() const { return m_tablePlayer; }

  private:
    void BuildFacility();
    void BuildFacilityUnlock();
    void BuildCustomer();
    void BuildPlayer();
    void IndexCondition(int conditionNo, int conditionLv, const FacilityUnlockInfo& row);

    TableFacility m_tableFacility;
    TableFacilityUnlock m_tableFacilityUnlock;
    TableCustomer m_tableCustomer;
    TablePlayer m_tablePlayer;

    std::map<int, PlayerInfo> m_playerDictionary;
    std::map<int, InsertionOrderedMap<int, CustomerInfo>> m_customerDictionary;
    std::unordered_map<int, InsertionOrderedMap<int, FacilityInfo>> m_facilityDictionary;
    std::unordered_map<int, InsertionOrderedMap<int, FacilityUnlockInfo>> m_facilityUnlockDictionary;
    std::unordered_map<int, std::unordered_map<int, GatedLevels>> m_facilityUnlockDictionary2;
};
