#pragma once

#include "game/ui/UIRoot.h"

/// The result screen. Nothing switches to it yet; it does nothing.
class UIResult : public engine::Cloneable<UIResult, UIRoot> {
  public:
    void Initialize() override {}
    void OnEnter(const UIParameters&) override {}
};
