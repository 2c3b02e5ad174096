#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <string_view>

#include <glm/mat4x4.hpp>

#include "engine/math/Vector.h"
#include "render/DrawLists.h"
#include "render/FigureLook.h"
#include "render/ViewSetup.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Renderer;
class Scene;
class Text;
} // namespace engine
class UserDataManager;

namespace render {

/// One particle as a camera-facing disc.
struct ParticleInstance {
    float position[3];
    float size;
    float color[4];
};

/// What a world label says, which decides how hard it holds its place on the screen.
enum class WorldLabelKind {
    Sign,   ///< a facility's name (a renderer's label below a facility that is not a staff post)
    Price,  ///< what is still owed on a payment zone (its text)
    Staff,  ///< a staff post's badge or cart (a renderer's label below a staff post)
    Bubble, ///< a customer's speech bubble (a renderer's label below an effect)
    Other,  ///< any other renderer's label or world text
};

/// Text hung in the world: a renderer's label or a Text component outside any canvas. Drawn facing
/// the screen over the scene; `height` is the glyph height in metres.
struct WorldLabel {
    engine::Vector3 position;
    const std::string* text = nullptr;
    engine::Color color;
    float height = 0.3f;
    bool plate = false; ///< on a light rounded plate (renderer labels)
    WorldLabelKind kind = WorldLabelKind::Other;
    std::uint64_t key = 0;   ///< its object's serial: the same from frame to frame
    bool affordable = false; ///< Price: the saved money pays what is still owed
    /// Price: the corners of its zone's square on the floor, in order round it; `position` is then
    /// the square's centre.
    bool hasArea = false;
    engine::Vector3 area[4];
};

/// Turns what is visible into shapes, particles and labels once a frame, from the registries of
/// renderers, particle systems, texts, animators, clip players and canvases (no walk of the scene):
/// each thing drawn finds its place by looking up its ancestors.
///
/// Conventions of the drawing (the game's content follows them):
/// - A renderer's primitive is centred on its object and scaled to the look's size (its full extents,
///   in the object's space). Box, Cylinder (upright), Sphere, Capsule (upright, round ends of the
///   smaller width), Plane (flat, facing up) and Quad (flat, facing the object's +z; sprites) are
///   drawn; None draws only the label. Hidden objects and disabled renderers are not drawn.
/// - Colour: the look's colour times the main colour of material 0, where a property block's "_Color"
///   replaces that main colour. Alpha below 1 draws see-through.
/// - A sprite whose material (or property block) has the float "_Arc2" is a ring gauge: a ring of
///   that many degrees over a faint track of the rest of the circle, lying flat on the floor at its
///   object's place (kRingLift above it) whatever the sprite's own turn: its top towards +z, running
///   clockwise as seen from above; as wide as the sprite's size times its object's scale.
/// - An object with an Animator is a character: a jointed figure posed by the animator's state, facing
///   the object's +z with its feet at the origin. Renderers in its subtree named after a figure part
///   (see FigurePart) colour the figure instead of drawing; a renderer on the character's own object
///   gives the shirt colour. Other renderers in the subtree draw as usual. A customer: "Skin", "Shirt",
///   "Skirt", "Pants", "Gown", "TowelHat", "GirlHair..." (long) / "Hair..." (short) and "Freeze" objects
///   below the animator's object; whichever are shown dress the figure (shirt with skirt or trousers and
///   hair outdoors, gown and towel hat in the halls, bare skin with a towel wrap in the water).
/// - The skin's temperature: a skin renderer with a second material tints the bare skin with that
///   material's colour (a property block's "_Color" for material 1 replaces it; its alpha is the
///   strength) from the soles up to the height given by the float "_VerticalFogThreshold" (of the block
///   for material 1, else of the material), in metres of the standing figure (kFigureHeight tall; the
///   NPC manager's ranges are thus heights: (1.8, 0) tints a customer at full heat or cold up to the
///   head and nothing at normal). 0 or less: no tint; without the float the tint covers all of it. A
///   second material whose name says "None" or "Normal", or whose colour is see-through, is the normal
///   set: no tint, whatever threshold its property block still holds.
/// - What a character holds: renderers below an object named "RightHand" or "LeftHand" in its subtree
///   move with the figure's posed hand, kept upright (a mop's head stays below its handle); content
///   places them for the hand of the standing figure at rest (the idle pose), and the pose carries
///   them from there.
/// - Particle systems emit along their object's up axis (Cone), outwards (Sphere, Hemisphere), or up
///   from points in a box of the shape radius (Box), at the look's speed, and fade out over their life.
/// - An object whose clip player (Animation) plays a clip named "...Open..." or "...Close..." is a hinge:
///   it and its subtree swing about the object's up axis through its origin, up to kDoorSwingDegrees
///   open, following the clip's normalised time (a door opens over its opening clip and stays open,
///   and closes over its closing clip). The swing turns the hinge's +x towards its -z: a panel that
///   hangs on the hinge's -x side (the hinge on the panel's +x edge) swings out towards the hinge's +z.
///   Clips carry no curves; the door's look comes from the clip's name and time alone.
/// - Canvas trees are left to the interface drawing.
/// - Labels say what they are by where they hang: a renderer's label below a staff post (Facility_AI)
///   is a staff badge, below another facility a facility's name, below an effect a bubble. A Text that
///   is its payment zone's price (the zone is its parent) lies on the zone's square, the smallest
///   flat patch (Plane) among the zone's children, at its centre; the saved money tells whether it
///   pays what is still owed.
class SceneCollector {
  public:
    SceneCollector();

    /// Clears the lists and fills them from what `scene` shows. `time` drives the poses of
    /// characters whose animators have no states of their own. Given the `view` the frame is drawn
    /// in, each figure takes the detail ChooseFigureDetail gives it there: those wholly off screen are
    /// not built (what they hold still is), small ones are coarse; without a view all are full.
    void Collect(const engine::Scene& scene, double time, const ViewSetup* view = nullptr);

    const DrawLists& Shapes() const { return m_shapes; }
    const std::vector<ParticleInstance>& Particles() const { return m_particles; }
    const std::vector<WorldLabel>& Labels() const { return m_labels; }
    std::size_t CharacterCount() const { return m_characters; }
    /// Of those, the characters whose figure was built (not wholly off screen).
    std::size_t ShownCharacterCount() const { return m_charactersShown; }

  private:
    /// What the frame knows of one object: it holds a canvas, it swings its subtree (index into
    /// m_hinges), it is a character (index into m_figures). Valid only when `frame` is this frame's.
    struct Mark {
        std::uint32_t frame = 0;
        int hinge = -1;
        int figure = -1;
        bool canvas = false;
    };
    struct Figure {
        const engine::Animator* animator;
        FigureLook look;
        glm::mat4 handCorrection[2] = {glm::mat4(1.0f), glm::mat4(1.0f)}; // rest hand to posed hand
        bool holds = false; // a renderer hangs below one of its hands
    };
    /// A renderer held in a figure's hand, drawn once the figure is posed.
    struct Held {
        const engine::Renderer* renderer;
        int figure, hand;
        glm::mat4 correction;
    };

    Mark& MarkOf(const engine::GameObject& object);
    const Mark* FindMark(const engine::GameObject& object) const;
    /// Where `object` draws: false inside a canvas's tree; otherwise `correction` moves it from where
    /// the transforms put it (the swing of the doors above it) and `figure` is the character it belongs
    /// to (-1: none).
    /// `hand`, when given, is the figure's hand (0 left, 1 right) that the object hangs below (-1: none).
    bool Place(const engine::GameObject& object, glm::mat4& correction, int& figure,
               int* hand = nullptr) const;
    void AddRenderer(const engine::Renderer& renderer, const glm::mat4& world);
    void AddRing(const glm::mat4& world, engine::Vector2 size, float degrees, engine::Color color);
    /// A Text's label; a payment zone's price when the text is its zone's.
    void AddText(const engine::Text& text);
    /// Only reads the system (its emission settings need a non-const handle).
    void AddParticles(engine::ParticleSystem& system, const glm::mat4& world);

    DrawLists m_shapes;
    std::vector<ParticleInstance> m_particles;
    std::vector<WorldLabel> m_labels;
    std::vector<Mark> m_marks; // by object serial
    std::vector<glm::mat4> m_hinges;
    std::vector<Figure> m_figures;
    std::vector<Held> m_held;
    std::uint32_t m_frame = 0;
    std::size_t m_characters = 0, m_charactersShown = 0;
    double m_time = 0;
    const engine::Scene* m_scene = nullptr;
    const UserDataManager* m_money = nullptr; // the saved money, for the prices it pays
};

/// The colour a renderer draws with (see SceneCollector).
engine::Color RendererColor(const engine::Renderer& renderer);
/// The temperature tint a character's skin renderer shows (see SceneCollector): false for none.
bool TemperatureTint(const engine::Renderer& skin, engine::Color& tint, float& height);
/// The world matrix of an object: position, rotation and the product of the scales.
glm::mat4 WorldMatrix(const engine::GameObject& object);

/// How far a ring gauge lies above its object, in metres (over a dirt disc on the floor).
inline constexpr float kRingLift = 0.03f;
/// How far an open door stands, in degrees.
inline constexpr float kDoorSwingDegrees = 100.0f;
/// The swing of a hinge whose clip player plays `clipName` at normalised time `t`; 0 when the clip is
/// neither an opening nor a closing one.
float DoorSwingDegrees(std::string_view clipName, float t);

} // namespace render
