#include "game/stage/Facility_FootBath.h"

::CustomerState Facility_FootBath::SeatedState() const {
    return ::CustomerState::FootBath; // the customer sits down in the SpaSeat01 pose
}

const char* Facility_FootBath::KindName() const {
    return "Facility_FootBath";
}
