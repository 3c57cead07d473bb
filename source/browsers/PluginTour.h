#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

// The guided tour over the editor: a hidden layer above everything else that walks through
// the steps the GUI description document lists. An info step fills the window with text; a
// show step frames one element in yellow with a text box beside it; reveal and hide steps
// open and close a panel on the way. A click or the right arrow key moves on, the left arrow
// key goes back, END TOUR leaves.
class PluginTour final : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    enum StepKind
    {
        show = 0,
        reveal = 1,
        hide = 2,
        info = 3
    };

    struct Step
    {
        int kind = info;
        juce::String title;
        juce::String text;
        juce::Component* target = nullptr; // the element shown by the step; none for info steps
    };

    static constexpr int textBoxWidth = 190;
    static constexpr int textBoxHeight = 170;
    static constexpr int fadeIntervalMilliseconds = 25;
    static constexpr float textShownFade = 0.7f;

    PluginTour();
    ~PluginTour() override;

    void addStep (Step step) { steps.push_back (std::move (step)); }
    // Adds the steps of the document's `tour` element; `findTarget` gives the element a step
    // names by its key. Unknown steps are left out and steps naming no element are kept
    // without a target, each with a logged error.
    void readSteps (const juce::XmlElement& tour,
                    const std::function<juce::Component*(const juce::String& key)>& findTarget);
    [[nodiscard]] const std::vector<Step>& getSteps() const noexcept { return steps; }

    // Runs the tour from its first step over the whole of its parent. `whenEnded` (the
    // welcome screen that started it) is posted a message when the tour ends, so that it can
    // show itself again; none just hides the tour.
    void start (juce::MessageListener* whenEnded = nullptr);

    // Leaves the tour: hidden and idle again, the panels it opened or closed as they were.
    void end();

    [[nodiscard]] bool isRunning() const noexcept { return running; }

    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    //=== what the tour shows now ==============================================================
    [[nodiscard]] int getStepIndex() const noexcept { return stepIndex; }
    [[nodiscard]] int getShownStep() const noexcept { return shownStep; }
    [[nodiscard]] bool isHighlighting() const noexcept { return highlighting; }
    [[nodiscard]] juce::Rectangle<int> getHighlight() const noexcept { return highlight; }
    [[nodiscard]] juce::Rectangle<float> getTextBox() const noexcept { return textBox; }
    [[nodiscard]] const juce::AttributedString& getText() const noexcept { return text; }
    [[nodiscard]] float getFade() const noexcept { return fade; }
    [[nodiscard]] bool isGoingBack() const noexcept { return goingBack; }
    [[nodiscard]] juce::TextButton& getEndButton() noexcept { return endButton; }

    // The frame's colour at a fade level.
    [[nodiscard]] static juce::Colour frameColour (float fadeLevel);

private:
    void nextStep();
    void previousStep();
    // Shows a show or info step; false for a step that cannot be shown (skipped).
    bool runStep (int index);
    void setPanelVisible (juce::Component& panel, bool shouldBeVisible);
    void showTarget (const Step& step);
    void showInfo (const Step& step);
    [[nodiscard]] bool isUsable (const Step& step, int index) const;

    std::vector<Step> steps;
    int stepIndex = 0;
    int shownStep = -1;
    bool running = false;
    bool highlighting = false;
    juce::Rectangle<int> highlight;
    juce::Rectangle<float> textBox;
    juce::AttributedString text;
    float fade = 0.0f;
    juce::TextButton endButton{ "End Tour" };
    juce::MessageListener* endListener = nullptr;
    bool goingBack = false;
    // The panels the tour opened or closed, with how they were before it touched them.
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, bool>> panelsBefore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginTour)
};
