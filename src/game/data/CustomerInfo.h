#pragma once

/// One row of the customer table: a kind of customer that can come at a player level.
struct CustomerInfo {
    int PlayerLv = 0;
    int CustomerNo = 0;
    bool RandomAct01 = false; // one random visit
    bool RandomAct02 = false; // one more random visit
    bool RandomAct03 = false; // a visit to the massage room or the scrub bath
    int DesignatedAct01 = 0;  // facility number of a fixed visit (0 or less: none)
    int DesignatedAct02 = 0;
    int DesignatedAct03 = 0;
    int Rate = 0; // weight in percent among the rows of its level
};
