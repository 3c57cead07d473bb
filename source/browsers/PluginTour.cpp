/*
 * Runs a guided tour as an overlay sized to its parent. Its steps are read from XML or added
 * directly, and each one shows a framed target with a caption box, shows a full-screen info page,
 * or reveals or hides a panel. nextStep moves forward, applying reveal and hide steps at once and
 * stopping at the next show or info step. previousStep goes back to the earlier shown step and
 * undoes the panel changes in between. panelsBefore keeps each touched panel's original visibility
 * so that end can restore it. A timer raises fade to animate the frame, and end posts a message to
 * the listener given to start.
 */
#include "browsers/PluginTour.h"

#include "support/PluginLogs.h"
#include "xmlgui/KeyboardFocusOrder.h"
#include "xmlgui/LookAndFeelVM.h"

namespace
{
const juce::Colour textGrey (0xff808080);
// fade grows by 0.06 per tick, so a show step starting at 0 reaches fadeTarget after about fifteen
// ticks.
constexpr float fadeStep = 0.06f;
constexpr float fadeTarget = 0.9f;
constexpr float infoFade = 0.95f;
constexpr float backwardFade = 0.5f;
constexpr int frameGap = 2;
constexpr int textBoxGap = 17;
constexpr int halfTextBox = PluginTour::textBoxWidth / 2;
constexpr int endButtonHeight = 18;

// Step text is "heading::body"; without "::" the whole text is the heading and the body is empty.
juce::String headingOf (const juce::String& stepText)
{
    return stepText.contains ("::") ? stepText.upToFirstOccurrenceOf ("::", false, false) : stepText;
}

// In the body every "/" starts a new line, so "//" leaves an empty one.
juce::String bodyOf (const juce::String& stepText)
{
    return stepText.contains ("::") ? stepText.fromFirstOccurrenceOf ("::", false, false).replace ("/", "\n")
                                    : juce::String();
}

juce::String kindName (int kind)
{
    // Used only to name a step kind in log messages.
    switch (kind)
    {
        case PluginTour::show: return "show";
        case PluginTour::reveal: return "reveal";
        case PluginTour::hide: return "hide";
        default: return "info";
    }
}

int stepKindOf (const juce::String& tag)
{
    if (tag == "show")
        return PluginTour::show;
    if (tag == "reveal")
        return PluginTour::reveal;
    if (tag == "hide")
        return PluginTour::hide;
    if (tag == "info")
        return PluginTour::info;
    // -1 marks an unknown tag, which readSteps logs and leaves out.
    return -1;
}
} // namespace

void PluginTour::readSteps (const juce::XmlElement& tour,
                            const std::function<juce::Component*(const juce::String& key)>& findTarget)
{
    for (const auto* child : tour.getChildIterator())
    {
        // Whitespace between step elements arrives as text children and is skipped.
        if (child->isTextElement())
            continue;

        const auto kind = stepKindOf (child->getTagName());
        if (kind < 0)
        {
            logError ("handleTour", "Unknown tour step <" + child->getTagName() + "> left out");
            continue;
        }

        Step step;
        step.kind = kind;
        step.title = "Tour";
        step.text = child->getAllSubText();
        if (kind != info)
        {
            // A target that cannot be found is logged, but the step is still added; isUsable skips
            // it later.
            const auto target = child->getStringAttribute ("tag");
            step.target = findTarget (target);
            if (step.target == nullptr)
                logError ("handleTour", "Tour step names no element: " + target);
        }
        addStep (std::move (step));
    }
}

PluginTour::PluginTour()
{
    setName ("tour");
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
    // While it runs it covers the editor: the keyboard works in it alone.
    KeyboardFocusOrder::markAsView (*this);
    endButton.addListener (this);
    addChildComponent (endButton);
}

PluginTour::~PluginTour() { endButton.removeListener (this); }

juce::Colour PluginTour::frameColour (float fadeLevel)
{
    // Alpha is clamped to 0..255 and saturation to 0..1, so a fade of 0.45 gives alpha 115 and a
    // pale yellow.
    const auto alpha = fadeLevel <= 0.0f ? 0 : fadeLevel >= 1.0f ? 255 : juce::roundToInt (fadeLevel * 255.0f);
    return juce::Colour (0xffffff00)
        .withAlpha ((juce::uint8) alpha)
        .withSaturation (juce::jlimit (0.0f, 1.0f, fadeLevel));
}

//=== starting and ending ======================================================================
void PluginTour::start (juce::MessageListener* whenEnded)
{
    endListener = whenEnded;
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    endButton.setButtonText ("END TOUR");
    // Its whole height inside the editor, whose bottom edge would otherwise cut it.
    endButton.setBounds (0, getHeight() - endButtonHeight, 60, endButtonHeight);
    endButton.setVisible (true);

    running = true;
    panelsBefore.clear();
    setInterceptsMouseClicks (true, true);
    setVisible (true);
    toFront (false);
    startTimer (fadeIntervalMilliseconds);
    // stepIndex is the next step to consider, and shownStep is the step on screen (-1 before any).
    stepIndex = 0;
    shownStep = -1;
    if (isShowing())
        grabKeyboardFocus();
    nextStep();
}

void PluginTour::end()
{
    // Panels the tour opened (or closed) on the way go back to how the user had them.
    for (auto it = panelsBefore.rbegin(); it != panelsBefore.rend(); ++it)
        if (auto* panel = it->first.getComponent())
            panel->setVisible (it->second);
    panelsBefore.clear();

    running = false;
    highlighting = false;
    setVisible (false);
    setInterceptsMouseClicks (false, false);
    stopTimer();
    stepIndex = 0;
    shownStep = -1;

    // The hook for whoever started the tour: the welcome screen shows itself again.
    if (endListener != nullptr)
        endListener->postMessage (new juce::Message());
}

//=== moving through the steps =================================================================
bool PluginTour::isUsable (const Step& step, int index) const
{
    if (step.kind == info || step.target != nullptr)
        return true;
    logError ("nextStep", "Tour step " + juce::String (index + 1) + " (" + kindName (step.kind)
                              + ") names no element of this editor; skipped");
    return false;
}

void PluginTour::setPanelVisible (juce::Component& panel, bool shouldBeVisible)
{
    // Only a panel's first change is recorded, so end restores the visibility from before the
    // tour, not an intermediate one.
    const auto known = std::any_of (panelsBefore.begin(), panelsBefore.end(),
                                    [&] (const auto& entry) { return entry.first.getComponent() == &panel; });
    if (! known)
        panelsBefore.emplace_back (&panel, panel.isVisible());
    panel.setVisible (shouldBeVisible);
}

void PluginTour::nextStep()
{
    while (stepIndex < (int) steps.size())
    {
        // stepIndex moves past the step before it runs, so after a show step it already points to
        // the following one.
        const auto index = stepIndex++;
        const auto& step = steps[(size_t) index];
        if (! isUsable (step, index))
            continue;

        if (step.kind == reveal || step.kind == hide)
        {
            setPanelVisible (*step.target, step.kind == reveal);
            continue;
        }
        if (runStep (index))
            return;
    }
    // Running off the end of the list, including one made only of reveal and hide steps, ends the
    // tour.
    end();
}

void PluginTour::previousStep()
{
    // Back to the step shown before this one, undoing the panels opened or closed between them.
    auto target = -1;
    for (int i = shownStep - 1; i >= 0; --i)
    {
        const auto& step = steps[(size_t) i];
        if ((step.kind == show || step.kind == info) && (step.kind == info || step.target != nullptr))
        {
            target = i;
            break;
        }
    }
    if (target < 0)
        target = juce::jmax (0, shownStep);

    // Panel steps strictly between the target and the current step are undone latest first: a
    // reveal hides its panel and a hide shows it again. Going forward replays them.
    for (int i = shownStep - 1; i > target; --i)
        if (const auto& step = steps[(size_t) i]; step.target != nullptr && (step.kind == reveal || step.kind == hide))
            setPanelVisible (*step.target, step.kind == hide);

    stepIndex = target;
    nextStep();
}

bool PluginTour::runStep (int index)
{
    const auto& step = steps[(size_t) index];
    if (step.kind == show)
        showTarget (step);
    else if (step.kind == info)
        showInfo (step);
    else
        return false;

    shownStep = index;
    repaint();
    return true;
}

void PluginTour::showTarget (const Step& step)
{
    const auto& target = *step.target;
    const auto area = getLocalArea (target.getParentComponent(), target.getBounds());
    // Clamping to -4 keeps the framed width and height (plus 2 * frameGap on each side) from going
    // negative.
    const auto width = juce::jmax (area.getWidth(), -4);
    const auto height = juce::jmax (area.getHeight(), -4);
    highlight = { area.getX() - frameGap, area.getY() - frameGap, width + 2 * frameGap, height + 2 * frameGap };

    const auto hx = juce::jmax (area.getX() - frameGap, halfTextBox);
    // The box is centred on the frame's left edge but never starts left of 0. When the centred box
    // would overrun the right edge, it is aligned to that edge instead.
    const auto x = hx + halfTextBox <= getWidth() ? hx - halfTextBox : getWidth() - textBoxWidth;
    // A frame starting in the upper half gets the box below it; otherwise the box goes above.
    const auto below = area.getY() - frameGap < getHeight() / 2.0;
    const auto y = below ? area.getY() + height + textBoxGap : area.getY() - textBoxHeight - textBoxGap;
    textBox = juce::Rectangle<int> (x, y, textBoxWidth, textBoxHeight).toFloat();

    text = {};
    text.append (headingOf (step.text), LookAndFeelVM::getOffsetFont (2.0f), juce::Colours::white);
    text.append ("\n\n");
    text.append (bodyOf (step.text), LookAndFeelVM::getOffsetFont (0.0f), textGrey);

    // Going back starts the frame half faded in instead of from nothing.
    fade = goingBack ? backwardFade : 0.0f;
    highlighting = true;
    if (! isTimerRunning())
        startTimer (fadeIntervalMilliseconds);
}

void PluginTour::showInfo (const Step& step)
{
    textBox = { 10.0f, 10.0f, (float) getWidth() - 10.0f, (float) getHeight() - 10.0f };
    // 0.95 is already past fadeTarget, so an info page draws at once, and any running timer stops
    // at its next tick.
    fade = infoFade;

    text = {};
    text.append ("\n\n" + headingOf (step.text), LookAndFeelVM::getOffsetFont (6.0f).boldened(), juce::Colours::white);
    text.append ("\n\n");
    text.append (bodyOf (step.text), LookAndFeelVM::getOffsetFont (2.0f), textGrey);
    highlighting = false;
}

//=== input ====================================================================================
void PluginTour::mouseUp (const juce::MouseEvent&)
{
    // Clicks anywhere move forward, since start made the overlay take mouse clicks.
    if (running)
        nextStep();
}

bool PluginTour::keyPressed (const juce::KeyPress& key)
{
    if (! running)
        return false;

    if (key == juce::KeyPress::rightKey)
    {
        goingBack = false;
        nextStep();
        return true;
    }
    if (key == juce::KeyPress::leftKey)
    {
        goingBack = true;
        previousStep();
        return true;
    }
    return false;
}

void PluginTour::buttonClicked (juce::Button*)
{
    goingBack = false;
    end();
}

//=== drawing ==================================================================================
void PluginTour::timerCallback()
{
    if (fade >= fadeTarget)
    {
        // Nothing moves until the next step: an idle tour costs nothing.
        stopTimer();
        return;
    }
    fade += fadeStep;
    repaint();
}

void PluginTour::paint (juce::Graphics& g)
{
    if (highlighting)
    {
        g.setColour (frameColour (fade));
        g.drawRect (highlight, 3);
    }

    // The text box waits until fade reaches textShownFade; before that only the frame draws.
    if (fade < textShownFade)
        return;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.fillRect (textBox);
    auto inner = textBox.reduced (8.0f);
    // Reducing by 8 on each side makes a box under 16 pixels negative, so its size is clamped to
    // zero.
    inner.setSize (juce::jmax (0.0f, inner.getWidth()), juce::jmax (0.0f, inner.getHeight()));
    text.draw (g, inner);
}
