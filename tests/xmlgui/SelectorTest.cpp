/*
 * Tests the selector widgets built from the XML document below: a popup list, a note menu that
 * drives a knob, a compact lamp column with a step button, and a column of toggle buttons. Each
 * test takes a widget's wrapper from the rig by key. It pushes host values in with refresh, or
 * sends object values with send, then reads back the shown option, the parameter value or the
 * repaints. Several tests expect a value to pick an option only when it lies within a tenth of a
 * percent of that option's value; otherwise the widget keeps what it showed.
 */
#include "common/GuiTestSupport.h"
#include "xmlgui/HostlessWidgetRig.h"
#include "xmlgui/Knob.h"
#include "xmlgui/StatusLamps.h"
#include "xmlgui/XmlLowkeyMenu.h"
#include "xmlgui/XmlMulti.h"
#include "xmlgui/XmlMultiCompact.h"
#include "xmlgui/XmlMultiPopup.h"
#include "xmlgui/XmlSliderVM.h"

#include <gtest/gtest.h>

namespace
{
// Widgets are looked up by their tag, lowercased with spaces dropped ("midi keys" becomes
// "midikeys"), or by their lowercased name when they have no tag ("End", "Note", "Choice"). The
// bind elements tie the End knob's text value to the Note menu and the drive selector's visibility
// to the page object.
const juce::String selectorDocument = R"(<root>
  <object name="page" gui="rec"/>
  <parameter name="High Pass" tag="hpf" gui="multipopup">
    <location x="73" y="20"/><size width="55" height="13"/>
    <values min="0" max="50" default="30"/>
    <option value="0" colour="red">OFF</option>
    <option value="25"> 25Hz</option>
    <option value="30"> 30Hz</option>
    <option value="40"> 40Hz</option>
  </parameter>
  <parameter name="Pitch" tag="midi keys" gui="multipopup">
    <location x="150" y="60"/><size width="55" height="13"/><label position="left"/>
    <values min="0" max="1" default="0"/>
    <option value="0">FIXED</option>
    <option value="1">MIDI</option>
  </parameter>
  <parameter name="End" gui="knob">
    <location x="10" y="60"/><size width="66" height="66"/>
    <values min="40" max="70" default="52"/><skew>0.5</skew><units>Hz</units><acceptnotevalues/>
    <colour>orange</colour>
    <bind name="textvalue" src="note"/>
  </parameter>
  <object name="Note" gui="lowkeymenu">
    <location x="22" y="150"/><size width="40" height="13"/>
    <item name="E1" value="E1"/><item name="F1" value="F1"/><item name="F#1" value="F#1"/>
    <item name="G1" value="G1"/><item name="G#1" value="G#1"/><item name="A1" value="A1"/>
    <item name="A#1" value="A#1"/><item name="B1" value="B1"/><item name="C2" value="C2"/>
    <item name="C#2" value="C#2"/>
  </object>
  <parameter name="DRIVE MODE" tag="drive" gui="multicompact">
    <location x="100" y="100"/><values min="0" max="10" default="0"/>
    <option value="0">DIST</option><option value="4">DIRTY</option><option value="6">WT-C</option>
    <option value="7">HUM</option><option value="10">CLIPPER</option>
    <bind name="visible2" src="page"/>
  </parameter>
  <parameter name="BODY MODE" tag="mode" gui="multicompact">
    <location x="160" y="100"/><values min="0" max="10" default="0"/>
    <option value="0">ORIG</option><option value="1" colour="orange">TOUGH</option>
  </parameter>
  <parameter name="Choice" gui="multi">
    <location x="10" y="190"/>
    <option value="0">ONE</option><option value="1">TWO</option><option value="2">THREE</option>
  </parameter>
</root>)";

class SelectorTest : public testing::Test
{
protected:
    // Fetches a popup wrapper by key, already cast to its type by the rig.
    XmlMultiPopup& popup (const juce::String& key) { return rig.wrapperOf<XmlMultiPopup> (key); }

    // The 222 by 320 content is large enough to hold every location in the document.
    HostlessWidgetRig rig{ selectorDocument, 222, 320 };
};

// Whether the picture holds a strong red: the OFF label.
bool hasRed (const juce::Image& image)
{
    // A read-only view of the snapshot's pixels, so each colour can be read without copying the
    // image.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Returns on the first pixel with strong red and weak green and blue, so one red glyph is
    // enough.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = pixels.getPixelColour (x, y); c.getRed() > 150 && c.getGreen() < 80 && c.getBlue() < 80)
                return true;
    return false;
}
} // namespace

TEST_F (SelectorTest, PopupShowsTheMatchingOptionInItsColour)
{
    auto& hpf = popup ("hpf");
    struct Case
    {
        float value;
        int current; // -1: the option before stays
        juce::uint32 colour;
    };
    // Trace from the first case on: 0 and 25 hit options 0 and 1. 25.02 is 0.08% off 25, so it
    // still picks option 1. 27 matches nothing, and 40 picks option 3. 0.0001 matches nothing
    // because a tenth of a percent of zero is zero. Only OFF carries a colour in the document, so
    // every other option is expected to share one fallback colour.
    const Case cases[] = {
        { 0.0f, 0, 0xffff0000 },   { 25.0f, 1, 0xff808080 }, { 25.02f, 1, 0xff808080 },
        { 27.0f, -1, 0xff808080 }, { 40.0f, 3, 0xff808080 }, { 0.0001f, -1, 0xff808080 },
    };
    // Starts from whatever option the widget shows after the build, so the first no-match case has
    // a known expectation.
    int before = hpf.getCurrent();
    for (const auto& c : cases)
    {
        rig.refresh<XmlMultiPopup> ("hpf", c.value);
        const auto expected = c.current < 0 ? before : c.current;
        EXPECT_EQ (hpf.getCurrent(), expected) << c.value;
        EXPECT_EQ (hpf.getOptionColour (hpf.getCurrent()), juce::Colour (c.colour)) << c.value;
        // Carries the shown option forward, because the next case may be one that leaves it
        // unchanged.
        before = hpf.getCurrent();
    }

    rig.refresh<XmlMultiPopup> ("hpf", 0.0f);
    // The snapshot is taken at scale 2, and only the OFF label is drawn in the red that hasRed
    // looks for.
    EXPECT_TRUE (hasRed (hpf.createComponentSnapshot (hpf.getLocalBounds(), true, 2.0f)));
    rig.refresh<XmlMultiPopup> ("hpf", 25.0f);
    EXPECT_FALSE (hasRed (hpf.createComponentSnapshot (hpf.getLocalBounds(), true, 2.0f)));
}

TEST_F (SelectorTest, PopupRepaintsOnlyWhenTheOptionChanges)
{
    auto& hpf = popup ("hpf");
    // Settles on 30 Hz before the counter goes in, so this first change is not counted.
    rig.refresh<XmlMultiPopup> ("hpf", 30.0f);
    auto& counter = RepaintCounter::install (hpf);
    rig.refresh<XmlMultiPopup> ("hpf", 30.0f);
    rig.refresh<XmlMultiPopup> ("hpf", 30.01f);
    // 30.01 is within 0.034% of 30 and 33 matches no option, so none of these three changes the
    // shown option.
    rig.refresh<XmlMultiPopup> ("hpf", 33.0f);
    EXPECT_EQ (counter.count, 0);
    rig.refresh<XmlMultiPopup> ("hpf", 40.0f);
    EXPECT_GT (counter.count, 0);
    RepaintCounter::stopCounting (hpf);
}

TEST_F (SelectorTest, PopupMenuPicksSendTheOptionsValue)
{
    auto& hpf = popup ("hpf");
    rig.refresh<XmlMultiPopup> ("hpf", 30.0f);

    // Menu items carry the option labels verbatim, leading spaces included, and only the current
    // option is ticked.
    const auto menu = hpf.buildMenu();
    juce::StringArray items;
    juce::String ticked;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        items.add (it.getItem().text);
        if (it.getItem().isTicked)
            ticked = it.getItem().text;
    }
    EXPECT_EQ (items, juce::StringArray ({ "OFF", " 25Hz", " 30Hz", " 40Hz" }));
    EXPECT_EQ (ticked, " 30Hz");

    // Menu results count from 1, so result 2 is option index 1 and sends that option's value, 25.
    hpf.menuItemChosen (2);
    EXPECT_EQ (hpf.getCurrent(), 1);
    EXPECT_EQ (rig.valueOf ("hpf"), 25.0f);

    // Both results are ignored: the current option and the parameter keep their last values.
    hpf.menuItemChosen (0); // dismissed
    hpf.menuItemChosen (9); // no such item
    EXPECT_EQ (hpf.getCurrent(), 1);
    EXPECT_EQ (rig.valueOf ("hpf"), 25.0f);

    // Result 1 is the first option, OFF, whose value is 0.
    hpf.menuItemChosen (1);
    EXPECT_EQ (rig.valueOf ("hpf"), 0.0f);
}

TEST_F (SelectorTest, PopupLabelsSitBelowOrLeft)
{
    auto& hpf = popup ("hpf");
    // The hpf element has no label element, so its name label is expected below the widget.
    EXPECT_FALSE (hpf.isLabelLeft());
    EXPECT_EQ (hpf.getNameLabel().getText(), "High Pass");
    // The label sits 2 px under the 13 px tall widget (20 + 13 + 2 = 35), with the widget's width
    // and height.
    EXPECT_EQ (hpf.getNameLabel().getBounds(), juce::Rectangle<int> (73, 35, 55, 13));
    EXPECT_EQ (hpf.getNameLabel().getJustificationType(), juce::Justification::centred);

    auto& keys = popup ("midikeys");
    EXPECT_TRUE (keys.isLabelLeft());
    // With position="left" the label ends where the widget starts: 150 - 55 = 95, on the same row,
    // right-aligned.
    EXPECT_EQ (keys.getNameLabel().getBounds(), juce::Rectangle<int> (95, 60, 55, 13));
    EXPECT_EQ (keys.getNameLabel().getJustificationType(), juce::Justification::centredRight);

    // Moving the widget moves its label too, keeping the 15 px drop: 40 + 15 = 55.
    hpf.setTopLeftPosition (60, 40);
    EXPECT_EQ (hpf.getNameLabel().getBounds(), juce::Rectangle<int> (60, 55, 55, 13));
}

TEST_F (SelectorTest, NoteMenuSendsTheNameAndTheEndKnobTakesItsFrequency)
{
    auto& note = rig.wrapperOf<XmlLowkeyMenu> ("note");
    // The value list holds one entry more than the menu, so menu results, which count from 1,
    // index it directly. Result 10 is therefore the last item, C#2.
    EXPECT_EQ (note.getItemValues().size(), 11);
    EXPECT_EQ (note.getItemValues()[10], "C#2");
    EXPECT_EQ (note.getMenu().getNumItems(), 10);

    auto& end = rig.wrapperOf<XmlSliderVM> ("end").getKnob();
    struct Case
    {
        int item;
        double frequency;
    };
    // The knob turns the chosen note name into its equal-tempered frequency. For example C#2 gives
    // 69.2957 Hz, E1 41.2034 and F#1 46.2493, all inside the knob's 40 to 70 range.
    for (const auto& c : { Case{ 10, 69.2957 }, Case{ 1, 41.2034 }, Case{ 3, 46.2493 } })
    {
        note.menuItemChosen (c.item);
        EXPECT_NEAR (end.getValue(), c.frequency, 1.0e-3) << c.item;
        EXPECT_NEAR (rig.valueOf ("end"), c.frequency, 1.0e-3) << c.item;
    }

    // A dismissed menu sends nothing, so the knob keeps the last frequency.
    note.menuItemChosen (0);
    EXPECT_NEAR (end.getValue(), 46.2493, 1.0e-3);
    EXPECT_EQ (note.getName(), "Note"); // the menu always shows its name
}

TEST_F (SelectorTest, CompactSelectorStepsThroughItsOptionsAndWraps)
{
    auto& mode = rig.wrapperOf<XmlMultiCompact> ("mode");
    // The lamp column for two options is 25 px tall, and the 40 by 30 button sits directly under
    // it at 100 + 25.
    EXPECT_EQ (mode.getLamps().getBounds(), juce::Rectangle<int> (160, 100, 50, 25));
    EXPECT_EQ (mode.getButton().getBounds(), juce::Rectangle<int> (160, 125, 40, 30));
    // The button shows the parameter name split into one line per word.
    EXPECT_EQ (mode.getButton().getLines(), juce::StringArray ({ "BODY", "MODE" }));
    EXPECT_EQ (mode.getLamps().getLamps()[1].colour, juce::Colours::orange);
    // The TOUGH lamp takes its document colour, and the uncoloured ORIG lamp is expected to fall
    // back to yellow.
    EXPECT_EQ (mode.getLamps().getLamps()[0].colour, juce::Colours::yellow);

    SyntheticMouse mouse;
    const auto centre = SyntheticMouse::centreOf (mode.getButton());
    // Each click steps to the next option and wraps after the last one: 0 to 1, back to 0, then 1
    // again. Since the option values are 0 and 1, the lit lamp index equals the value.
    for (const float expected : { 1.0f, 0.0f, 1.0f })
    {
        mouse.click (mode.getButton(), centre);
        EXPECT_EQ (rig.valueOf ("mode"), expected);
        EXPECT_EQ (mode.getLamps().getLit(), (int) expected);
    }
}

TEST_F (SelectorTest, CompactSelectorLightsTheOptionWithinATenthOfAPercent)
{
    auto& drive = rig.wrapperOf<XmlMultiCompact> ("drive");
    // Five options make the column 55 px tall instead of 25, so the button moves down to y = 155.
    EXPECT_EQ (drive.getLamps().getBounds(), juce::Rectangle<int> (100, 100, 50, 55));
    EXPECT_EQ (drive.getButton().getPosition(), juce::Point<int> (100, 155));

    // Settles on 4 before counting, so the first case shows that an unchanged option draws
    // nothing.
    rig.refresh<XmlMultiCompact> ("drive", 4.0f);
    auto& counter = RepaintCounter::install (drive.getLamps());
    struct Case
    {
        float value;
        int lit;
        bool repaints;
    };
    // 6.003 is 0.05% off 6, so it lights WT-C; 6.01 is 0.17% off, so it matches nothing and the
    // lamp stays lit without a repaint. 0.001 likewise misses 0 and leaves DIST lit. Only a change
    // of lit lamp repaints.
    const Case cases[] = {
        { 4.0f, 1, false }, { 6.003f, 2, true }, { 6.003f, 2, false }, { 6.01f, 2, false },
        { 10.0f, 4, true }, { 0.0f, 0, true },   { 0.001f, 0, false },
    };
    for (const auto& c : cases)
    {
        // Reset for each case, so each expectation covers only its own refresh.
        counter.count = 0;
        rig.refresh<XmlMultiCompact> ("drive", c.value);
        EXPECT_EQ (drive.getLamps().getLit(), c.lit) << c.value;
        EXPECT_EQ (counter.count > 0, c.repaints) << c.value;
    }
    RepaintCounter::stopCounting (drive.getLamps());
}

TEST_F (SelectorTest, CompactSelectorShowsOnlyOnPageTwo)
{
    auto& drive = rig.wrapperOf<XmlMultiCompact> ("drive");
    // The visible2 binding shows the button and lamps only when the page value is 2. Values above
    // 2 hide them just like values below.
    for (const float page : { 2.0f, 1.0f, 0.0f, 2.0f, 3.0f })
    {
        rig.send ("page", page);
        EXPECT_EQ (drive.getButton().isVisible(), page == 2.0f) << page;
        EXPECT_EQ (drive.getLamps().isVisible(), page == 2.0f) << page;
    }
}

TEST_F (SelectorTest, ButtonColumnLightsTheChosenOption)
{
    auto& choice = rig.wrapperOf<XmlMulti> ("choice");
    ASSERT_EQ (choice.getNumButtons(), 3);
    // Builds one character per button, "1" for toggled on, so the whole column can be compared as
    // one string.
    const auto states = [&]
    {
        juce::String lit;
        for (int i = 0; i < choice.getNumButtons(); ++i)
            lit << (choice.getButton (i).getToggleState() ? "1" : "0");
        return lit;
    };
    for (int i = 0; i < 3; ++i)
    {
        // Buttons stack down from the element's location, 41 px apart.
        EXPECT_EQ (choice.getButton (i).getPosition(), juce::Point<int> (10, 190 + i * 41));
        EXPECT_TRUE (choice.getButton (i).hasLamp());
    }

    SyntheticMouse mouse;
    mouse.click (choice.getButton (1), SyntheticMouse::centreOf (choice.getButton (1)));
    EXPECT_EQ (states(), "010");
    EXPECT_EQ (rig.valueOf ("choice"), 1.0f);
    // Clicking the chosen button again does not toggle it off.
    mouse.click (choice.getButton (1), SyntheticMouse::centreOf (choice.getButton (1)));
    EXPECT_EQ (states(), "010"); // a second click keeps it chosen

    rig.refresh<XmlMulti> ("choice", 2.0f);
    EXPECT_EQ (states(), "001");
    // 1.0005 is within a tenth of a percent of 1, so option TWO lights.
    rig.refresh<XmlMulti> ("choice", 1.0005f);
    EXPECT_EQ (states(), "010");
    // Unlike the popup, which keeps its last option, a value matching no option turns every button
    // off here.
    rig.refresh<XmlMulti> ("choice", 1.5f);
    EXPECT_EQ (states(), "000");
}

TEST_F (SelectorTest, Pictures)
{
    // Page 2 makes the drive selector visible, so it appears in the pictures.
    rig.send ("page", 2.0f);
    rig.refresh<XmlMultiCompact> ("drive", 6.0f);
    rig.refresh<XmlMultiCompact> ("mode", 1.0f);
    rig.refresh<XmlMulti> ("choice", 1.0f);
    rig.refresh<XmlMultiPopup> ("hpf", 0.0f);
    rig.refresh<XmlMultiPopup> ("midikeys", 1.0f);
    rig.refresh<XmlSliderVM> ("end", 46.2493f);
    // Writes one picture per zoom; the returned image is not needed.
    for (const float zoom : { 1.0f, 2.0f })
        (void) writeSnapshot (rig.content, "selectors-zoom" + juce::String ((int) zoom), zoom);
}
