/*
 * Builds the statistics panel in code, fills it from the run's timeline samples and places its
 * pieces by hand. Build makes the objects, hidden, and registers the panel; Initialize then
 * connects the two buttons Build left in the fields. On opening, OnEnter finds the timeline and
 * goes through Refresh to Show, which turns the samples into m_figures, fills plots and texts and
 * ends in Layout. While the panel updates, Update compares the timeline and canvas with the m_seen
 * fields, which Show records, and repeats only the work needed. Layout reads m_figures, so the
 * figures must be taken first.
 */
#include "game/ui/UIPopup_Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Plot.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/core/RunTimeline.h"
#include "game/presentation/Function.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStatisticsButton.h"

namespace {

using engine::Color;
using engine::Vector2;

// Canvas units; the canvas is 1920 units high, so 32 units are 12 pixels on a 720-pixel screen.
constexpr float kTitleSize = 60, kHeadingSize = 44, kLabelSize = 36;
// Layout takes kMargin off twice per axis, just as Build does for the frame, so both must use the
// same constant. kPad is the inner border, kHeader the strip kept for the title and close button,
// kGap the space between charts.
constexpr float kMargin = 24, kPad = 28, kHeader = 120, kGap = 30;
constexpr Color kInk{0.23f, 0.18f, 0.14f, 1};
constexpr Color kSoftInk{0.45f, 0.39f, 0.33f, 1};
constexpr Color kGold{0.83f, 0.60f, 0.11f, 1};
constexpr Color kBlue{0.24f, 0.56f, 0.77f, 1};
constexpr Color kGreen{0.30f, 0.69f, 0.42f, 1};
constexpr Color kGrey{0.73f, 0.68f, 0.63f, 1};
constexpr Color kRed{0.85f, 0.33f, 0.31f, 1};
constexpr int kLeft = 3, kCenter = 4, kRight = 5; // engine::TextAlignment

// The top-left anchor and pivot are what Place counts from. A piece that changes them, as the
// close button does, has to set its own position instead of going through Place.
engine::UIElement* Piece(engine::Transform& parent, const char* name) {
    engine::GameObject* o = parent.GetGameObject().GetScene().CreateAside(name, &parent);
    auto* e = o->AddComponent<engine::UIElement>();
    e->SetAnchor({0, 1}); // placed from the parent's top-left corner
    e->SetPivot({0, 1});
    return e;
}

// Takes y as growing downwards from the parent's top and negates it, because anchored positions
// grow upwards: y = 10 becomes -10. The component's object must carry a UIElement, as those made
// by Piece do; there is no null check.
void Place(engine::Component* c, float x, float y, float w, float h) {
    auto* e = c->GetGameObject().GetComponent<engine::UIElement>();
    e->SetAnchoredPosition({x, -y});
    e->SetSize({w, h});
}

void SetShown(engine::Component* c, bool shown) {
    c->GetGameObject().SetActive(shown);
}

// Below 1000, a value within 0.05 of a whole number, or from 100 up, is written without decimals;
// others get one. So 12.04 gives "12", 12.3 gives "12.3" and 250.4 gives "250". From 1000 up the
// game's money format takes over.
std::string Number(float v) {
    if (v >= 1000) return Function::GetMoneyString(static_cast<std::int64_t>(std::lround(v)));
    char text[32];
    if (std::fabs(v - std::round(v)) < 0.05f || v >= 100)
        std::snprintf(text, sizeof text, "%ld", std::lround(v));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Switches to whole hours at three hours: 9000 s is still "150 min", while 14400 s is "4 h".
std::string Minutes(double seconds) {
    char text[32];
    if (seconds >= 3 * 3600)
        std::snprintf(text, sizeof text, "%.0f h", seconds / 3600);
    else
        std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
    return text;
}

// Stays in seconds below two minutes, so 90 s reads "90 s" and 150 s reads "2.5 min".
std::string WaitText(double seconds) {
    char text[32];
    if (seconds >= 120)
        std::snprintf(text, sizeof text, "%.1f min", seconds / 60);
    else
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    return text;
}

} // namespace

UIPopup_Statistics* UIPopup_Statistics::Build(UIManager& ui) {
    engine::Canvas* canvas = ui.UICanvas();
    const auto index = static_cast<std::size_t>(PopupType::Statistics);
    // A filled slot means the panel was built before; returning here keeps a second call from
    // making a second panel and button.
    if (!canvas || (ui.popups.size() > index && ui.popups[index])) return nullptr;
    const auto option = static_cast<std::size_t>(PopupType::Option);
    const UIPopup* options = ui.popups.size() > option ? ui.popups[option] : nullptr;
    // Sharing the options popup's parent puts the panel among the other popups; the canvas itself
    // serves when there is no options popup or it has no parent.
    engine::Transform* under = options && options->GetTransform().Parent() ? options->GetTransform().Parent()
                                                                           : &canvas->GetTransform();

    // The panel over the whole screen but a margin.
    engine::GameObject* root = ui.GetGameObject().GetScene().CreateAside("Statistics", under);
    // The object's active flag is the panel's open state, which Open and Toggle read, so it has to
    // start off.
    root->SetActive(false);
    auto* frame = root->AddComponent<engine::UIElement>();
    // With the anchors on opposite corners the size is relative to the parent: -48 on each axis,
    // which is the 24-unit margin on both sides.
    frame->SetAnchors({0, 0}, {1, 1});
    frame->SetSize({-2 * kMargin, -2 * kMargin});
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->SetColor({0.96f, 0.94f, 0.90f, 1});
    backdrop->SetSliced(true);
    backdrop->SetRaycastTarget(true); // the game under it takes no taps
    auto* panel = root->AddComponent<UIPopup_Statistics>();
    engine::Transform& t = root->GetTransform();

    panel->m_title = panel->AddText(t, "Title", kTitleSize, kLeft);
    panel->m_title->SetText("Bath house figures");
    engine::UIElement* close = Piece(t, "Close");
    close->SetAnchor({1, 1});
    close->SetPivot({1, 1});
    close->SetAnchoredPosition({-10, -10});
    close->SetSize({100, 100});
    panel->m_exitButton = close->GetGameObject().AddComponent<engine::Button>();
    close->GetGameObject().AddComponent<engine::Image>()->SetColor(kRed);
    panel->AddText(close->GetTransform(), "Label", 64, kCenter)->SetText("X");
    // AddText appends to m_texts, so back() is the "X" label only as long as no other text is made
    // in between.
    Place(panel->m_texts.back(), 0, 0, 100, 100);
    panel->m_texts.back()->SetColor({1, 1, 1, 1});

    const char* titles[3] = {"Money earned per minute", "Customers served per minute",
                             "Staff at work / idle"};
    const engine::PlotKind kinds[3] = {engine::PlotKind::Line, engine::PlotKind::Bars,
                                       engine::PlotKind::StackedShares};
    // The counter doubles as the Chart value: 0, 1 and 2 are Money, Served and Staff, so titles,
    // kinds, m_axes and the first three plots must keep the enum's order.
    for (int c = 0; c < 3; ++c) {
        Axis& a = panel->m_axes[static_cast<std::size_t>(c)];
        a.title = panel->AddText(t, "ChartTitle", kHeadingSize, kLeft);
        a.title->SetText(titles[c]);
        a.top = panel->AddText(t, "Top", kLabelSize, kRight);
        a.zero = panel->AddText(t, "Zero", kLabelSize, kRight);
        a.zero->SetText("0");
        a.from = panel->AddText(t, "From", kLabelSize, kLeft);
        a.to = panel->AddText(t, "To", kLabelSize, kRight);
        panel->m_plots[static_cast<std::size_t>(c)] =
            Piece(t, "Plot")->GetGameObject().AddComponent<engine::Plot>();
        panel->m_plots[static_cast<std::size_t>(c)]->SetKind(kinds[c]);
    }
    panel->m_plots[Staff]->SetGridLines(0);
    panel->m_busyKey = panel->AddText(t, "AtWork", kLabelSize, kRight);
    panel->m_busyKey->SetText("at work");
    panel->m_busyKey->SetColor(kGreen);
    panel->m_idleKey = panel->AddText(t, "Idle", kLabelSize, kRight);
    panel->m_idleKey->SetText("idle");
    panel->m_idleKey->SetColor(kSoftInk);

    panel->m_facilitiesTitle = panel->AddText(t, "FacilitiesTitle", kHeadingSize, kLeft);
    panel->m_facilitiesTitle->SetText("Facilities");
    const char* headings[3] = {"Uses", "Longest wait", "Income share"};
    for (std::size_t c = 0; c < 3; ++c) {
        panel->m_headings[c] = panel->AddText(t, "Heading", kLabelSize, kLeft);
        panel->m_headings[c]->SetText(headings[c]);
        panel->m_headings[c]->SetColor(kSoftInk);
        engine::Plot* plot = Piece(t, "Plot")->GetGameObject().AddComponent<engine::Plot>();
        plot->SetKind(engine::PlotKind::Bars);
        plot->SetHorizontal(true);
        plot->SetGridLines(0);
        // Uses is 3, so the facility plots fill slots 3 to 5: Uses, Wait and IncomeShare, in the
        // order of the headings and of Row::values.
        panel->m_plots[Uses + c] = plot;
    }
    // All kMostRows rows are made now, so later refreshes only change texts and visibility and
    // create no objects.
    for (Row& row : panel->m_rows) {
        row.name = panel->AddText(t, "Facility", kLabelSize, kLeft);
        for (engine::Text*& v : row.values)
            v = panel->AddText(t, "Value", kLabelSize, kLeft);
    }
    panel->m_note = panel->AddText(t, "Note", kHeadingSize, kCenter);
    panel->m_note->SetText("The first figures come in\nafter a minute of play.");
    panel->m_note->SetColor(kSoftInk);

    // Its button, beside the options button.
    const UIInGame* inGame = ui.GetUI<UIInGame>();
    const engine::Button* optionButton = inGame ? inGame->m_optionButton : nullptr;
    panel->m_openButton = UIStatisticsButton::Build(
        optionButton ? optionButton->GetGameObject().GetComponent<engine::UIElement>() : nullptr,
        canvas->GetTransform());

    // The list may still be shorter than this popup's index; the slots added on the way are null,
    // which the check at the top reads as not built.
    if (ui.popups.size() <= index) ui.popups.resize(index + 1, nullptr);
    ui.popups[index] = panel;
    return panel;
}

// Each text is also kept in m_texts, so one that has a field of its own is held twice, and
// RemapReferences has to update both places.
engine::Text* UIPopup_Statistics::AddText(engine::Transform& parent, const char* name, float fontSize,
                                          int alignment) {
    engine::UIElement* e = Piece(parent, name);
    auto* text = e->GetGameObject().AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(kInk);
    text->SetAlignment(static_cast<engine::TextAlignment>(alignment));
    m_texts.push_back(text);
    return text;
}

void UIPopup_Statistics::Initialize() {
    // Not the base's handler: closing this panel leaves the other popups as they are.
    if (m_exitButton) m_exitButton->AddOnClick([this] { Close(); });
    if (m_openButton) m_openButton->AddOnClick([this] { Toggle(); });
}

// Also false while a parent is hidden. Open and Toggle look at the panel's own flag instead, so a
// hidden parent does not change what they do.
bool UIPopup_Statistics::IsOpen() const {
    return GetGameObject().ActiveInHierarchy();
}

// Goes through UIManager, and does nothing without one. A panel whose own flag is already on is
// left alone, so it is not entered a second time.
void UIPopup_Statistics::Open() {
    if (UIManager* ui = UIManager::instance(); ui && !GetGameObject().ActiveSelf())
        ui->SetPopup(PopupType::Statistics, {}, false);
}

void UIPopup_Statistics::Close() {
    GetGameObject().SetActive(false);
}

void UIPopup_Statistics::Toggle() {
    if (GetGameObject().ActiveSelf())
        Close();
    else
        Open();
}

void UIPopup_Statistics::OnEnter(const UIParameters& /*parameters*/) {
    // Looked up at each opening because the pointer starts null and RemapReferences clears it. If
    // none is found, Refresh shows empty figures.
    m_timeline = GetGameObject().GetScene().FindObjectOfType<RunTimeline>();
    Refresh();
}

void UIPopup_Statistics::Update() {
    const engine::Canvas* canvas = GetGameObject().GetComponent<engine::UIElement>()->GetCanvas();
    const Vector2 size = canvas ? canvas->Size() : Vector2{};
    if (m_timeline) {
        const auto& samples = m_timeline->Samples();
        // The count alone would miss a list replaced by another of the same length, so the end of
        // the last sample is compared too. The empty test must come first, as back() on an empty
        // list is undefined.
        if (samples.size() != m_seenSamples || (!samples.empty() && samples.back().endS != m_seenEndS)) {
            Refresh();
            // Show has already recorded the canvas size and laid the panel out, so the check below
            // would be repeated work.
            return;
        }
    }
    // A new canvas size moves the pieces but leaves the figures as they are, so Layout is enough.
    if (size.x != m_seenCanvas.x || size.y != m_seenCanvas.y) {
        m_seenCanvas = size;
        Layout(size);
    }
}

void UIPopup_Statistics::Refresh() {
    if (m_timeline)
        Show(m_timeline->Samples());
    else
        Show({});
}

void UIPopup_Statistics::Show(std::span<const TimelineSample> samples) {
    // Must come before the rest: the plots, the texts and Layout all read m_figures.
    m_figures.Take(samples);
    m_seenSamples = samples.size();
    // The 0 for an empty list is only a filler, since Update does not compare end times when there
    // are no samples.
    m_seenEndS = samples.empty() ? 0 : samples.back().endS;
    const StatisticsFigures& f = m_figures;

    m_plots[Money]->SetSeries(0, kGold, f.moneyPerMinute);
    m_plots[Served]->SetSeries(0, kBlue, f.servedPerMinute);
    m_plots[Staff]->SetSeries(0, kGreen, f.staffBusyPerMinute);
    m_plots[Staff]->SetSeries(1, kGrey, f.staffIdlePerMinute);
    for (std::size_t c = 0; c < 3; ++c) {
        Axis& a = m_axes[c];
        // The axis top is asked for after the series are set, so the label belongs to the new
        // data. The staff chart shows shares, so its top is fixed text.
        a.top->SetText(c == Staff ? "100%" : Number(m_plots[c]->AxisTop()));
        a.from->SetText(Minutes(f.startS));
        a.to->SetText(Minutes(f.endS));
    }

    // The same limit holds for bars and texts, so bar r and row r are the same facility; those
    // past kMostRows are left out.
    const std::size_t rows = std::min(kMostRows, f.facilities.size());
    std::array<std::vector<float>, 3> values;
    for (std::size_t r = 0; r < rows; ++r) {
        const StatisticsFigures::Facility& facility = f.facilities[r];
        // Held in percent for both the bars and the text: a share of 0.254 becomes 25.4 and reads
        // "25.4%".
        const auto share = static_cast<float>(f.IncomeShare(facility) * 100.0);
        values[0].push_back(static_cast<float>(facility.uses));
        values[1].push_back(static_cast<float>(facility.longestWaitS));
        values[2].push_back(share);
        Row& row = m_rows[r];
        row.name->SetText(facility.name);
        row.values[0]->SetText(std::to_string(facility.uses));
        row.values[1]->SetText(WaitText(facility.longestWaitS));
        row.values[2]->SetText(Number(share) + "%");
    }
    const Color colours[3] = {kBlue, kRed, kGold};
    // Set even when there are no rows; the empty series then replaces the bars of earlier figures.
    for (std::size_t c = 0; c < 3; ++c)
        m_plots[Uses + c]->SetSeries(0, colours[c], values[c]);

    const engine::Canvas* canvas = GetGameObject().GetComponent<engine::UIElement>()->GetCanvas();
    // Recorded here so that the next Update does not lay the panel out again. Without a canvas
    // both places use the same default size, so they still agree.
    m_seenCanvas = canvas ? canvas->Size() : Vector2{};
    Layout(m_seenCanvas);
}

// Works in the panel's inner area. A 1080 by 1920 canvas gives w = 1080 - 48 - 56 = 976 and h =
// 1920 - 48 - 28 = 1844; 976 is below 1.3 * 1844, so it gets one column.
void UIPopup_Statistics::Layout(Vector2 canvasSize) {
    const float w = canvasSize.x - 2 * kMargin - 2 * kPad, h = canvasSize.y - 2 * kMargin - kPad;
    Place(m_title, kPad, 10, w - 120, 100);
    // Has to be set before `top` is worked out, which reads this flag to leave 110 units for the
    // note.
    m_note->GetGameObject().SetActive(m_figures.moneyPerMinute.empty());
    Place(m_note, kPad, kHeader, w, 110);
    const float top = kHeader + (m_note->GetGameObject().ActiveSelf() ? 110 : 0);
    // Two columns side by side on a wide screen (the time charts left, the facilities right), one
    // column on a tall one.
    if (w >= 1.3f * h) {
        // Three charts and the two gaps between them fill the height: with h = 1844 and top = 120,
        // each is (1724 - 60) / 3, about 555 units.
        const float column = (w - kGap) * 0.5f, each = (h - top - 2 * kGap) / 3;
        for (int c = 0; c < 3; ++c)
            LayoutTimeChart(static_cast<Chart>(c), kPad, top + static_cast<float>(c) * (each + kGap), column,
                            each);
        LayoutFacilities(kPad + column + kGap, top, column, h - top);
    } else {
        // Capped at 18% of the height each, so that the facility rows keep nearly half. With h =
        // 1844 and top = 120 a chart gets about 310 units, and the facilities start near 1141 with
        // about 703 left.
        const float each = std::min(320.0f, (h - top) * 0.18f);
        for (int c = 0; c < 3; ++c)
            LayoutTimeChart(static_cast<Chart>(c), kPad, top + static_cast<float>(c) * (each + kGap), w,
                            each);
        const float below = top + 3 * (each + kGap);
        LayoutFacilities(kPad, below, w, h - below);
    }
}

void UIPopup_Statistics::LayoutTimeChart(Chart chart, float x, float y, float w, float h) {
    const Axis& a = m_axes[static_cast<std::size_t>(chart)];
    constexpr float kTitle = 52, kFoot = 44, kValues = 110;
    // The floor of 10 keeps the plot's height positive on a very small or missing canvas.
    const float plotTop = y + kTitle + kLabelSize * 0.5f, plotH = std::max(10.0f, h - kTitle - kFoot - 16);
    Place(a.title, x, y, w, kTitle);
    Place(m_plots[chart], x + kValues + 12, plotTop, w - kValues - 12, plotH);
    // The box is 1.2 label sizes high and starts 0.6 above the plot's top edge, so its middle lies
    // on that edge; the "0" sits on the bottom edge in the same way.
    Place(a.top, x, plotTop - kLabelSize * 0.6f, kValues, kLabelSize * 1.2f);
    Place(a.zero, x, plotTop + plotH - kLabelSize * 0.6f, kValues, kLabelSize * 1.2f);
    Place(a.from, x + kValues + 12, plotTop + plotH + 6, w * 0.5f, kFoot);
    Place(a.to, x + w * 0.5f, plotTop + plotH + 6, w * 0.5f, kFoot);
    if (chart == Staff) {
        Place(m_idleKey, x, y, w, kTitle);
        // Both keys are right-aligned in the title's strip. This box ends 12 + 2.4 * 36 = 98.4
        // units earlier, which leaves that space for the other key.
        Place(m_busyKey, x, y, w - 12 - 2.4f * kLabelSize, kTitle); // left of "idle"
    }
}

void UIPopup_Statistics::LayoutFacilities(float x, float y, float w, float h) {
    constexpr float kTitle = 52, kColumnGap = 40;
    // After the name column come three equal cells, each holding a bar area, a value and a gap.
    // For w = 976 the names get about 254, a cell 241 and its value 108, leaving about 92 for the
    // bars.
    const float nameW = std::min(260.0f, w * 0.26f), cell = (w - nameW) / 3,
                valueW = std::min(130.0f, cell * 0.45f);
    // The headings take two lines where a column is narrower than "Longest wait".
    const bool narrow = cell < 8 * kLabelSize;
    const float kHeadings = narrow ? 2.4f * kLabelSize + 8 : 44;
    m_headings[1]->SetText(narrow ? "Longest\nwait" : "Longest wait");
    m_headings[2]->SetText(narrow ? "Income\nshare" : "Income share");
    const std::size_t rows = std::min(kMostRows, m_figures.facilities.size());
    // Zero rows would divide by zero, hence the test. With 13 rows and about 557 units left, a row
    // is 42.8 high; the limits keep it between the label size and 60.
    const float rowH =
        rows ? std::clamp((h - kTitle - kHeadings) / static_cast<float>(rows), kLabelSize, 60.0f) : 0;
    Place(m_facilitiesTitle, x, y, w, kTitle);
    const float rowsTop = y + kTitle + kHeadings;
    for (std::size_t c = 0; c < 3; ++c) {
        const float left = x + nameW + cell * static_cast<float>(c);
        Place(m_headings[c], left, y + kTitle, cell, kHeadings);
        SetShown(m_headings[c], rows > 0);
        // The plot is exactly as high as the rows together, to keep bars beside their texts. The
        // minimum of 1 applies when there are no rows and the plot is hidden.
        Place(m_plots[Uses + c], left, rowsTop, cell - valueW - kColumnGap,
              std::max(1.0f, rowH * static_cast<float>(rows)));
        SetShown(m_plots[Uses + c], rows > 0);
    }
    // Runs over all rows, not just the filled ones, so that rows left from a longer list are
    // hidden.
    for (std::size_t r = 0; r < kMostRows; ++r) {
        const Row& row = m_rows[r];
        const bool shown = r < rows;
        const float rowY = rowsTop + rowH * static_cast<float>(r);
        SetShown(row.name, shown);
        Place(row.name, x, rowY, nameW, rowH);
        for (std::size_t c = 0; c < 3; ++c) {
            SetShown(row.values[c], shown);
            // The bar area ends valueW + kColumnGap before the end of the cell; the value starts 8
            // units after that, leaving 32 before the next cell.
            Place(row.values[c], x + nameW + cell * static_cast<float>(c + 1) - valueW - kColumnGap + 8, rowY,
                  valueW, rowH);
        }
    }
}

// Every pointer Build stored must be passed through the map, or a clone would go on writing to the
// original's pieces. A new pointer field needs a line here. The loops take references so that the
// fields themselves change.
void UIPopup_Statistics::RemapReferences(const engine::CloneMap& map) {
    UIPopup::RemapReferences(map);
    for (engine::Plot*& p : m_plots)
        p = map.Remap(p);
    for (Axis& a : m_axes)
        for (engine::Text** t : {&a.title, &a.top, &a.zero, &a.from, &a.to})
            *t = map.Remap(*t);
    for (engine::Text*& t : m_headings)
        t = map.Remap(t);
    for (Row& row : m_rows) {
        row.name = map.Remap(row.name);
        for (engine::Text*& v : row.values)
            v = map.Remap(v);
    }
    for (engine::Text*& t : m_texts)
        t = map.Remap(t);
    for (engine::Text** t : {&m_title, &m_facilitiesTitle, &m_busyKey, &m_idleKey, &m_note})
        *t = map.Remap(*t);
    m_openButton = map.Remap(m_openButton);
    // Not remapped but dropped: until OnEnter finds a timeline in the clone's scene, Update skips
    // the sample check.
    m_timeline = nullptr;
}
