/*
 * Keeps an interface element over a scene object by mapping the object's position through the main
 * camera onto the shared canvas.
 */
#include "game/ui/UIFollow.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "game/presentation/Function.h"
#include "game/ui/UIManager.h"

void UIFollow::Initialize(engine::Transform* followTarget) {
    // The canvas is static, so it is looked up only while null.
    if (!canvas)
        if (UIManager* ui = UIManager::instance()) canvas = ui->UICanvas();
    target = followTarget;
    Place();
}

void UIFollow::LateUpdate() {
    if (target) Place();
}

void UIFollow::Place() {
    engine::Camera* camera = engine::Camera::Main();
    if (!target || !canvas || !camera) return;
    engine::Vector2 p = Function::WorldToUISpace(*camera, *canvas, target->Position());
    GetTransform().SetLocalPosition({p.x + position.x, p.y + position.y, 0});
}
