/*
 * Checks how the presentation and UI components are read from scene JSON: one test loads a valid
 * stage and reads the fields back, the other loads broken objects and looks at the error text.
 * Both go through a shared loader helper that turns a content error into a string, so an empty
 * string means success. The scenes are not begun here, so the checks see the values as loading
 * left them, before a frame has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/EngineComponents.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/RegisterPresentationComponents.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/FlowThings.h"
#include "game/presentation/Tween.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIPopup_Option.h"

using nlohmann::json;

namespace {

/// Loads `objects` into `scene`; the content error's text, or empty when it loaded.
std::string Load(engine::Scene& scene, const char* objects) {
    // The registry is filled anew for each load; the engine types such as Button and Text and the
    // presentation types such as TweenScale must both be registered before the loader uses it.
    engine::ComponentRegistry reg;
    engine::RegisterEngineComponents(reg);
    RegisterPresentationComponents(reg);
    engine::SceneLoader loader(scene, reg);
    engine::LoadContext ctx(scene, "stage.json");
    // Parsed outside the try block, so a malformed literal in a test throws out of Load instead of
    // being returned as a content error.
    const json doc = json::parse(objects);
    try {
        loader.LoadObjects(engine::JsonReader(doc, "stage.json"), nullptr, ctx);
        // Finish sits inside the try block so that a content error it raises comes back as text,
        // just like one from LoadObjects.
        ctx.Finish();
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(TweenContent, ReadsTheMotionsCameraAndScreensWithPlacedPosesAsDefaults) {
    engine::Scene scene;
    // A fatal assertion, because the lines below dereference the objects and components by name
    // without checking for null.
    ASSERT_EQ(Load(scene, R"([
      {"name": "Camera", "components": [{"type": "CameraFollow", "m_distance": [0, 8, -6],
        "m_cameraMoveSpeed": 15, "m_cameraMoveMinMaxTime": [0.4, 1.2], "m_cameraWaitTime": 0.8,
        "m_moveAnimationCurve": "Linear"}]},
      {"name": "Sign", "position": [1, 2, 3], "scale": [2, 2, 2], "components": [
        {"type": "TweenScale", "playAwake": true, "startDelay": 0.2, "playTime": 0.6,
         "tweenPlayType": "PingPong", "startScale": [0, 0, 0],
         "animationCurve": [{"time": 0, "value": 0}, {"time": 0.7, "value": 1.1}, {"time": 1, "value": 1}]},
        {"type": "TweenPosition", "tweenPlayType": 2, "endPosition": [1, 5, 3]},
        {"type": "FlowThings", "height": 0.2, "period": 2}]},
      {"name": "Options", "components": [{"type": "UIPopup_Option", "m_exitButton": "./Exit",
        "m_soundEnableButton": "./Exit", "m_debugTapCount": 7, "m_debugTimeWindow": 3}],
       "children": [{"name": "Exit", "components": [{"type": "Button"}]}]},
      {"name": "Debug", "components": [{"type": "UIDebug", "debugPopup": "./Log", "debugText": "./Log",
        "buttons": ["./Log", "./Log", "./Log", "./Log", "./Log", "./Log", "./Log"]}],
       "children": [{"name": "Log", "components": [{"type": "Button"}, {"type": "Text"}]}]}
    ])"),
              "");
    auto* camera = scene.FindObject("Camera")->GetComponent<CameraFollow>();
    EXPECT_EQ(camera->m_distance, engine::Vector3(0, 8, -6));
    EXPECT_EQ(camera->m_cameraMoveMinMaxTime, engine::Vector2(0.4f, 1.2f));
    // Tests the curve given by name rather than by keys. The sample is taken off centre because a
    // symmetric ease would also give 0.5 at 0.5, while at 0.25 it would differ from the straight
    // line.
    EXPECT_FLOAT_EQ(camera->m_moveAnimationCurve.Evaluate(0.25f), 0.25f);

    engine::GameObject* sign = scene.FindObject("Sign");
    auto* scale = sign->GetComponent<TweenScale>();
    EXPECT_TRUE(scale->playAwake);
    EXPECT_EQ(scale->tweenPlayType, TweenPlayType::PingPong);
    EXPECT_EQ(scale->startScale, engine::Vector3(0, 0, 0));
    EXPECT_EQ(scale->endScale, engine::Vector3(2, 2, 2)); // the scale it was placed with
    EXPECT_FLOAT_EQ(scale->animationCurve.Evaluate(0.7f), 1.1f);
    auto* move = sign->GetComponent<TweenPosition>();
    // The play type may also be written as a number: 2 is read as Loop, while the scale tween
    // above used the name.
    EXPECT_EQ(move->tweenPlayType, TweenPlayType::Loop);
    // No start was given in the JSON, so the tween takes the position the object was placed at.
    EXPECT_EQ(move->startPosition, engine::Vector3(1, 2, 3));
    EXPECT_EQ(move->endPosition, engine::Vector3(1, 5, 3));
    EXPECT_FLOAT_EQ(sign->GetComponent<FlowThings>()->height, 0.2f);

    auto* options = scene.FindObject("Options")->GetComponent<UIPopup_Option>();
    EXPECT_NE(options->m_exitButton, nullptr);
    // Both fields hold the path "./Exit", so they must resolve to the same component.
    EXPECT_EQ(options->m_soundEnableButton, options->m_exitButton);
    // A button reference left out of the JSON is no error and stays null.
    EXPECT_EQ(options->m_privacyButton, nullptr);
    EXPECT_EQ(options->m_debugTapCount, 7);
    auto* debug = scene.FindObject("Debug")->GetComponent<UIDebug>();
    // Fatal, since the next line indexes the last of the seven entries.
    ASSERT_EQ(debug->buttons.size(), 7u);
    EXPECT_NE(debug->buttons[6], nullptr);
    EXPECT_NE(debug->debugText, nullptr);
    // The one path "./Log" yields what each field's type asks for: the object itself here, its
    // Text for debugText and its Button for the list.
    EXPECT_EQ(debug->debugPopup->Name(), "Log");
}

TEST(TweenContent, RefusesBadValuesNamingTheField) {
    // One faulty object list and the text its error must contain.
    struct Case {
        const char* objects;
        // Mostly the JSON path of the faulty value, counted from the top-level array:
        // "/0/components/0/playTime" is playTime in the first component of the first object. The
        // unresolved reference is matched by its field name alone.
        const char* field;
    };
    // The cases cover a minimum above its maximum, a zero speed, a misspelt key, an unknown enum
    // name, a curve key at time 2, a negative duration, an empty button list, a zero tap count and
    // a reference to an object that does not exist.
    const Case cases[] = {
        {R"([{"name": "C", "components": [{"type": "CameraFollow", "m_cameraMoveMinMaxTime": [1, 0.5]}]}])",
         "/0/components/0/m_cameraMoveMinMaxTime"},
        {R"([{"name": "C", "components": [{"type": "CameraFollow", "m_cameraMoveSpeed": 0}]}])",
         "/0/components/0/m_cameraMoveSpeed"},
        {R"([{"name": "T", "components": [{"type": "TweenRotation", "startEulerAngles": [0, 0, 0]}]}])",
         "/0/components/0/startEulerAngles"},
        {R"([{"name": "T", "components": [{"type": "TweenScale", "tweenPlayType": "Bounce"}]}])",
         "/0/components/0/tweenPlayType"},
        {R"([{"name": "T", "components": [{"type": "Tween", "animationCurve": [{"time": 2, "value": 0}]}]}])",
         "/0/components/0/animationCurve/0/time"},
        {R"([{"name": "T", "components": [{"type": "Tween", "playTime": -1}]}])", "/0/components/0/playTime"},
        {R"([{"name": "D", "components": [{"type": "UIDebug", "buttons": []}]}])", "/0/components/0/buttons"},
        {R"([{"name": "O", "components": [{"type": "UIPopup_Option", "m_debugTapCount": 0}]}])",
         "/0/components/0/m_debugTapCount"},
        {R"([{"name": "O", "components": [{"type": "UIPopup_Option", "m_privacyButton": "/Nowhere"}]}])",
         "m_privacyButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        engine::Scene scene;
        const std::string error = Load(scene, c.objects);
        // If the bad value were accepted, the error would be empty and both searches would fail,
        // so no separate check for success is needed.
        EXPECT_NE(error.find("stage.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}
