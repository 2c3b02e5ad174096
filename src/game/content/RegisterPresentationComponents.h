#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the camera, the small motions and the options and debug screens:
/// "CameraFollow", "Tween", "TweenPosition", "TweenRotation", "TweenScale", "FlowThings",
/// "GetCameraDepth", "UIPopup_Option" and "UIDebug".
///
/// Keys are the field names; unknown keys are refused, so typos do not pass silently. A curve is a
/// list of keys {"time", "value", optional "inTangent", "outTangent"} with times in [0, 1], or one of
/// the names "Linear" and "EaseInOut" (0 to 1 over 0 to 1).
/// - CameraFollow: "m_moveAnimationCurve", "m_distance", "m_cameraMoveSpeed" (> 0),
///   "m_cameraMoveMinMaxTime" ([shortest, longest], 0 <= shortest <= longest), "m_cameraWaitTime" (>= 0).
/// - Tween kinds: "playAwake", "startDelay" (>= 0), "playTime" (>= 0), "tweenPlayType" ("Once",
///   "PingPong", "Loop" or 0..2), "animationCurve"; then "startPosition"/"endPosition",
///   "startEulerAngle"/"endEulerAngle" or "startScale"/"endScale". A start or end left out is the
///   object's own local pose as placed, so a part that grows into place only names its start.
/// - FlowThings: "height", "period". GetCameraDepth: "RenderDepth".
/// - UIPopup_Option: references to buttons "m_exitButton", "m_soundEnableButton",
///   "m_soundDisableButton", "m_hapticEnableButton", "m_hapticDisableButton", "m_privacyButton", the new
///   game's "m_newGameButton", "m_newGameConfirmButton" and "m_newGameCancelButton", and the hidden
///   touch areas "m_debugTouchButton", "m_debugTouchButton2", "m_debugTouchButton3"; the new game's
///   confirmation panel "m_newGameConfirm" (an object); settings
///   "m_privacyUrl" (normally from the service settings), "m_debugTapCount" (>= 1, default 5) and
///   "m_debugTimeWindow" (s, > 0, default 10).
/// - UIDebug: "buttons" (seven references in ButtonType order), "debugPopup" (an object), "debugText"
///   (an object with a Text).
void RegisterPresentationComponents(engine::ComponentRegistry& registry);
