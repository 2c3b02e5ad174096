/*
 * Sells a facility level in small payments while the player stands in the zone. SetPay opens the
 * zone and works out the step and the debt, the trigger callbacks hold on to the player, and
 * Update counts time until PayOnce moves some money and saves the remainder. Complete then closes
 * the zone and calls BuyLevel. Initialize has to come before SetPay, because the facility's number
 * is the key to the saved remainder.
 */
#include "game/stage/Pay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyLedger.h"
#include "game/people/PlayerController.h"
#include "game/presentation/ObjectManager.h"
#include "game/stage/Facility.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

namespace {

// Without a VariableManager instance the timings come from a default-built one, created once on
// the first call, so callers need no null check.
const VariableManager& Variables() {
    static const VariableManager defaults;
    VariableManager* v = VariableManager::instance();
    return v ? *v : defaults;
}

constexpr float kFlyHeight = 0.4f;
constexpr float kFlyTime = 0.4f;

} // namespace

// Splits the value into its floor and the rest: 2.5 gives 2 and 0.5, and the even 2 is kept, while
// 3.5 goes up to 4.
int Pay::RoundHalfToEven(float value) {
    const float low = std::floor(value);
    const float rest = value - low;
    if (rest > 0.5f) return static_cast<int>(low) + 1;
    if (rest < 0.5f) return static_cast<int>(low);
    return static_cast<int>(std::fmod(low, 2.0f) == 0 ? low : low + 1);
}

void Pay::Initialize(Facility* facility) {
    m_facility = facility;
    GetGameObject().SetActive(false);
}

void Pay::SetPay(int money) {
    if (money <= 0) {
        GetGameObject().SetActive(false);
        if (m_facility) m_facility->BuyLevel();
        m_playerController = nullptr;
        return;
    }
    m_payMoney = money;
    const VariableManager& v = Variables();
    // With a PayTime of 0.125, a PayCompleteTime of 2 and a price of 40, the share is 2.5 and the
    // step 2. A price of 5 gives about 0.31, which rounds to 0 and is raised to 1, as a step of 0
    // would never pay anything off.
    const float share = v.PayTime / v.PayCompleteTime * static_cast<float>(money);
    m_oncePay = std::max(1, RoundHalfToEven(share));
    m_remainMoney = money;
    // Money already paid into this level before the game was last closed stays paid.
    UserDataManager* data = UserDataManager::instance();
    const int saved = data && m_facility ? data->GetRemainMoney(m_facility->FacilityNo()) : 0;
    // A saved 0 leaves the full price standing, and so does a remainder that is not below the
    // price. With a price of 100 and 40 saved, the zone asks for 40 and the bar starts at 0.6.
    if (saved > 0 && saved < money) m_remainMoney = saved;
    // Both values are set together so that the bar opens at the restored share instead of easing
    // towards it.
    m_curFillAmount = m_fillAmount =
        static_cast<float>(m_payMoney - m_remainMoney) / static_cast<float>(m_payMoney);
    ShowRemain();
    ShowFill(m_curFillAmount);
    GetGameObject().SetActive(true);
}

void Pay::ShowRemain() {
    if (m_text) m_text->SetText("$" + std::to_string(m_remainMoney));
}

void Pay::ShowFill(float fill) {
    if (m_fillSprite) m_fillSprite->SetSize({1, fill});
}

void Pay::Update() {
    // Time adds up only while the player is Idle and has money. Walking on does not reset
    // m_curTime, so the next stop carries on from there.
    if (m_playerController && m_playerController->HumanState() == ::HumanState::Idle) {
        if (m_remainMoney <= 0) {
            Complete();
        } else if (UserDataManager* data = UserDataManager::instance(); data && data->Money() >= 1) {
            m_curTime += engine::Time::DeltaTime();
            if (m_curTime > Variables().PayTime) PayOnce();
        }
    }
    if (m_curFillAmount != m_fillAmount) {
        // Each Update leaves 35.2% of the gap to the target: from 0 towards 0.5 the bar shows
        // 0.324, then about 0.438. The step depends on the number of updates, not on the time
        // between them.
        m_curFillAmount = 0.352f * m_curFillAmount + 0.648f * m_fillAmount;
        ShowFill(m_curFillAmount);
    }
}

// Needs a UserDataManager with at least 1 money, which Update checks before calling; the pointer
// is not tested again here.
void Pay::PayOnce() {
    UserDataManager* data = UserDataManager::instance();
    m_curTime = 0;
    // The two caps keep both the purse and the debt from going below zero: with a step of 10, 4 in
    // the purse and 7 owed, 4 is paid and 3 stays owed.
    m_oncePay = std::min(m_oncePay, data->Money());
    m_oncePay = std::min(m_oncePay, m_remainMoney);
    m_remainMoney -= m_oncePay;
    data->AddMoney(-m_oncePay);
    MoneyLedger::Spent(m_oncePay);
    engine::AudioEvents::Play(engine::SoundId::PaymentStep);
    if (m_facility) data->SetRemainMoney(m_facility->FacilityNo(), m_remainMoney);
    if (UIManager* ui = UIManager::instance(); ui && ui->uiGlobal) ui->uiGlobal->RefreshGold(true);

    // The sums are settled by now and the bundle is only for show, so a payment counts even when
    // no bundle can be had.
    ObjectManager* objects = ObjectManager::instance();
    engine::GameObject* bundle = objects ? objects->GenerateObject(ObjectType::Money) : nullptr;
    if (bundle && m_playerController && m_playerController->MoneyTarget()) {
        FlyObject* fly = bundle->GetComponent<FlyObject>();
        if (!fly) fly = bundle->AddComponent<FlyObject>();
        engine::Transform* target = m_moneyTarget ? m_moneyTarget : &GetTransform();
        fly->SetFly(m_playerController->MoneyTarget()->Position(), target, kFlyHeight, kFlyTime,
                    [objects](engine::GameObject& b) { objects->ReturnObject(ObjectType::Money, &b); });
    } else if (bundle) {
        // With no player or no money anchor to start from, the bundle goes straight back.
        objects->ReturnObject(ObjectType::Money, bundle);
    }

    if (m_remainMoney <= 0) {
        Complete();
        return;
    }
    ShowRemain();
    m_fillAmount = static_cast<float>(m_payMoney - m_remainMoney) / static_cast<float>(m_payMoney);
}

// The order matters if BuyLevel opens the zone again for the next level: hiding it afterwards
// would close the new sale, and a remainder not yet cleared could be read by SetPay as money
// already paid.
void Pay::Complete() {
    GetGameObject().SetActive(false);
    if (UserDataManager* data = UserDataManager::instance(); data && m_facility)
        data->SetRemainMoney(m_facility->FacilityNo(), 0);
    if (m_facility) m_facility->BuyLevel();
    m_playerController = nullptr;
}

void Pay::OnTriggerEnter(engine::Collider& other) {
    if (PlayerController* player = other.GetGameObject().GetComponent<PlayerController>())
        m_playerController = player;
}

void Pay::OnTriggerExit(engine::Collider& other) {
    // The stored player is tested first, since a collider without a PlayerController yields
    // nullptr and would otherwise match an empty m_playerController.
    if (m_playerController && other.GetGameObject().GetComponent<PlayerController>() == m_playerController)
        m_playerController = nullptr;
}

void Pay::RemapReferences(const engine::CloneMap& map) {
    m_text = map.Remap(m_text);
    m_fillSprite = map.Remap(m_fillSprite);
    m_moneyTarget = map.Remap(m_moneyTarget);
    m_facility = map.Remap(m_facility);
}

// m_curFillAmount is left out because it only drives the drawing of the bar; m_fillAmount carries
// the real share.
void Pay::HashState(engine::StateHasher& h) const {
    h.Bool(m_playerController != nullptr);
    h.Int(m_remainMoney);
    h.Int(m_payMoney);
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    h.Int(m_oncePay);
    h.Float(m_fillAmount, engine::StateHasher::kRatio);
}
