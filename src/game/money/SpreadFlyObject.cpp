#include "game/money/SpreadFlyObject.h"

#include <algorithm>

#include "engine/audio/AudioEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/BundleOrigin.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyLedger.h"
#include "game/presentation/ObjectManager.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

namespace {
constexpr engine::Vector3 kSpreadScale{0.7f, 0.7f, 0.7f};
constexpr engine::Vector3 kGetScale{0.5f, 0.5f, 0.5f};
constexpr int kDefaultMoneyPerBundle = 5;
} // namespace

void SpreadFlyObject::SetSpread(engine::Transform* target, float spreadHegiht, float spreadRadius) {
    // A bundle still on its arc onto a pile's slot is collected from where it is.
    if (FlyObject* arc = GetGameObject().GetComponent<FlyObject>(); arc && arc->Enabled()) arc->Stop();
    m_state = State::Spread;
    m_target = target;
    m_bundles = 1;
    m_origin = nullptr;
    engine::Transform& t = GetTransform();
    m_startPosition = t.Position();
    m_startRotation = t.Rotation();
    // Around the world height `spreadHegiht`, whatever height the bundle starts from.
    const engine::Vector3 r = engine::Random::InsideUnitSphere();
    m_spreadPosition = {m_startPosition.x + r.x * spreadRadius, spreadHegiht + r.y * spreadRadius,
                        m_startPosition.z + r.z * spreadRadius};
    m_spreadRotation = engine::Random::Rotation();
    m_curTime = 0;
    m_maxTime = kSpreadTime;
    m_waitTime = engine::Random::Range(0.0f, kMaxWaitTime);
    SetEnabled(true);
}

void SpreadFlyObject::Update() {
    if (!m_target) { // never started: a template's copy waiting in the pool
        SetEnabled(false);
        return;
    }
    m_curTime += engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    // The turn lasts through burst and wait together: with a wait of 0.15 s it takes 0.5 s, so
    // when the move ends at 0.35 s the turn's curve is read at 0.7.
    const float turnTime = kSpreadTime + m_waitTime;
    auto turn = [&] {
        float f = std::clamp(m_spreadAnimationCurve.Evaluate(m_curTime / turnTime), 0.0f, 1.0f);
        t.SetRotation(engine::Quaternion::Lerp(m_startRotation, m_spreadRotation, f));
    };
    switch (m_state) {
    case State::Spread: {
        const float p = std::clamp(m_spreadAnimationCurve.Evaluate(m_curTime / kSpreadTime), 0.0f, 1.0f);
        t.SetPosition(m_startPosition + (m_spreadPosition - m_startPosition) * p);
        turn();
        t.SetLocalScale(engine::Vector3::One() + (kSpreadScale - engine::Vector3::One()) * p);
        if (m_curTime / kSpreadTime >= 1) m_state = State::Wait; // the clock runs on through the wait
        break;
    }
    case State::Wait:
        t.SetPosition(m_spreadPosition);
        turn();
        if (m_curTime / turnTime >= 1) {
            // The clock restarts for the last phase, which measures its progress from zero against
            // kGetTime.
            m_curTime = 0;
            m_maxTime = kGetTime;
            m_state = State::Get;
            t.SetLocalScale(kGetScale);
        }
        break;
    case State::Get: {
        const float g = std::clamp(m_getAnimationCurve.Evaluate(m_curTime / kGetTime), 0.0f, 1.0f);
        // The target's position is read again each frame, so the bundle still ends at the player
        // when the player walks on meanwhile.
        t.SetPosition(m_spreadPosition + (m_target->Position() - m_spreadPosition) * g);
        if (m_curTime / kGetTime >= 1) Arrive();
        break;
    }
    }
}

void SpreadFlyObject::Arrive() {
    m_target = nullptr;
    if (ObjectManager* objects = ObjectManager::instance())
        objects->ReturnObject(ObjectType::Money, &GetGameObject());
    // A bundle stands for MoneyPerBundle, the same amount its payer put into it.
    const VariableManager* vars = VariableManager::instance();
    if (UserDataManager* data = UserDataManager::instance()) {
        const std::int64_t amount =
            static_cast<std::int64_t>(vars ? vars->MoneyPerBundle : kDefaultMoneyPerBundle) *
            static_cast<std::int64_t>(m_bundles);
        const std::int64_t before = data->Money();
        data->AddMoney(amount);
        MoneyLedger::Collected(amount);
        // Money stops at 2^31-1: what the cap took is booked, so that the accounts still balance.
        if (const std::int64_t capped = before + amount - data->Money(); capped > 0)
            MoneyLedger::Capped(capped);
    }
    // Off the pile as it lands in the money: the save never holds it in both or in neither.
    if (m_origin) m_origin->Arrived(m_bundles);
    m_origin = nullptr;
    m_bundles = 1;
    engine::AudioEvents::Play(engine::SoundId::BundleCollected);
    if (UIManager* ui = UIManager::instance())
        if (UIGlobal* global = ui->UIGlobal()) global->RefreshGold(false);
    SetEnabled(false);
}

void SpreadFlyObject::HashState(engine::StateHasher& h) const {
    h.Bool(Enabled());
    h.Enum(m_state);
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    h.Float(m_waitTime, engine::StateHasher::kSeconds);
    h.Point(m_spreadPosition);
    h.Word(m_bundles);
}
