#pragma once

/// One row of the unlock table: the conditions under which the payment zone of a facility level opens.
/// A condition whose facility number is 0 or less is no condition.
struct FacilityUnlockInfo {
    int FacilityNo = 0;
    int Lv = 0;
    int UnlockConditionFacilityNo01 = 0;
    int UnlockConditionFacilityLv01 = 0;
    int UnlockConditionFacilityNo02 = 0;
    int UnlockConditionFacilityLv02 = 0;
};
