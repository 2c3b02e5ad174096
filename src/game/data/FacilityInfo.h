#pragma once

/// One row of the facility table: what a facility number costs, pays, holds and grants at one level.
struct FacilityInfo {
    int FacilityNo = 0;         // a FacilityType value
    int Lv = 0;                 // from 1
    int Experience = 0;         // player experience granted on reaching this level
    int Price = 0;              // money paid at the payment zone for this level
    int Income_1 = 0;           // admission price this level supports (the stage charges the highest)
    int Income_2 = 0;           // money a customer leaves after a use (kinds that pay per use)
    float Time = 0;             // s of service or stay
    int CustomerCapacity = 0;   // customers served at once
    int CustomerEnterCount = 0; // customers this level lets into the stage at once
    int DirtyCondition = 0;     // uses after which the facility or one of its spots gets dirty
    float MoveSpeed = 0;        // walking speed of the worker a staff post of this level hires
    float CleanSpeed = 0;       // work speed of that worker
};
