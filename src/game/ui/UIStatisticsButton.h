#pragma once

#include "engine/core/Component.h"

/// Marks the in-game button that opens the statistics panel (its Button sits on the same object) as
/// interface only: the button and its picture stay out of the state hash, as the panel does.
class UIStatisticsButton : public engine::Cloneable<UIStatisticsButton> {
  public:
    bool IsPresentation() const override { return true; }
};
