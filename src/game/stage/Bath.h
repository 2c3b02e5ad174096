#pragma once

#include "game/stage/Bed.h"

/// A scrub-bath bed: the customer lies in its bath clothes and gets up in its hall clothes again; the
/// server scrubs (Bath) while somebody lies there, and stands Idle beside the empty bed.
class Bath : public engine::Cloneable<Bath, Bed> {
  public:
    /// Bath clothes, then the bed's arrival.
    bool ArriveHuman(CustomerController& human) override;
    /// Hall clothes, then the bed's leaving.
    void LeaveHuman() override;
    void SeatWorker(HumanContoller* human) override;
};
