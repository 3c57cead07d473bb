/*
 * Opens the whole plug-in editor over a real processor and checks the shipped layout: the body
 * panel and its enable switch, the floating EDIT, WAVEFORM and info windows, the two sample layer
 * tabs and their lamps, button bounds, and the preset buttons' drop-down menus. The fixture clicks
 * through SyntheticMouse at a component's centre and reads parameters from the processor's store.
 * It calls the editor's timer by hand, so a value set from outside reaches a control only after
 * timerCallback runs. SlotRecorder listens on the processor and records what the host is told
 * about one parameter slot.
 */
#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/WindowSizes.h"
#include "params/EditorParameterStore.h"
#include "params/ParameterNumbers.h"
#include "xmlgui/AttackEnableButton.h"
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/XmlDialogBox.h"
#include "xmlgui/XmlPanel.h"
#include "xmlgui/XmlPanelEnableButton.h"
#include "xmlgui/XmlPanelSample.h"

#include <gtest/gtest.h>

namespace
{
// What the host hears of one automation slot.
class SlotRecorder final : public juce::AudioProcessorListener
{
public:
    explicit SlotRecorder (int slotToWatch)
        : slot (slotToWatch)
    {
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Values are written with one decimal, so a switch reads as "value 0.0" or "value 1.0".
        if (index == slot)
            events.push_back ("value " + juce::String (value, 1));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == slot)
            events.push_back ("begin");
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index == slot)
            events.push_back ("end");
    }

    int slot;
    std::vector<juce::String> events;
};

// The whole editor at zoom 1, as the host opens it.
class EditorPanels : public testing::Test
{
protected:
    EditorPanels()
    {
        // Deleting the saved window sizes before the editor is created keeps a size left by
        // another run from changing the layout being measured.
        WindowSizes::getFile().deleteFile();
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        EXPECT_NE (editor, nullptr);
        // One poll before any test runs, so the controls show the processor's current values.
        editor->getPluginEditor().timerCallback();
    }

    EditorParameterStore& store() { return editor->getPluginEditor().getStore(); }

    template <typename Wrapper>
    Wrapper& get (const juce::String& key)
    {
        // Looks up the element by its document key and checks its wrapper type; a missing or
        // mistyped key is reported as a test failure.
        auto* wrapper = dynamic_cast<Wrapper*> (store().getWrapper (key));
        if (wrapper == nullptr)
            ADD_FAILURE() << "no " << key;
        return *wrapper;
    }

    juce::Button& button (const juce::String& key) { return *get<XmlButtonVM> (key).getButton(); }
    float value (int parameter) { return processor.getParameterStore().getValue (parameter); }

    void click (juce::Component& target) { mouse.click (target, SyntheticMouse::centreOf (target)); }

    static bool fullyShown (XmlPanel& panel)
    {
        // Waits up to 3000 ms for the panel to be visible and fully opaque, so any fade-in has
        // finished before pictures are taken.
        return runMessageLoopUntil ([&] { return panel.isVisible() && panel.getAlpha() >= 1.0f; }, 3000);
    }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    SyntheticMouse mouse;
};
} // namespace

TEST_F (EditorPanels, TheBodyPanelFitsItsControlsWithItsSwitchInPlaceOfTheTab)
{
    // SPLIT OUTPUT reaches x 201 and the name labels under the pitch knobs y 276 (the knobs end
    // at 256, their labels overlap them by 2 and are 22 high), below the Note menu's 272.
    auto& body = get<XmlPanel> ("body");
    // A height of 280 leaves 4 px below the labels' bottom edge at 276.
    EXPECT_EQ (body.getBounds(), juce::Rectangle<int> (10, 257, 201, 280));
    // The body panel draws in its body mode with no label and no tab; its switch takes the tab's
    // place at the top left.
    EXPECT_EQ (body.getRenderMode(), XmlPanel::RenderMode::body);
    EXPECT_FALSE (body.showsLabel());
    EXPECT_EQ (body.getTabWidth(), 0);
    writeSnapshot (body, "panel-body-zoom-2", 2.0f);

    auto& enable = get<XmlPanelEnableButton> ("body_body").getButton();
    EXPECT_EQ (enable.getParentComponent(), &body);
    EXPECT_EQ (enable.getBounds(), juce::Rectangle<int> (0, 0, PanelEnableButton::widthFor ("BODY"), 15));
    EXPECT_EQ (enable.getButtonText(), "BODY");
    EXPECT_EQ (enable.getTooltip(), "Enable or disable the kick drum body synthesiser");

    // The switch is the body's enable parameter, both ways.
    EXPECT_EQ (enable.getToggleState(), value (Param::bodyBody) > 0.5f);
    click (enable);
    // The parameter is compared with whatever state the click left, so the check holds whichever
    // value the parameter started at.
    EXPECT_FLOAT_EQ (value (Param::bodyBody), enable.getToggleState() ? 1.0f : 0.0f);
    processor.getParameterStore().setValue (Param::bodyBody, 1.0f);
    // Setting the store directly does not update the button; the poll carries the change across.
    editor->getPluginEditor().timerCallback();
    EXPECT_TRUE (enable.getToggleState());
    EXPECT_TRUE (enable.isLampLit());
}

TEST_F (EditorPanels, TheFloatingWindowsOpenOverTheEditorAndCloseFromTheirX)
{
    struct Row
    {
        const char* opener;
        const char* panel;
        juce::Rectangle<int> where; // the size is the panel's contents'
        const char* snapshot;
    };
    const Row rows[]{
        { "master_edit", "tweaks", { 10, 257, 0, 0 }, "editor-edit-open" },
        { "master_wave", "waveform", { 10, 257, 0, 0 }, "editor-waveform-open" },
        { "master_info", "options", { 10, 10, 200, 720 }, "editor-info-open" },
    };

    auto& content = editor->getResizer();
    auto& body = get<XmlPanel> ("body");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.panel);
        auto& panel = get<XmlPanel> (row.panel);
        auto& opener = button (row.opener);
        ASSERT_TRUE (panel.isFloating());
        EXPECT_FALSE (panel.isVisible());
        EXPECT_EQ (panel.getPosition(), row.where.getPosition());
        // The EDIT and WAVEFORM rows give an empty size, so only their position is checked; the
        // info window is also checked at its fixed 200 by 720.
        if (! row.where.isEmpty())
        {
            EXPECT_EQ (panel.getBounds(), row.where);
        }

        click (opener);
        ASSERT_TRUE (fullyShown (panel));
        // Over the body panel, in front of every element of the document.
        EXPECT_TRUE (panel.getBounds().intersects (body.getBounds()));
        // A higher child index is painted later, so the panel sits in front of the body.
        EXPECT_GT (content.getIndexOfChildComponent (&panel), content.getIndexOfChildComponent (&body));
        for (const auto* key : { "master", "attack", "attackoverlay", "thumbnail" })
            EXPECT_GT (content.getIndexOfChildComponent (&panel),
                       content.getIndexOfChildComponent (store().getWrapper (key)->getComponent()))
                << key;
        writeSnapshot (*editor, row.snapshot);
        writeSnapshot (panel, juce::String (row.snapshot) + "-panel-zoom-2", 2.0f);

        click (panel.getCloseButton());
        EXPECT_FALSE (panel.isVisible());
        // Closing from the X also releases the opener's toggle.
        EXPECT_FALSE (opener.getToggleState());
    }

    // The EDIT and WAVEFORM windows share the body's place and cover it.
    for (const auto* key : { "tweaks", "waveform" })
    {
        const auto& panel = get<XmlPanel> (key);
        EXPECT_EQ (panel.getPosition(), body.getPosition()) << key;
        EXPECT_GT (panel.getWidth(), 140) << key;
    }
    writeSnapshot (*editor, "editor-body");
}

TEST_F (EditorPanels, ALayerTabSelectsItsLayerAndItsLampSwitchesIt)
{
    auto& one = get<AttackEnableButton> ("attackoverlay_enable1");
    auto& two = get<AttackEnableButton> ("attackoverlay_enable2");
    auto& first = get<XmlPanelSample> ("attack");
    auto& second = get<XmlPanelSample> ("attack2");

    // The first layer is being edited when the editor opens.
    EXPECT_TRUE (first.isVisible());
    EXPECT_FALSE (second.isVisible());
    EXPECT_EQ (one.getBackgroundColour(), juce::Colour (0xff808080));
    EXPECT_EQ (two.getBackgroundColour(), juce::Colour (0xff555555));
    EXPECT_EQ (one.getSelectButton().getButtonText(), "SAMPLE 1");
    EXPECT_EQ (two.getSelectButton().getButtonText(), "SAMPLE 2");
    EXPECT_EQ (one.getLampButton().getBounds(), juce::Rectangle<int> (0, 0, 15, 15));
    // The select button starts at x 13, so it overlaps the 15 px wide lamp by 2 px.
    EXPECT_EQ (one.getSelectButton().getBounds(), juce::Rectangle<int> (13, 0, 47, 15));

    click (two.getSelectButton());
    EXPECT_FALSE (first.isVisible());
    EXPECT_TRUE (second.isVisible());
    EXPECT_EQ (one.getBackgroundColour(), juce::Colour (0xff555555));
    EXPECT_EQ (two.getBackgroundColour(), juce::Colour (0xff808080));
    writeSnapshot (*editor, "editor-second-layer");

    click (one.getSelectButton());
    EXPECT_TRUE (first.isVisible());
    EXPECT_FALSE (second.isVisible());
    EXPECT_TRUE (one.isSelected());
    EXPECT_FALSE (two.isSelected());

    // The lamps are the layers' enable parameters, which the host automates.
    struct Row
    {
        AttackEnableButton* tab;
        int parameter;
        int slot;
    };
    // Each row pairs a lamp's Param number with the slot index the host sees, which is the index
    // used with processor.getParameters() below.
    for (const auto& row : { Row{ &one, Param::attackEnable1, 0 }, Row{ &two, Param::attackEnable2, 29 } })
    {
        SCOPED_TRACE (row.slot);
        auto& lamp = row.tab->getLampButton();
        const auto before = value (row.parameter) > 0.5f;
        EXPECT_EQ (lamp.getToggleState(), before);

        SlotRecorder host (row.slot);
        // The recorder is attached only around the click, so its events hold just the click's
        // gesture: begin, one value, end.
        processor.addListener (&host);
        click (lamp);
        processor.removeListener (&host);

        EXPECT_FLOAT_EQ (value (row.parameter), before ? 0.0f : 1.0f);
        EXPECT_EQ (lamp.getToggleState(), ! before);
        EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", before ? "value 0.0" : "value 1.0", "end" }));

        // A lamp click never changes which layer is being edited.
        EXPECT_TRUE (first.isVisible());

        // The host moves it back; the next poll shows it.
        processor.getParameters()[row.slot]->setValueNotifyingHost (before ? 1.0f : 0.0f);
        // The change comes in through the host's slot, and the lamp shows it only once the editor
        // polls.
        editor->getPluginEditor().timerCallback();
        EXPECT_EQ (lamp.getToggleState(), before);
    }
}

TEST_F (EditorPanels, ButtonsOfTheShippedLayoutSitWhereTheyShould)
{
    struct Row
    {
        const char* key;
        juce::Rectangle<int> bounds;
    };
    const Row rows[]{
        { "attack_solo", { 158, 0, 43, 13 } },      { "attack_filebutton", { 150, 104, 40, 30 } },
        { "master_oneshot", { 88, 52, 40, 40 } },   { "master_prev", { 88, 8, 40, 20 } },
        { "master_info", { 88, 30, 40, 20 } },      { "master_file", { 130, 30, 40, 20 } },
        { "master_edit", { 130, 52, 40, 40 } },     { "master_wave", { 130, 93, 40, 40 } },
        { "body_splitattack", { 128, 0, 73, 13 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (button (row.key).getBounds(), row.bounds) << row.key;
}

TEST_F (EditorPanels, ThePresetButtonsDropTheirMenusDown)
{
    // The error dialog is checked after each press to show that opening a preset menu raises no
    // error.
    auto* dialog = get<XmlDialogBox> ("errordialog").getDialog();
    ASSERT_NE (dialog, nullptr);

    for (const auto* key : { "master_file", "attack_filebutton", "attack2_filebutton" })
    {
        SCOPED_TRACE (key);
        auto& bank = button (key);
        // Separate down and up events at the button's centre give the full press and release a
        // user makes.
        mouse.down (bank, SyntheticMouse::centreOf (bank));
        mouse.up (bank, SyntheticMouse::centreOf (bank));

        // dismissAllActiveMenus returns true only if a menu was open. Closing it here means the
        // next button starts with no menu showing.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu was open";
        EXPECT_FALSE (dialog->isShown());
        // The button does not stay toggled on once its menu has dropped down.
        EXPECT_FALSE (bank.getToggleState());
    }
}
