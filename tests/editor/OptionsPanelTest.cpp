/*
 * Drives the plugin editor's INFO panel with synthetic mouse clicks and checks its layout, what
 * its buttons open, its yes/no settings rows and the pictures it draws. The fixture builds one
 * processor and editor, then looks up the panel's button group, settings editor and panel by their
 * store ids. A RecordedDesktop or ScriptedQuestions object is created in a test before its clicks,
 * and the test then compares the addresses and dialogs those objects have recorded. Each test
 * first asserts on the pointer it needs, because the constructor only reports a missing element
 * and carries on.
 */
#include "common/GuiTestSupport.h"
#include "common/RecordedDesktop.h"
#include "common/TestEnvironment.h"
#include "content/ThudmorWizard.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/XmlOptionsPanelButtons.h"
#include "editor/XmlPluginPropertiesEditor.h"
#include "params/EditorParameterStore.h"
#include "support/ChooserFolders.h"
#include "support/Folders.h"
#include "support/WebPages.h"
#include "xmlgui/LookAndFeelResources.h"
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/XmlPanel.h"

#include <gtest/gtest.h>

namespace
{
// The shipped editor with its INFO panel open.
class OptionsPanel : public testing::Test
{
protected:
    OptionsPanel()
    {
        // createEditor returns a base-class pointer. The cast to the concrete editor is what makes
        // getPluginEditor reachable, and it yields null for any other type.
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        auto& store = editor->getPluginEditor().getStore();
        // dynamic_cast gives null both for an unknown id and for an element of another type, so
        // one check covers both cases.
        buttons = dynamic_cast<XmlOptionsPanelButtons*> (store.getWrapper ("options_optionspanelbuttons"));
        settings = dynamic_cast<XmlPluginPropertiesEditor*> (store.getWrapper ("options_pluginpropertieseditor"));
        info = dynamic_cast<XmlPanel*> (store.getWrapper ("options"));
        // ADD_FAILURE marks the test failed without returning, so the test bodies still have to
        // check their pointer before using it.
        if (buttons == nullptr || settings == nullptr || info == nullptr)
            ADD_FAILURE() << "the INFO panel's elements are missing";
    }

    // Clicking the centre puts the press inside the component whatever its size.
    void click (juce::Component& target) { mouse.click (target, SyntheticMouse::centreOf (target)); }

    VellmarkKick7702AudioProcessor processor;
    // Declared after the processor, so it is destroyed first, as members go in reverse order.
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    XmlOptionsPanelButtons* buttons = nullptr;
    XmlPluginPropertiesEditor* settings = nullptr;
    XmlPanel* info = nullptr;
    SyntheticMouse mouse;
};
} // namespace

TEST_F (OptionsPanel, TheButtonsStandInAColumnAndOpenTheManualAndTheFeedbackPage)
{
    ASSERT_NE (buttons, nullptr);
    // Bounds are relative to the parent. The group sits at 30, 280 in the panel, and the three
    // buttons inside it step down by 18 pixels each (15 high with a 3-pixel gap), giving y values
    // of 0, 18 and 36.
    EXPECT_EQ (buttons->getBounds(), juce::Rectangle<int> (30, 280, 140, 50));
    EXPECT_EQ (buttons->getFeedbackButton().getBounds(), juce::Rectangle<int> (0, 0, 140, 15));
    EXPECT_EQ (buttons->getManualButton().getBounds(), juce::Rectangle<int> (0, 18, 140, 15));
    EXPECT_EQ (buttons->getInstallButton().getBounds(), juce::Rectangle<int> (0, 36, 140, 15));
    EXPECT_EQ (buttons->getFeedbackButton().getButtonText(), "SEND FEEDBACK");
    EXPECT_EQ (buttons->getManualButton().getButtonText(), "READ THE MANUAL");
    EXPECT_EQ (buttons->getInstallButton().getButtonText(), "INSTALL ADD-ON PACKS");

    // Created before the clicks, so both requests are recorded in click order: the manual at index
    // 0 and the feedback page at index 1.
    const RecordedDesktop desktop;
    click (buttons->getManualButton());
    click (buttons->getFeedbackButton());
    ASSERT_EQ (desktop.urls.size(), 2);

    // The manual is the page installed with the factory content.
    const juce::URL manual (desktop.urls[0]);
    EXPECT_TRUE (manual.isLocalFile());
    EXPECT_EQ (manual.getLocalFile(), getFactoryFolder().getChildFile ("Manual/index.html"));
    // Also requires the factory content to be installed on the machine running the test.
    EXPECT_TRUE (manual.getLocalFile().existsAsFile());
    EXPECT_EQ (desktop.urls[1], "https://github.com/vellmark/thudmor/issues");
    // A section name is added as a fragment to the same local address.
    EXPECT_EQ (WebPages::getManual ("packs").toString (false), desktop.urls[0] + "#packs");
}

// A desktop without a web browser: each button says so and shows its address, selectable,
// so that the page can still be opened by hand.
TEST_F (OptionsPanel, WithoutAWebBrowserTheButtonsShowTheAddressToOpenByHand)
{
    ASSERT_NE (buttons, nullptr);
    RecordedDesktop desktop;
    // Makes opening a URL fail, which sends each button to its notice instead.
    desktop.works = false;
    ScriptedQuestions questions;
    click (buttons->getManualButton());
    click (buttons->getFeedbackButton());
    // The notices are awaited on the message loop rather than checked straight after the clicks.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return questions.questions.size() == 2u; }));

    const char* pages[]{ "the user manual", "the feedback page" };
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (pages[i]);
        EXPECT_EQ (questions.questions[i].title, "No web browser");
        EXPECT_TRUE (questions.questions[i].message.contains (pages[i])) << questions.questions[i].message;
        // The shown text is the recorded address including its parameters, which toString (true)
        // keeps.
        EXPECT_EQ (questions.questions[i].shownText, juce::URL (desktop.urls[(int) i]).toString (true));
    }
    EXPECT_EQ (questions.questions[1].shownText, "https://github.com/vellmark/thudmor/issues");
}

// The notice as the desktop shows it.
TEST_F (OptionsPanel, NoticePictureWithoutAWebBrowser)
{
    ASSERT_NE (buttons, nullptr);
    RecordedDesktop desktop;
    desktop.works = false;
    click (buttons->getManualButton());
    // Finds the open box by its title. A null result fails the ASSERT below and ends the test.
    auto* box = waitForBox ("No web browser");
    ASSERT_NE (box, nullptr);
    const auto picture = writeSnapshot (*box, "notice-no-web-browser");
    EXPECT_TRUE (hasDrawing (picture, picture.getBounds()));

    juce::TextEditor* field = nullptr;
    // If the box has several text editors, the last one found is the one kept.
    for (auto* child : box->getChildren())
        if (auto* found = dynamic_cast<juce::TextEditor*> (child))
            field = found;
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), WebPages::getManual().toString (true));
    EXPECT_TRUE (field->isReadOnly());
    // The address field must lie within the box's height.
    EXPECT_TRUE (field->getBoundsInParent().getBottom() <= box->getHeight());
    field->selectAll();
    EXPECT_EQ (field->getHighlightedText(), field->getText()) << "the address can be selected and copied";
    // Closes the modal box and lets pending messages run before the fixture destroys the editor.
    box->exitModalState (1);
    runMessageLoopFor (50);
}

TEST_F (OptionsPanel, InstallAsksForAPackFileAndHandsItToTheInstaller)
{
    ASSERT_NE (buttons, nullptr);
    // Clears the remembered chooser folders, so the first chooser opens in the home directory. It
    // is called again at the end so that later tests start from the same state.
    ChooserFolders::forgetAll();
    const ScopedTestFolder folder ("packs");
    const auto notAPack = folder.get().getChildFile ("Broken.thd");
    ASSERT_TRUE (notAPack.replaceWithText ("no archive"));

    ScriptedQuestions questions;
    // Answers to successive file choosers: the first is cancelled, and the second picks a file
    // that is not an archive.
    questions.files = { std::nullopt, notAPack };
    click (buttons->getInstallButton());
    ASSERT_EQ (questions.questions.size(), 1u) << "a cancelled choice does nothing";
    EXPECT_EQ (questions.questions[0].title, "Select .THD add-on pack to install");
    EXPECT_EQ (questions.questions[0].message, "*.thd");
    EXPECT_EQ (questions.questions[0].location, juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    EXPECT_FALSE (questions.questions[0].directories);

    click (buttons->getInstallButton());
    // questions[1] is the second chooser and questions[2] is the error that follows it. The test
    // waits up to 3000 ms for it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return questions.questions.size() >= 3u; }, 3000));
    EXPECT_EQ (questions.questions[2].message, "Add-on pack is corrupt. Speak to the provider of your pack.");

    // The next choice starts where the last one was made, also in the next editor.
    click (buttons->getInstallButton());
    // The chooser reopens in the folder of the last picked file.
    EXPECT_EQ (questions.questions.back().location, folder.get());
    // A separate processor and editor show that the remembered folder is shared beyond one editor.
    VellmarkKick7702AudioProcessor another;
    std::unique_ptr<juce::AudioProcessorEditor> next (another.createEditor());
    auto* nextButtons = dynamic_cast<XmlOptionsPanelButtons*> (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor&> (*next).getPluginEditor().getStore().getWrapper (
            "options_optionspanelbuttons"));
    ASSERT_NE (nextButtons, nullptr);
    click (nextButtons->getInstallButton());
    EXPECT_EQ (questions.questions.back().kind, "chooseFile");
    EXPECT_EQ (questions.questions.back().location, folder.get());
    ChooserFolders::forgetAll();
}

// One switch row per yes/no setting; the rows are the settings themselves.
TEST_F (OptionsPanel, SettingsRowsSwitchTooltipsAndTheWelcomeScreenAtOnce)
{
    ASSERT_NE (settings, nullptr);
    const auto& rows = settings->getRows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0]->getName(), "Show wizard when loaded");
    EXPECT_EQ (rows[1]->getName(), "Show tooltips");
    settings->getPanel().refreshAll();
    for (auto* row : rows)
    {
        EXPECT_EQ (row->getHeight(), 14);
        // The switch starts 150 pixels into its row and stops 1 pixel short of the right edge. A
        // 200-pixel row therefore gets a switch 49 wide and 11 high at y 1, inside a 14-pixel row.
        EXPECT_EQ (row->getSwitch().getBounds(), juce::Rectangle<int> (150, 1, row->getWidth() - 151, 11));
    }

    // Tooltips: off removes the window at once, on makes one, and only one.
    const LookAndFeelResources::Share resources;
    auto& tooltips = rows[1]->getSwitch();
    ASSERT_TRUE (tooltips.getToggleState());
    ASSERT_NE (resources.get().getTooltipWindow(), nullptr);
    // Values tell their listeners on the next message.
    click (tooltips);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return resources.get().getTooltipWindow() == nullptr; }, 1000));
    // The change is saved to the settings file as 0, not only held in memory.
    EXPECT_TRUE (getSettingsFile().loadFileAsString().contains ("name=\"TooltipsEnabled\" val=\"0\""));
    click (tooltips);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return resources.get().getTooltipWindow() != nullptr; }, 1000));
    auto* window = resources.get().getTooltipWindow();
    const PluginProperties::Share properties;
    // Setting a value that is already true must keep the existing window. The pointer read after
    // 50 ms is compared with the one made by the click.
    properties.get().getValue ("TooltipsEnabled") = true;
    runMessageLoopFor (50);
    EXPECT_EQ (resources.get().getTooltipWindow(), window);

    // The welcome screen's switch and this row are one setting.
    auto& welcomeRow = rows[0]->getSwitch();
    auto& welcomeSwitch = editor->getPluginEditor().getWelcomeScreen()->getStartupSwitch();
    EXPECT_EQ (welcomeRow.getToggleState(), welcomeSwitch.getToggleState());
    click (welcomeRow);
    EXPECT_EQ (welcomeRow.getToggleState(), welcomeSwitch.getToggleState());
    click (welcomeSwitch);
    EXPECT_EQ (welcomeRow.getToggleState(), welcomeSwitch.getToggleState());
    // The stored property agrees with both switches after clicks on either one.
    EXPECT_EQ ((bool) properties.get().getValue ("RunWizardOnOpen").getValue(), welcomeRow.getToggleState());
}

TEST_F (OptionsPanel, TheSwitchShowsOnAsAFilledBoxAndOffAsAnOutline)
{
    // A standalone switch, drawn without any editor around it.
    ToggleButtonVM toggle ("Show tooltips");
    toggle.setBounds (0, 0, 60, 14);
    toggle.setToggleState (true, juce::dontSendNotification);
    // At scale 4 the picture is 240 by 56 pixels, so pixel 20, 20 lies at 5, 5 in component units.
    const auto on = writeSnapshot (toggle, "switch-on", 4.0f);
    toggle.setToggleState (false, juce::dontSendNotification);
    const auto off = writeSnapshot (toggle, "switch-off", 4.0f);

    // A corner of the box: the highlight colour when on, nothing when off.
    EXPECT_EQ (on.getPixelAt (20, 20).getARGB(), 0xff884c4fu);
    EXPECT_EQ (off.getPixelAt (20, 20).getAlpha(), 0);
    // When off, the box is clear at that point, yet an outline is still drawn elsewhere.
    EXPECT_TRUE (hasDrawing (off, off.getBounds()));

    // With its label, the box is twice as wide as high and the name follows.
    toggle.setShowLabel (true);
    toggle.setBounds (0, 0, 200, 14);
    // With the label shown, the box is 28 by 14, twice the 14-pixel height.
    EXPECT_EQ (toggle.getSwitchBox(), juce::Rectangle<float> (0.0f, 0.0f, 28.0f, 14.0f));
    const auto labelled = writeSnapshot (toggle, "switch-labelled", 2.0f);
    // At scale 2 this region covers component x 32 to 132, just to the right of the 28-pixel box,
    // where the name is drawn.
    EXPECT_TRUE (hasDrawing (labelled, { 2 * 32, 0, 2 * 100, 2 * 14 }));
}

TEST_F (OptionsPanel, InfoPanelSnapshot)
{
    ASSERT_NE (info, nullptr);
    auto& store = editor->getPluginEditor().getStore();
    auto* opener = dynamic_cast<XmlButtonVM*> (store.getWrapper ("master_info"));
    ASSERT_NE (opener, nullptr);
    click (*opener->getButton());
    // Waits up to 3 s until the panel is both visible and fully opaque, so the picture is not
    // taken mid-fade.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return info->isVisible() && info->getAlpha() >= 1.0f; }, 3000));
    // Runs the editor's timer work once by hand before the picture is taken.
    editor->getPluginEditor().timerCallback();

    const auto picture = writeSnapshot (*info, "info-panel");
    // The same rectangle as the button group's bounds checked in the first test.
    EXPECT_TRUE (hasDrawing (picture, { 30, 280, 140, 50 }));
    EXPECT_TRUE (hasDrawing (picture, { 10, 350, 180, 28 }));
    (void) writeSnapshot (*editor, "editor-info-panel");
    (void) writeSnapshot (*info, "info-panel-zoom-2", 2.0f);
}
