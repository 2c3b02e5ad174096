#pragma once

#include "engine/core/Behaviour.h"

/// Switches the depth texture of the camera on its object: set while `RenderDepth` is true, cleared
/// while it is false; the camera's other extra textures are left alone. Applied whenever the behaviour
/// is enabled and whenever its value is changed (`OnValidate`).
class GetCameraDepth : public engine::Cloneable<GetCameraDepth, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    bool RenderDepth = true;

    void OnEnable() override;
    /// The value has been changed: apply it now.
    void OnValidate();

  private:
    void Apply();
};
