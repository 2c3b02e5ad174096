#pragma once

#include <vector>

#include "game/data/CustomerInfo.h"
#include "game/data/FacilityInfo.h"
#include "game/data/FacilityUnlockInfo.h"
#include "game/data/PlayerInfo.h"

/// A design table: its rows in the order they were entered.
template <class Row> struct DesignTable { std::vector<Row> Data; };

struct TableFacility : DesignTable<FacilityInfo> {};
struct TableFacilityUnlock : DesignTable<FacilityUnlockInfo> {};
struct TableCustomer : DesignTable<CustomerInfo> {};
struct TablePlayer : DesignTable<PlayerInfo> {};
