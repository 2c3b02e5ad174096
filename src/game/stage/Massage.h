#pragma once

#include "game/stage/Bed.h"

/// A massage bed: its server presses down on the customer's back (Massage) while somebody lies there,
/// and stands Idle beside the empty bed.
class Massage : public engine::Cloneable<Massage, Bed> {
  public:
    void SeatWorker(HumanContoller* human) override;
};
