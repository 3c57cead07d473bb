/*
 * Tests the guided tour. Most tests use a hand-built rig: a plain editor-sized parent with placed
 * children and steps added by hand. Against that rig they check the frame and text-box geometry,
 * how step text is built and styled, moving by clicks and arrow keys, fade timing, reveal and hide
 * steps, skipping steps without a target, and the end message posted to a listener. A fixture then
 * walks the shipped tour over the real editor, checks a few of its steps and writes pictures along
 * the way.
 */
#include "browsers/PluginTour.h"
#include "common/GuiTestSupport.h"
#include "common/LogCapture.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/WindowSizes.h"
#include "params/EditorParameterStore.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the welcome screen: counts the messages the tour posts when it ends.
class EndListener final : public juce::MessageListener
{
public:
    // Counts each message posted to it; tests wait for the count through the message loop because
    // the message arrives there, not during the call that ends the tour.
    void handleMessage (const juce::Message&) override { ++ends; }
    int ends = 0;
};

// An editor-sized parent with a few elements and a tour over it, steps added by hand.
class TourRig
{
public:
    // The parent is 222 by 750. The tour is a child but stays hidden until start, which the tests
    // check makes it visible and as large as the parent.
    TourRig()
    {
        editor.setSize (222, 750);
        editor.addAndMakeVisible (tour);
        tour.setVisible (false);
    }

    // The rig's vector owns the elements, so they outlive the steps that point at them; with a
    // parent given, the bounds are relative to that parent.
    juce::Component& element (juce::Rectangle<int> bounds, juce::Component* parent = nullptr)
    {
        auto& c = *elements.emplace_back (std::make_unique<juce::Component>());
        (parent != nullptr ? *parent : editor).addAndMakeVisible (c);
        c.setBounds (bounds);
        return c;
    }

    // The default text has a heading and a body, separated by "::".
    void addStep (int kind, juce::Component* target, const juce::String& text = "Heading::Body")
    {
        tour.addStep ({ kind, "Tour", text, target });
    }

    juce::Component editor;
    PluginTour tour;
    std::vector<std::unique_ptr<juce::Component>> elements;
};

const juce::KeyPress rightKey (juce::KeyPress::rightKey);
const juce::KeyPress leftKey (juce::KeyPress::leftKey);
} // namespace

TEST (PluginTour, PutsTheFrameAroundTheElementAndTheTextBoxBesideIt)
{
    struct Row
    {
        const char* what;
        juce::Rectangle<int> element;
        juce::Rectangle<int> frame;
        juce::Rectangle<int> textBox;
    };
    // The frame is the element grown by 2 on each side, for example {0, 100, 40, 20} gives {-2,
    // 98, 44, 24}, and the box is 190 by 170. Below, the box sits 15 under the frame (122 + 15 =
    // 137); above, it ends 15 over it (598 − 15 − 170 = 413). An element top of 376 still goes
    // below and 377 goes above. In these rows the box x is the element x minus 97, kept between 0
    // and 32, where 32 = 222 − 190 is flush right.
    const Row rows[]{
        { "left edge, upper half: below, at x 0", { 0, 100, 40, 20 }, { -2, 98, 44, 24 }, { 0, 137, 190, 170 } },
        { "right edge, lower half: above, flush right",
          { 200, 600, 20, 20 },
          { 198, 598, 24, 24 },
          { 32, 413, 190, 170 } },
        { "the last row below the middle", { 100, 376, 30, 10 }, { 98, 374, 34, 14 }, { 3, 403, 190, 170 } },
        { "the first row above it", { 100, 377, 30, 10 }, { 98, 375, 34, 14 }, { 3, 190, 190, 170 } },
        { "the widest box that still fits its place", { 127, 50, 10, 10 }, { 125, 48, 14, 14 }, { 30, 77, 190, 170 } },
        { "one pixel further", { 128, 50, 10, 10 }, { 126, 48, 14, 14 }, { 31, 77, 190, 170 } },
        { "further still", { 150, 50, 10, 10 }, { 148, 48, 14, 14 }, { 32, 77, 190, 170 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TourRig rig;
        rig.addStep (PluginTour::show, &rig.element (row.element));
        rig.tour.start();
        EXPECT_TRUE (rig.tour.isHighlighting());
        EXPECT_EQ (rig.tour.getHighlight(), row.frame);
        EXPECT_EQ (rig.tour.getTextBox(), row.textBox.toFloat());
    }

    // An element inside a panel is framed where it shows in the editor.
    TourRig rig;
    // The inner element shows at (10 + 63, 257 + 136) = (73, 393) in the editor, so the frame is
    // (71, 391, 44, 17) and the box above it is at y 391 − 15 − 170 = 206, with x clamped to 0.
    auto& panel = rig.element ({ 10, 257, 200, 280 });
    rig.addStep (PluginTour::show, &rig.element ({ 63, 136, 40, 13 }, &panel));
    rig.tour.start();
    EXPECT_EQ (rig.tour.getHighlight(), juce::Rectangle<int> (71, 391, 44, 17));
    EXPECT_EQ (rig.tour.getTextBox(), juce::Rectangle<float> (0, 206, 190, 170));
}

TEST (PluginTour, BuildsTheStepTextFromHeadingAndBody)
{
    TourRig rig;
    auto& target = rig.element ({ 10, 10, 50, 50 });
    // Within a body, "//" gives an empty line and "/" a line break, as the expected text shows;
    // "::" splits the heading from the body.
    rig.addStep (PluginTour::info, nullptr, "Welcome::First line//After a gap/Next line");
    rig.addStep (PluginTour::show, &target, "Knob::Turn it/slowly");
    rig.addStep (PluginTour::show, &target, "Only a heading / with a slash");
    rig.tour.start();

    // An info step fills the tour with its text: two empty lines, the heading, an empty line.
    EXPECT_EQ (rig.tour.getText().getText(), "\n\nWelcome\n\nFirst line\n\nAfter a gap\nNext line");
    // An info step's box is the editor inset by 10 at the left and top: 212 = 222 − 10 and 740 =
    // 750 − 10.
    EXPECT_EQ (rig.tour.getTextBox(), juce::Rectangle<float> (10, 10, 212, 740));
    EXPECT_FALSE (rig.tour.isHighlighting());
    // The empty lines after the heading take the heading's attributes.
    ASSERT_EQ (rig.tour.getText().getNumAttributes(), 2);
    // The heading run is 20 high, bold and white; the body run is 16 high in its own colour. Show
    // steps use the smaller sizes, 16 and 14.
    EXPECT_EQ (rig.tour.getText().getAttribute (0).font.getHeight(), 20.0f);
    EXPECT_TRUE (rig.tour.getText().getAttribute (0).font.isBold());
    EXPECT_EQ (rig.tour.getText().getAttribute (0).colour, juce::Colours::white);
    EXPECT_EQ (rig.tour.getText().getAttribute (1).font.getHeight(), 16.0f);
    EXPECT_EQ (rig.tour.getText().getAttribute (1).colour, juce::Colour (0xff808080));

    rig.tour.keyPressed (rightKey);
    EXPECT_EQ (rig.tour.getText().getText(), "Knob\n\nTurn it\nslowly");
    EXPECT_EQ (rig.tour.getText().getAttribute (0).font.getHeight(), 16.0f);
    EXPECT_EQ (rig.tour.getText().getAttribute (1).font.getHeight(), 14.0f);

    rig.tour.keyPressed (rightKey);
    // A show step's text is the heading, an empty line and the body, so a step with no body ends
    // in two line feeds.
    EXPECT_EQ (rig.tour.getText().getText(), "Only a heading / with a slash\n\n") << "without \"::\" it is all heading";
}

TEST (PluginTour, ClicksAndArrowKeysMoveThroughTheStepsAndEndTourLeaves)
{
    TourRig rig;
    auto& first = rig.element ({ 10, 10, 50, 50 });
    auto& second = rig.element ({ 10, 600, 50, 50 });
    rig.addStep (PluginTour::info, nullptr, "Intro::Hello");
    rig.addStep (PluginTour::show, &first);
    rig.addStep (PluginTour::show, &second);
    EndListener welcome;
    SyntheticMouse mouse;

    rig.tour.start (&welcome);
    EXPECT_TRUE (rig.tour.isVisible());
    EXPECT_EQ (rig.tour.getBounds(), rig.editor.getLocalBounds());
    EXPECT_EQ (rig.tour.getEndButton().getButtonText(), "END TOUR");
    // The button sits at the bottom left: 732 = 750 − 18, so it lies wholly inside the 750-high
    // editor.
    EXPECT_EQ (rig.tour.getEndButton().getBounds(), juce::Rectangle<int> (0, 732, 60, 18)) << "wholly inside";
    EXPECT_TRUE (rig.tour.getEndButton().isVisible());
    EXPECT_EQ (rig.tour.getShownStep(), 0);
    EXPECT_FLOAT_EQ (rig.tour.getFade(), 0.95f) << "an info step shows its text at once";

    struct Move
    {
        const char* input;
        int shownStep;
        bool consumed;
        float fade;
    };
    // The rows run in order, each from where the last one ended: clicks and right go forward, left
    // goes back and stays at step 0, and space is not consumed and changes nothing. Each fade is
    // the value right after its move; the two clicks from step 0 give 0 and then 0.5.
    const Move moves[]{
        { "click", 1, true, 0.0f }, { "right", 2, true, 0.0f }, { "left", 1, true, 0.5f },   { "left", 0, true, 0.95f },
        { "left", 0, true, 0.95f }, { "click", 1, true, 0.5f }, { "space", 1, false, 0.5f }, { "right", 2, true, 0.0f },
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.input);
        const juce::String input (move.input);
        bool consumed = true;
        if (input == "click")
            mouse.click (rig.tour, { 111.0f, 300.0f });
        else
            consumed = rig.tour.keyPressed (input == "right"  ? rightKey
                                            : input == "left" ? leftKey
                                                              : juce::KeyPress (juce::KeyPress::spaceKey));
        EXPECT_EQ (consumed, move.consumed);
        EXPECT_EQ (rig.tour.getShownStep(), move.shownStep);
        EXPECT_FLOAT_EQ (rig.tour.getFade(), move.fade);
    }

    // Past the last step the tour ends and the welcome screen hears of it.
    mouse.click (rig.tour, { 111.0f, 300.0f });
    EXPECT_FALSE (rig.tour.isVisible());
    EXPECT_FALSE (rig.tour.isRunning());
    EXPECT_FALSE (rig.tour.isTimerRunning());
    // Ending sets the step index back to 0, so the next start begins at the first step.
    EXPECT_EQ (rig.tour.getStepIndex(), 0);
    // The end message is posted, so the count changes only once the message loop runs, hence the
    // wait.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return welcome.ends == 1; }, 2000));

    // END TOUR in the middle leaves at once.
    rig.tour.start (&welcome);
    mouse.click (rig.tour, { 111.0f, 300.0f });
    ASSERT_EQ (rig.tour.getShownStep(), 1);
    // END TOUR hides the tour at once, and it is not left in a going-back state.
    mouse.click (rig.tour.getEndButton(), SyntheticMouse::centreOf (rig.tour.getEndButton()));
    EXPECT_FALSE (rig.tour.isVisible());
    EXPECT_FALSE (rig.tour.isGoingBack());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return welcome.ends == 2; }, 2000));
    EXPECT_FALSE (rig.tour.keyPressed (rightKey)) << "an idle tour takes no keys";
}

TEST (PluginTour, FadesTheFrameInAndShowsTheTextOnceItIsBrightEnough)
{
    struct Row
    {
        float fade;
        juce::uint32 argb;
    };
    // frameColour clamps the fade: −0.5 gives the same colour as 0, and 1.5 the same as 1; at 0.5
    // the alpha is 0x80.
    for (const auto& row : { Row{ -0.5f, 0x00ffffff }, Row{ 0.0f, 0x00ffffff }, Row{ 0.5f, 0x80ffff80 },
                             Row{ 1.0f, 0xffffff00 }, Row{ 1.5f, 0xffffff00 } })
        EXPECT_EQ (PluginTour::frameColour (row.fade).getARGB(), row.argb) << row.fade;

    TourRig rig;
    rig.addStep (PluginTour::show, &rig.element ({ 10, 10, 50, 50 }));
    rig.tour.start();
    ASSERT_FLOAT_EQ (rig.tour.getFade(), 0.0f);
    int ticks = 0;
    // The timer is driven by hand, one tick per call, until the fade passes the threshold at which
    // the text is shown.
    while (rig.tour.getFade() < PluginTour::textShownFade)
    {
        rig.tour.timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 12) << "about 300 ms at 25 ms a tick";

    // Taken right at the threshold, the snapshot must already hold the text box in the area below
    // the element.
    const auto picture = rig.tour.createComponentSnapshot (rig.tour.getLocalBounds());
    EXPECT_TRUE (hasDrawing (picture, { 10, 90, 150, 60 })) << "the text box";

    // The fade stops short of full and then the timer rests.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! rig.tour.isTimerRunning(); }, 3000));
    // The tolerance accepts a resting fade between about 0.84 and 0.96.
    EXPECT_NEAR (rig.tour.getFade(), 0.9f, 0.061f);
}

TEST (PluginTour, RevealAndHideStepsOpenAndClosePanelsOnTheWay)
{
    TourRig rig;
    auto& button = rig.element ({ 130, 600, 40, 40 });
    auto& panel = rig.element ({ 10, 257, 200, 280 });
    panel.setVisible (false);
    auto& inside = rig.element ({ 20, 20, 50, 20 }, &panel);
    // The reveal step at index 1 and the hide step at index 3 are never shown: right from 0 lands
    // on 2, and right from 2 lands on 4.
    rig.addStep (PluginTour::show, &button);
    rig.addStep (PluginTour::reveal, &panel);
    rig.addStep (PluginTour::show, &inside);
    rig.addStep (PluginTour::hide, &panel);
    rig.addStep (PluginTour::show, &button);

    rig.tour.start();
    EXPECT_FALSE (panel.isVisible());
    rig.tour.keyPressed (rightKey);
    EXPECT_EQ (rig.tour.getShownStep(), 2);
    EXPECT_TRUE (panel.isVisible()) << "the next step points into the opened panel";
    rig.tour.keyPressed (rightKey);
    EXPECT_EQ (rig.tour.getShownStep(), 4);
    EXPECT_FALSE (panel.isVisible());

    // Going back passes the same steps the other way.
    rig.tour.keyPressed (leftKey);
    EXPECT_EQ (rig.tour.getShownStep(), 2);
    EXPECT_TRUE (panel.isVisible());
    rig.tour.keyPressed (leftKey);
    EXPECT_EQ (rig.tour.getShownStep(), 0);
    EXPECT_FALSE (panel.isVisible());

    // Leaving with the panel open closes it again.
    rig.tour.keyPressed (rightKey);
    ASSERT_TRUE (panel.isVisible());
    // end closes the panel the reveal step opened, even part way through the tour.
    rig.tour.end();
    EXPECT_FALSE (panel.isVisible());
}

TEST (PluginTour, SkipsAndLogsStepsWhoseElementIsMissing)
{
    LogCapture log;
    TourRig rig;
    auto& target = rig.element ({ 10, 10, 50, 50 });
    // Steps without a target are skipped and logged, numbered from one: index 0 is "Tour step 1",
    // so start lands on index 2.
    rig.addStep (PluginTour::show, nullptr);
    rig.addStep (PluginTour::reveal, nullptr);
    rig.addStep (PluginTour::show, &target);
    rig.addStep (PluginTour::hide, nullptr);
    EndListener welcome;

    rig.tour.start (&welcome);
    EXPECT_EQ (rig.tour.getShownStep(), 2);
    EXPECT_TRUE (log.contains ("nextStep", "ERROR", "Tour step 1 (show) names no element of this editor; skipped"));
    EXPECT_TRUE (log.contains ("nextStep", "ERROR", "Tour step 2 (reveal) names no element of this editor; skipped"));

    // The hide step after the last show has no target either; skipping it runs past the end, so
    // the tour stops.
    rig.tour.keyPressed (rightKey);
    EXPECT_FALSE (rig.tour.isRunning());
    EXPECT_TRUE (log.contains ("nextStep", "ERROR", "Tour step 4 (hide) names no element of this editor; skipped"));

    // A tour without any step ends as soon as it starts.
    TourRig empty;
    empty.tour.start (&welcome);
    EXPECT_FALSE (empty.tour.isVisible());
    // The count reaches 2 because both rigs post to the same listener: once when the first rig ran
    // past its end, once now.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return welcome.ends == 2; }, 2000));
}

// The shipped tour over the real editor.
class ShippedTour : public testing::Test
{
protected:
    // The stored window sizes are deleted before the editor is made, so each test starts without
    // them.
    ShippedTour()
    {
        WindowSizes::getFile().deleteFile();
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        EXPECT_NE (editor, nullptr);
    }

    PluginTour& tour() { return editor->getPluginEditor().getStore().getTour(); }
    juce::Component* element (const juce::String& key)
    {
        return editor->getPluginEditor().getStore().getComponentForKey (key);
    }

    // Drives the timer by hand until the fade reaches 0.85, so the pictures never depend on the
    // message loop's timing.
    void settle()
    {
        while (tour().getFade() < 0.85f)
            tour().timerCallback();
    }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    SyntheticMouse mouse;
};

TEST_F (ShippedTour, StartsWithTheIntroductionAndWalksThroughTheEditor)
{
    // 18 steps, and every step except an info step must have found its element in the real editor.
    ASSERT_EQ (tour().getSteps().size(), 18u);
    for (const auto& step : tour().getSteps())
        EXPECT_TRUE (step.kind == PluginTour::info || step.target != nullptr) << step.text;
    EXPECT_FALSE (tour().isVisible());

    tour().start();
    EXPECT_EQ (tour().getShownStep(), 0);
    EXPECT_TRUE (tour().getText().getText().contains ("The Tour"));
    settle();
    writeSnapshot (*editor, "tour-introduction");

    mouse.click (tour(), { 100.0f, 100.0f });
    EXPECT_EQ (tour().getShownStep(), 1);
    // Step 1 frames the first sample panel, and its text box goes below the frame: 185 = 170 + 15.
    EXPECT_EQ (tour().getHighlight(), juce::Rectangle<int> (8, 8, 204, 162)) << "the first sample panel";
    EXPECT_EQ (tour().getTextBox(), juce::Rectangle<float> (0, 185, 190, 170));

    mouse.click (tour(), { 100.0f, 100.0f });
    ASSERT_TRUE (tour().getText().getText().startsWith ("Sample Browser"));
    settle();
    writeSnapshot (*editor, "tour-sample-browser");

    // The EDIT window opens for the two steps inside it and closes after them.
    auto* tweaks = element ("tweaks");
    ASSERT_NE (tweaks, nullptr);
    // The loops test the shown step rather than counting presses, because reveal and hide steps
    // are passed over and the shown index jumps them.
    while (tour().getShownStep() < 12)
        tour().keyPressed (rightKey);
    EXPECT_TRUE (tweaks->isVisible());
    EXPECT_TRUE (tour().getText().getText().startsWith ("Tune Attack"));
    settle();
    writeSnapshot (*editor, "tour-edit-window");
    while (tour().getShownStep() < 15)
        tour().keyPressed (rightKey);
    EXPECT_FALSE (tweaks->isVisible());

    // The last step, with END TOUR in full at the editor's bottom edge.
    const auto last = (int) tour().getSteps().size() - 1;
    while (tour().getShownStep() < last)
        tour().keyPressed (rightKey);
    settle();
    writeSnapshot (*editor, "tour-last-step");
    // The button's bounds are in the tour's coordinates; getLocalArea turns them into the editor's
    // for the containment check.
    const auto buttonArea = editor->getLocalArea (&tour(), tour().getEndButton().getBounds());
    EXPECT_TRUE (editor->getLocalBounds().contains (buttonArea)) << buttonArea.toString();

    // A right key on the last step ends the tour and hides it.
    tour().keyPressed (rightKey);
    EXPECT_FALSE (tour().isVisible());
}
