#pragma once

#include "game/stage/Facility_Gama.h"

/// The cold kiln: a kiln room where the customer shivers on its seat (Cold) and, for the last
/// ColdKilnFreezeTime seconds of its stay, freezes solid under an ice cover with its pose held still;
/// then it thaws in a burst of frost and gets up. Its time counts from the entrance, so a stay shorter
/// than the freeze time freezes on the first counted frame, still on the way to the seat.
class Facility_ColdKiln : public engine::Cloneable<Facility_ColdKiln, Facility_Gama> {
  public:
    /// As the kiln's, and a frost made ahead for each customer the busiest level seats (each thaws
    /// with a burst of frost).
    void Initialize() override;
    /// The entrance slot: a free seat drawn at random, in the cold kiln's journey state.
    void EnterLine01Callback(CustomerController& customer) override;
    /// Counts down the customers inside, freezes them near the end and thaws and lets out those whose
    /// time is up.
    void Update() override;

  protected:
    ::CustomerState SeatedState() const override { return ::CustomerState::GamaCold; }
};
