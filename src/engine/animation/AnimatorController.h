#pragma once

#include <map>
#include <string>

#include "engine/animation/AnimationClipData.h"

namespace engine {

/// The states of an Animator, shared by every character that uses them (hold it as
/// std::shared_ptr<const AnimatorController>). Each state is known by a number and plays one clip.
/// When the trigger parameter fires, the animator switches to the state numbered by the selecting
/// integer parameter.
class AnimatorController {
  public:
    explicit AnimatorController(std::string name = "Animator") : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    /// Adds state `number` playing `clip` (checked with ValidateClip). A number already in use or a
    /// clip that cannot be played is logged and refused.
    bool AddState(int number, AnimationClipData clip);
    /// The clip of state `number`, or nullptr.
    const AnimationClipData* FindState(int number) const;
    std::size_t StateCount() const { return m_states.size(); }

    /// The state an animator starts in: the one set here, otherwise the first state added.
    int DefaultState() const { return m_defaultState; }
    void SetDefaultState(int number);

    /// The integer parameter that selects the state ("State" unless changed).
    const std::string& SelectorParameter() const { return m_selector; }
    void SetSelectorParameter(std::string name) { m_selector = std::move(name); }
    /// The trigger that switches to the selected state ("ChangeState" unless changed).
    const std::string& TriggerParameter() const { return m_trigger; }
    void SetTriggerParameter(std::string name) { m_trigger = std::move(name); }

  private:
    std::string m_name;
    std::map<int, AnimationClipData> m_states; // node-based: clip addresses stay valid
    int m_defaultState = 0;
    bool m_defaultSet = false;
    std::string m_selector = "State";
    std::string m_trigger = "ChangeState";
};

} // namespace engine
