/*
 * Tests the welcome screen overlay. With the RunWizardOnOpen property off it stays hidden. With it
 * on, it fades in over the whole content just below the tour and ends opaque. Run Tour hands over
 * to the tour, End Tour brings the screen back fully faded in, and Get Started closes it.
 */
#include "browsers/PluginTour.h"
#include "common/GuiTestSupport.h"
#include "content/ThudmorWizard.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "support/PluginProperties.h"

#include <gtest/gtest.h>

namespace
{
// Sets the property before creating the editor, because the editor reads it when it opens. The
// destructor turns it back off so later tests open without the welcome screen. Members are
// destroyed in reverse order, so the editor goes before the processor.
struct EditorWith
{
    explicit EditorWith (bool showWelcome)
    {
        properties.get().getValue ("RunWizardOnOpen") = showWelcome;
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    }
    ~EditorWith() { properties.get().getValue ("RunWizardOnOpen") = false; }

    ThudmorWizard& welcome() { return *editor->getPluginEditor().getWelcomeScreen(); }
    juce::Component& content() { return editor->getResizer(); }

    VellmarkKick7702AudioProcessor processor;
    PluginProperties::Share properties;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    SyntheticMouse mouse;
};
} // namespace

TEST (EditorWelcome, OpensHiddenWhenSwitchedOffAndFadesInOverTheWholeEditorWhenOn)
{
    {
        EditorWith off (false);
        EXPECT_FALSE (off.welcome().isVisible());
        // Waiting 300 ms shows the screen does not appear later either.
        runMessageLoopFor (300);
        EXPECT_FALSE (off.welcome().isVisible());
    }

    EditorWith on (true);
    auto& welcome = on.welcome();
    EXPECT_TRUE (welcome.isVisible());
    EXPECT_EQ (welcome.getBounds(), on.content().getLocalBounds());
    // Fading in from nothing, right under the tour.
    EXPECT_LT (welcome.getAlpha(), 0.5f);
    EXPECT_TRUE (welcome.getAnimator().isAnimating (&welcome));
    const auto count = on.content().getNumChildComponents();
    EXPECT_EQ (on.content().getChildComponent (count - 2), &welcome);

    // Allows up to 3 seconds for the fade to reach full alpha.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return welcome.getAlpha() >= 1.0f; }, 3000));
    EXPECT_FALSE (welcome.getAnimator().isAnimating (&welcome));
    EXPECT_TRUE (welcome.isOpaque());
    EXPECT_EQ (welcome.getBounds(), on.content().getLocalBounds());
    const auto picture = writeSnapshot (*on.editor, "editor-welcome-open");
    // Nothing of the editor shows through: where the first sample panel is lies in black.
    EXPECT_EQ (picture.getPixelAt (200, 40).getARGB(), 0xff000000u);
}

TEST (EditorWelcome, RunTourLeavesTheScreenForTheTourAndEndTourBringsItBack)
{
    EditorWith on (true);
    auto& welcome = on.welcome();
    auto& tour = on.editor->getPluginEditor().getStore().getTour();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return welcome.getAlpha() >= 1.0f; }, 3000));

    // Clicks at the button's centre through the synthetic mouse.
    on.mouse.click (welcome.getRunTourButton(), SyntheticMouse::centreOf (welcome.getRunTourButton()));
    EXPECT_FALSE (welcome.isVisible());
    EXPECT_TRUE (tour.isVisible());
    EXPECT_TRUE (tour.isRunning());

    on.mouse.click (tour.getEndButton(), SyntheticMouse::centreOf (tour.getEndButton()));
    EXPECT_FALSE (tour.isVisible());
    // The screen fades back in, so the test waits for full alpha rather than checking at once.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return welcome.isVisible() && welcome.getAlpha() >= 1.0f; }, 3000));

    on.mouse.click (welcome.getGetStartedButton(), SyntheticMouse::centreOf (welcome.getGetStartedButton()));
    EXPECT_FALSE (welcome.isVisible());
}
