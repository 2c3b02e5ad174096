/*
 * Seats the worker through Bed, then sets its state by occupancy.
 */
#include "game/stage/Massage.h"

#include "game/people/HumanContoller.h"

void Massage::SeatWorker(HumanContoller* human) {
    Bed::SeatWorker(human);
    if (human) human->SetState(WaitingHuman() ? HumanState::Massage : HumanState::Idle, false);
}
