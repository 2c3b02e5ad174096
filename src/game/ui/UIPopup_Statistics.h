#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector.h"
#include "game/ui/StatisticsFigures.h"
#include "game/ui/UIPopup.h"

namespace engine {
class Button;
class Plot;
class Text;
class UIElement;
} // namespace engine
class RunTimeline;
class UIManager;

/// The statistics panel: the bath house's figures as plots, read from the run's timeline (the
/// RunTimeline of the scene): money earned and customers served per minute over the game, staff at
/// work against idle per minute, and per facility its uses, the longest wait in its line and its share
/// of the income. Opened by its button beside the options button or by Tab (RenderView); closed by its
/// close button, Tab or Escape. Open, it refreshes itself when the timeline gains a minute or the
/// screen changes shape: one column of plots on a tall screen, two side by side on a wide one.
///
/// Interface only: the panel and its button are made by code, aside (Scene::CreateAside), so that they
/// take no serials from what the game makes later, and they stay out of the state hash. Opening or
/// closing the panel touches no other popup.
class UIPopup_Statistics : public engine::Cloneable<UIPopup_Statistics, UIPopup> {
  public:
    /// The charts, in the order the panel lays them out.
    enum Chart : int { Money, Served, Staff, Uses, Wait, IncomeShare, ChartCount };
    /// Rows of the facility charts at most (every facility the bath house has).
    static constexpr std::size_t kMostRows = 13;

    /// Makes the panel under the popups (the options popup's parent) and its button beside the
    /// options button of the in-game screen, and registers it as the popup PopupType::Statistics. Run
    /// before the interface's load step (which initialises it). nullptr, making nothing, when the
    /// interface has no canvas or the panel is there already.
    static UIPopup_Statistics* Build(UIManager& ui);

    bool IsPresentation() const override { return true; }
    /// The close button and the open button.
    void Initialize() override;
    /// Reads the timeline and lays the panel out.
    void OnEnter(const UIParameters& parameters) override;
    /// Refreshes while open when the timeline or the screen has changed.
    void Update() override;

    bool IsOpen() const;
    void Open();
    void Close();
    void Toggle();

    /// Shows the figures of `samples` and lays the panel out for the canvas as it is now. The panel
    /// shows its timeline's samples when it opens and whenever they change; this is for a panel
    /// without one, or to look at other figures until then.
    void Show(std::span<const TimelineSample> samples);

    const StatisticsFigures& Figures() const { return m_figures; }
    const engine::Plot& PlotOf(Chart chart) const { return *m_plots[chart]; }
    /// Every text of the panel (titles, axis labels, facility names and values).
    const std::vector<engine::Text*>& Texts() const { return m_texts; }
    engine::Button* OpenButton() const { return m_openButton; }

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    struct Axis {
        engine::Text* title = nullptr;
        engine::Text* top = nullptr;  // the value at the top of the value axis
        engine::Text* zero = nullptr; // 0 at its foot
        engine::Text* from = nullptr; // the time at the left end
        engine::Text* to = nullptr;   // the time at the right end
    };
    struct Row {
        engine::Text* name = nullptr;
        std::array<engine::Text*, 3> values{}; // uses, wait, share
    };

    engine::Text* AddText(engine::Transform& parent, const char* name, float fontSize, int alignment);
    void Refresh();
    void Layout(engine::Vector2 canvasSize);
    void LayoutTimeChart(Chart chart, float x, float y, float w, float h);
    void LayoutFacilities(float x, float y, float w, float h);

    std::array<engine::Plot*, ChartCount> m_plots{};
    std::array<Axis, 3> m_axes;                // the time charts'
    std::array<engine::Text*, 3> m_headings{}; // the facility charts'
    std::array<Row, kMostRows> m_rows;
    std::vector<engine::Text*> m_texts;
    engine::Text* m_title = nullptr;
    engine::Text* m_facilitiesTitle = nullptr;
    engine::Text* m_busyKey = nullptr; // the staff chart's colour keys
    engine::Text* m_idleKey = nullptr;
    engine::Text* m_note = nullptr; // shown while there are no figures yet
    engine::Button* m_openButton = nullptr;
    const RunTimeline* m_timeline = nullptr;
    StatisticsFigures m_figures;
    std::size_t m_seenSamples = 0;
    double m_seenEndS = -1;
    engine::Vector2 m_seenCanvas;
};
