#include "game/ui/UIGlobal.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/data/UserDataManager.h"
#include "game/presentation/Function.h"

int UIGlobal::SavedMoney() {
    UserDataManager* data = UserDataManager::instance();
    return data ? data->Money() : 0;
}

void UIGlobal::Awake() {
    // Whatever the layout put in the text (a placeholder) is not the player's money.
    if (moneyText) moneyText->SetText("");
}

void UIGlobal::Initialize() {
    prevMoney = curMoney = SavedMoney();
    RefreshGold(false);
    ShowNotice();
}

void UIGlobal::Update() {
    UserDataManager* data = UserDataManager::instance();
    if (data && data->SaveNoticeChanges() != m_noticeShown) ShowNotice();
}

void UIGlobal::ShowNotice() {
    UserDataManager* data = UserDataManager::instance();
    m_noticeShown = data ? data->SaveNoticeChanges() : 0;
    if (!noticeText) return;
    const std::string notice = data ? data->SaveNotice() : std::string();
    noticeText->SetText(notice);
    noticeText->GetGameObject().SetActive(!notice.empty());
}

bool UIGlobal::Counting() const {
    return !moneyRoutine.Empty() && GetGameObject().GetScene().Routines().IsRunning(moneyRoutine);
}

void UIGlobal::RefreshGold(bool force) {
    prevMoney = curMoney;
    const int m = SavedMoney();
    StopRoutine(moneyRoutine);
    if (m == prevMoney || force) {
        curMoney = m;
        Show(m);
        return;
    }
    // The count works in single precision: 100 → 160 shows 109, 119, 129,
    // 139, 149, 159 and 160, each step just short of a whole sixth.
    // The routine captures only `this`, so starting a count does not allocate.
    m_countFrom = prevMoney;
    m_countTo = m;
    m_countElapsed = 0;
    moneyRoutine = StartRoutine(kCountStep, [this]() -> std::optional<float> { return CountStep(); });
}

std::optional<float> UIGlobal::CountStep() {
    m_countElapsed += kCountStep;
    const float ratio = std::clamp(m_countElapsed / kCountTime, 0.0f, 1.0f);
    const float value = static_cast<float>(m_countFrom) + static_cast<float>(m_countTo - m_countFrom) * ratio;
    // Near the top of the range a float rounds up to 2^31, which no int holds.
    curMoney = static_cast<int>(std::clamp<double>(std::floor(value), INT_MIN, INT_MAX));
    Show(curMoney);
    if (m_countElapsed >= kCountTime) {
        Show(m_countTo);
        return std::nullopt;
    }
    return kCountStep;
}

void UIGlobal::Show(int money) {
    if (moneyText) moneyText->SetText(Function::GetMoneyString(money));
}

void UIGlobal::RemapReferences(const engine::CloneMap& map) {
    moneyTarget = map.Remap(moneyTarget);
    moneyText = map.Remap(moneyText);
    noticeText = map.Remap(noticeText);
}
