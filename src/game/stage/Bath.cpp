/*
 * Adds the change of clothes and the scrubbing pose to the ordinary bed, each override wrapping
 * the Bed version.
 */
#include "game/stage/Bath.h"

#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"

bool Bath::ArriveHuman(CustomerController& human) {
    if (VariableManager* vars = VariableManager::instance()) human.ChangeCloth(vars->BathCloth);
    return Bed::ArriveHuman(human);
}

void Bath::LeaveHuman() {
    // Has to precede Bed::LeaveHuman, which sends the customer on.
    if (CustomerController* customer = WaitingHuman())
        if (VariableManager* vars = VariableManager::instance()) customer->ChangeCloth(vars->HallCloth);
    Bed::LeaveHuman();
}

void Bath::SeatWorker(HumanContoller* human) {
    Bed::SeatWorker(human);
    // Bed::ArriveHuman seats a present server again, which turns Idle into Bath.
    if (human) human->SetState(WaitingHuman() ? HumanState::Bath : HumanState::Idle, false);
}
