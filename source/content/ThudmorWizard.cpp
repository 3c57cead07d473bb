/*
 * Builds the welcome screen: the constructor composes the greeting, routes the three buttons to
 * buttonClicked and binds the startup switch to the RunWizardOnOpen setting. showScreen and
 * closeScreen fade the component with its own ComponentAnimator, and alphaChanged makes it opaque
 * only when fully shown. RUN WIZARD hands over to SetupWizard with this screen as the owner of its
 * boxes. RUN TOUR fades the screen out before starting the store's tour. resized places the
 * controls below the measured text, spaced by a third of the spare width.
 */
#include "content/ThudmorWizard.h"
#include "browsers/PluginTour.h"

#include "content/SetupWizard.h"
#include "params/EditorParameterStore.h"
#include "support/PluginLogs.h"
#include "xmlgui/LookAndFeelVM.h"

namespace
{
constexpr int logoHeight = 47;

// Passes the height less 14 to LookAndFeelVM::getOffsetFont, so the title's 20 becomes 6.
juce::Font welcomeFont (float height) { return LookAndFeelVM::getOffsetFont (height - 14.0f); }
} // namespace

ThudmorWizard::ThudmorWizard (EditorParameterStore* storeToUse, const juce::File& additionalContent)
    : store (storeToUse)
    , contentPane (additionalContent)
{
    setName ("welcome screen");
    setWantsKeyboardFocus (true);

    welcomeText.setWordWrap (juce::AttributedString::byWord);
    welcomeText.append ("\n\nGetting Started\n\n", welcomeFont (20.0f), juce::Colours::white);
    welcomeText.append (
        "Welcome to Thudmor.  We hope you find it as useful as we do.\n\nTo help you get started use the "
        "wizard to quickly add your own samples and you can view a tour of key features.\n\nWe "
        "recommend you do both.\n\n",
        welcomeFont (16.0f), juce::Colours::white.withAlpha (0.5f));

    for (auto* button : { &getStarted, &runWizardButton, &runTour })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    startupSwitch.setShowLabel (true);
    startupSwitch.setClickingTogglesState (true);
    // The switch's state refers to the stored setting; the destructor detaches it again.
    startupSwitch.follow (properties.get().getValue ("RunWizardOnOpen"));
    addAndMakeVisible (startupSwitch);

    addAndMakeVisible (contentPane);
}

ThudmorWizard::~ThudmorWizard()
{
    // Pending fades are cancelled without moving the screen to their end state, before the members
    // are destroyed.
    animator.cancelAllAnimations (false);
    for (auto* button : { &getStarted, &runWizardButton, &runTour })
        button->removeListener (this);
    // Stop referring to the setting before the share of the settings is given back.
    startupSwitch.getToggleStateValue().referTo (juce::Value());
}

void ThudmorWizard::showScreen()
{
    // A screen that is visible and fully opaque is not faded again, but toFront still runs and
    // takes the keyboard focus.
    if (! isVisible() || getAlpha() < 1.0f)
        animator.fadeIn (this, fadeInMilliseconds);
    toFront (true);
}

void ThudmorWizard::closeScreen()
{
    if (isVisible())
        animator.fadeOut (this, fadeOutMilliseconds);
}

void ThudmorWizard::runWizard() { SetupWizard::run (this); }

void ThudmorWizard::startTour()
{
    // The fade-out starts even without a store, so RUN TOUR then only closes the screen.
    closeScreen();
    if (store != nullptr)
        store->getTour().start (this);
}

void ThudmorWizard::buttonClicked (juce::Button* button)
{
    if (button == &getStarted)
        closeScreen();
    else if (button == &runWizardButton)
        runWizard();
    else if (button == &runTour)
        startTour();
}

void ThudmorWizard::alphaChanged()
{
    // Once fully faded in it hides the whole editor, which then need not be drawn beneath it.
    setOpaque (getAlpha() >= 1.0f);
}

void ThudmorWizard::handleMessage (const juce::Message&) { showScreen(); }

int ThudmorWizard::textWidth() const
{
    // A width of 70 or more leaves a 10-pixel margin on each side; anything narrower is logged and
    // laid out as if 200 wide.
    if (getWidth() > 69)
        return getWidth() - 20;
    logError ("resized", "Unexpected small width spotted getBounds: " + juce::String (getX()) + " "
                             + juce::String (getY()) + " " + juce::String (getWidth()) + " "
                             + juce::String (getHeight()));
    return 200;
}

void ThudmorWizard::resized()
{
    const auto w = getWidth();
    textLayout.createLayout (welcomeText, (float) textWidth());

    // b is a third of the width beyond 180 pixels: a width of 480 gives b = 100. The controls
    // start 100 pixels below the laid-out text, each button b + 20 below the one before.
    const auto b = (w - 180) / 3;
    const auto c = (int) std::ceil (textLayout.getHeight()) + 100;
    runTour.setBounds (b, c, 90, 20);
    runWizardButton.setBounds (b, c + b + 20, 90, 20);
    getStarted.setBounds (b, c + 2 * b + 40, 90, 20);
    startupSwitch.setBounds (b + 2, c + 5 * b + 60, w - b, 14);
    contentPane.setBounds (b, c + 8 * b + 80, w - 2 * b, 90);
}

void ThudmorWizard::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // The text is drawn from y 90, at the width used for its layout, with 5 pixels to spare below.
    textLayout.draw (g, { 10.0f, 90.0f, (float) getWidth() - 20.0f, textLayout.getHeight() + 5.0f });

    const auto& logo = resources.get().getLogo();
    // The logo sits at the bottom left, 10 pixels in from each edge, and is skipped when not
    // loaded.
    if (logo.isValid())
        g.drawImageAt (logo, 10, getHeight() - 10 - logoHeight);
}
