/*
 * Applies the RenderDepth flag to the camera on the same object, both on enable and on validation;
 * without a camera it logs a warning and changes nothing.
 */
#include "game/presentation/GetCameraDepth.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void GetCameraDepth::OnEnable() {
    Apply();
}

void GetCameraDepth::OnValidate() {
    Apply();
}

void GetCameraDepth::Apply() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("GetCameraDepth on \"" + GetGameObject().Name() +
                             "\": no camera on this object");
        return;
    }
    using engine::DepthTextureMode;
    // Read, modify and write back, so that just the Depth bit changes.
    const DepthTextureMode mode = camera->GetDepthTextureMode();
    camera->SetDepthTextureMode(RenderDepth ? mode | DepthTextureMode::Depth
                                            : mode & ~DepthTextureMode::Depth);
}
