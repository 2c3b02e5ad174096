#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

/// The always-visible money strip: shows the saved money, counting up (or down) to a new amount in
/// seven short steps over about 0.1 s. Until the save has been read (Initialize) it shows no amount, so
/// the loading screen never shows one the player does not have. Its object is also the parent of
/// money-flight effects.
class UIGlobal : public engine::Cloneable<UIGlobal, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    /// Seconds between two steps of a count and the length of a count.
    static constexpr float kCountStep = 0.016666f;
    static constexpr float kCountTime = 0.1f;

    engine::Transform* moneyTarget = nullptr; // editor-set: where flying money ends
    engine::Text* moneyText = nullptr;        // editor-set: shows the money
    engine::Text* noticeText = nullptr;       // editor-set, may be empty: shows a notice about the save

    engine::Transform* MoneyTarget() const { return moneyTarget; }

    /// Blanks the amount until the save is read.
    void Awake() override;
    /// Shows the saved money at once (and the save notice, if there is one).
    void Initialize();
    /// Follows the save notice: it comes when saving starts failing and goes when it works again.
    void Update() override;
    /// Shows the saved money: at once when `force` is set or the amount has not changed, otherwise by
    /// a count from the amount shown now. A running count is stopped either way.
    void RefreshGold(bool force);

    int PrevMoney() const { return prevMoney; }
    int CurMoney() const { return curMoney; }
    bool Counting() const;

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    std::optional<float> CountStep();
    void Show(int money);
    static int SavedMoney();
    void ShowNotice();

    int prevMoney = 0;
    int curMoney = 0;
    engine::RoutineHandle moneyRoutine;
    // The count under way: from, to, and the time counted so far.
    int m_countFrom = 0;
    int m_countTo = 0;
    float m_countElapsed = 0;
    std::uint32_t m_noticeShown = 0; // the notice's change count when it was last shown
};
