/*
 * Gives customers of a kiln room a timed stay with a cold phase, a frozen phase and a thaw.
 * TakeSeat is given the state GamaCold; Update then lowers the remaining time of customers in that
 * state each frame, and HumanState::Freeze marks who is already frozen. Customers in another state
 * are not counted down.
 */
#include "game/stage/Facility_ColdKiln.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"

void Facility_ColdKiln::Initialize() {
    Facility_Gama::Initialize();
    // The clamp keeps a negative capacity from turning into a huge unsigned count.
    if (EffectManager* effects = EffectManager::instance())
        effects->MakeAhead(EffectType::Frost, static_cast<std::size_t>(std::max(TopCustomerCapacity(), 0)),
                           this);
}

void Facility_ColdKiln::EnterLine01Callback(CustomerController& customer) {
    TakeSeat(customer, CustomerState::GamaCold);
}

void Facility_ColdKiln::Update() {
    ForgetGone();
    OfferSeat();
    VariableManager* vars = VariableManager::instance();
    const float freezeTime = vars ? vars->ColdKilnFreezeTime : 1.0f;
    const float dt = engine::Time::DeltaTime();
    for (std::size_t i = 0; i < m_customerList.size();) {
        CustomerController* c = m_customerList[i];
        if (c->CustomerState() != CustomerState::GamaCold) {
            ++i;
            continue;
        }
        const float left = (m_customerUseTimeDictionary[c] -= dt);
        // Freezing and thawing take separate frames, even when the time is already below 0. With a
        // freeze time of 1, a step of 0.02 from 1.01 to 0.99 freezes the customer; it thaws on the
        // first later frame with less than 0 left.
        if (c->HumanState() == HumanState::Freeze) {
            if (left < 0) {
                // Thaw: the ice goes, the pose moves again, a burst of frost, and up.
                c->ActiveFreeze(false);
                if (engine::Animator* animator = c->Animator()) animator->SetEnabled(true);
                if (EffectManager* effects = EffectManager::instance())
                    if (Effect* frost = effects->GenerateEffect(EffectType::Frost)) {
                        frost->GetTransform().SetPosition(c->GetTransform().Position());
                        frost->Initialize(EffectParameters{});
                    }
                GetUp(i); // the next customer is now at index i
                continue;
            }
        } else if (left < freezeTime) {
            c->SetState(HumanState::Freeze, false);
            c->ActiveFreeze(true);
            if (engine::Animator* animator = c->Animator()) animator->SetEnabled(false); // the pose stops
        }
        ++i;
    }
}
