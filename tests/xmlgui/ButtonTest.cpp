/*
 * Builds buttons from an XML layout document in a test rig and checks what each kind of button
 * becomes and does. The rig turns each element into an XmlButtonVM wrapper around a juce::Button:
 * a lamp switch (ButtonVM), a picture face (PictureTextButton) or a glyph (IconButton). The tests
 * read sizes and settings, click with a synthetic mouse, and watch the values that a recording
 * object named "spy" receives through its bindings. Other tests drive messages from a "manager"
 * object, write processor parameter 0, step the warning lamp's timer by hand and draw every kind
 * at zoom 2.
 */
#include "common/GuiTestSupport.h"
#include "common/LogCapture.h"
#include "xmlgui/ButtonVM.h"
#include "xmlgui/IconButton.h"
#include "xmlgui/PictureTextButton.h"
#include "xmlgui/WidgetFont.h"
#include "xmlgui/WidgetTestRig.h"
#include "xmlgui/XmlButtonVM.h"

#include <cmath>

namespace
{
// The first parameter of any document is processor parameter 0 (the first layer's SOLO, a
// hidden switch); the second is parameter 1 (the first layer's high-pass, automatable).
const char* const buttons = R"(
<root>
  <object name="errordialog" gui="rec"/>
  <parameter name="SOLO" gui="button">
    <location x="158" y="0"/>
    <size width="19"/>
    <warning/>
  </parameter>
  <object name="SPLIT OUTPUT" gui="button" lefttop="1"/>
  <object name="LINK" gui="button" righttop="1">
    <size width="19" height="30"/>
    <colour>lightgreen</colour>
  </object>
  <object name="ONE SHOT" gui="button" picture="1"/>
  <object name="BANK" gui="button" picture="2">
    <location x="150" y="104"/>
    <size width="68"/>
    <action><presetdropdown channel="1" folder="attack" presetgroup="attack"/></action>
    <bind name="offmessage" src="manager"/>
  </object>
  <object name="INFO" gui="button" picture="5">
    <notoggle/>
    <tooltip>Opens the page/with the settings</tooltip>
  </object>
  <object name="FILE" gui="button" picture="5">
    <size width="35" height="35"/>
    <action><presetdropdown folder="main" presetgroup="all"/></action>
  </object>
  <object name="ODD" gui="button" picture="7">
    <size width="30" height="12"/>
  </object>
  <object name="GLYPH" gui="button" icon="36">
    <size width="20" height="14"/>
    <iconoffset>2.5</iconoffset>
  </object>
  <object name="manager" gui="rec"/>
  <object name="spy" gui="rec">
    <bind name="a" src="solo"/>
    <bind name="b" src="splitoutput"/>
    <bind name="c" src="oneshot"/>
    <bind name="d" src="bank"/>
    <bind name="e" src="info"/>
    <bind name="f" src="file"/>
    <bind name="g" src="glyph"/>
  </object>
</root>)";

// Keys are the element names lower-cased with spaces removed ("SPLIT OUTPUT" becomes
// "splitoutput"); inside a container the container's name and an underscore come first.
juce::Button& buttonOf (WidgetTestRig& rig, const juce::String& key) { return *rig.get<XmlButtonVM> (key).getButton(); }

// Keeps only plain float messages from one key: any message that carries text or an XML tag is
// skipped, so drop-down and picture messages do not count as values.
std::vector<float> floatsReceived (const RecordingWrapper& recorder, int fromKeyIndex)
{
    std::vector<float> values;
    for (const auto& message : recorder.received)
        if (message.keyIndex == fromKeyIndex && message.text.isEmpty() && message.xmlTag.isEmpty())
            values.push_back (message.value);
    return values;
}
} // namespace

TEST (Buttons, TakeTheSizeTheirKindGivesThem)
{
    // Every button row is checked against this single rig built from the shared document.
    WidgetTestRig rig (buttons);
    // A lamp switch without a width is as wide as its caption in the default font, plus the
    // lamp and margins.
    const auto captionWidth = (int) std::ceil (widgetFont (14.0f).getStringWidthFloat ("SPLIT OUTPUT"));

    struct Row
    {
        const char* key;
        juce::Rectangle<int> bounds;
        const char* kind;
    };
    // Lamp switches are always 13 high and 24 wider than a given width; picture buttons take their
    // face's size (40 × 40, 40 × 30 or 40 × 20) whatever width and height the document gives, and
    // only picture 7, which has no face, keeps the document's 30 × 12.
    const Row rows[]{
        { "solo", { 158, 0, 43, 13 }, "lamp" }, // width 19 -> 19 + 24, height always 13
        { "splitoutput", { 0, 0, captionWidth + 18, 13 }, "lamp" },
        { "link", { 0, 0, 43, 13 }, "lamp" },        // a document height does not count
        { "oneshot", { 0, 0, 40, 40 }, "picture" },  // square face
        { "bank", { 150, 104, 40, 30 }, "picture" }, // tall face wins over width 68
        { "info", { 0, 0, 40, 20 }, "picture" },     // short face
        { "file", { 0, 0, 40, 20 }, "picture" },     // short face wins over 35 x 35
        { "odd", { 0, 0, 30, 12 }, "picture" },      // no face: the document's size
        { "glyph", { 0, 0, 20, 14 }, "icon" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        auto& button = buttonOf (rig, row.key);
        // A given location is kept (solo at 158, 0 and bank at 150, 104); all others sit at the
        // content's origin.
        EXPECT_EQ (button.getBounds(), row.bounds);
        EXPECT_EQ (button.getParentComponent(), &rig.content);
        EXPECT_TRUE (button.isVisible());
        // The wrapper must report the same juce::Button as its component, not a copy or another
        // child.
        EXPECT_EQ (rig.get (row.key).getComponent(), &button);
        // The first cast that succeeds decides the kind; "?" marks a button of none of the three
        // classes.
        const juce::String kind = dynamic_cast<ButtonVM*> (&button) != nullptr            ? "lamp"
                                  : dynamic_cast<PictureTextButton*> (&button) != nullptr ? "picture"
                                  : dynamic_cast<IconButton*> (&button) != nullptr        ? "icon"
                                                                                          : "?";
        EXPECT_EQ (kind, row.kind);
    }

    // A face keeps its size whatever resizes it later.
    buttonOf (rig, "oneshot").setSize (80, 13);
    EXPECT_EQ (buttonOf (rig, "oneshot").getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
}

TEST (Buttons, ReadTheirSettingsFromTheDocument)
{
    WidgetTestRig rig (buttons);
    auto& solo = dynamic_cast<ButtonVM&> (buttonOf (rig, "solo"));
    auto& split = dynamic_cast<ButtonVM&> (buttonOf (rig, "splitoutput"));
    auto& link = dynamic_cast<ButtonVM&> (buttonOf (rig, "link"));
    // Buttons without a corner attribute get the standard corners; lefttop and righttop each
    // select one corner.
    EXPECT_EQ (solo.getCorners(), ButtonVM::Corners::standard);
    EXPECT_EQ (split.getCorners(), ButtonVM::Corners::leftTop);
    EXPECT_EQ (link.getCorners(), ButtonVM::Corners::rightTop);
    // A lamp with no colour element is opaque yellow; a colour element given by name replaces it.
    EXPECT_EQ (solo.getLampColour(), juce::Colour (0xffffff00));
    EXPECT_EQ (link.getLampColour(), juce::Colours::lightgreen);
    EXPECT_TRUE (solo.isWarning());
    EXPECT_FALSE (split.isWarning());

    EXPECT_EQ (buttonOf (rig, "splitoutput").getButtonText(), "SPLIT OUTPUT");
    EXPECT_EQ (buttonOf (rig, "splitoutput").getName(), "SPLIT OUTPUT");
    // A picture face splits its caption into one line per word.
    EXPECT_EQ (dynamic_cast<PictureTextButton&> (buttonOf (rig, "oneshot")).getLines(),
               juce::StringArray ({ "ONE", "SHOT" }));
    EXPECT_EQ (dynamic_cast<PictureTextButton&> (buttonOf (rig, "info")).getLines(), juce::StringArray ({ "INFO" }));
    EXPECT_TRUE (dynamic_cast<PictureTextButton&> (buttonOf (rig, "oneshot")).hasLamp());
    // Picture 1 carries a lamp and picture 2 does not; the lamp comes from the picture kind, since
    // neither element asks for one.
    EXPECT_FALSE (dynamic_cast<PictureTextButton&> (buttonOf (rig, "bank")).hasLamp());
    // A button's tooltip is shown as written: its "/" stays.
    EXPECT_EQ (buttonOf (rig, "info").getTooltip(), "Opens the page/with the settings");
    auto& glyph = dynamic_cast<IconButton&> (buttonOf (rig, "glyph"));
    EXPECT_EQ (glyph.getGlyph(), 36);
    // The iconoffset element is read as a float, so 2.5 keeps its fraction.
    EXPECT_FLOAT_EQ (glyph.getGlyphOffset(), 2.5f);

    const auto& bank = rig.get<XmlButtonVM> ("bank");
    ASSERT_TRUE (bank.getDropDownSettings().has_value());
    EXPECT_EQ (bank.getDropDownSettings()->folder, "attack");
    EXPECT_EQ (bank.getDropDownSettings()->presetGroup, "attack");
    // channel="1" selects only the first channel; the file button, with no channel attribute,
    // selects neither.
    EXPECT_TRUE (bank.getDropDownSettings()->firstChannel);
    EXPECT_FALSE (bank.getDropDownSettings()->secondChannel);
    // The drop-down button acts on mouse-down so that its menu opens on the press.
    EXPECT_TRUE (buttonOf (rig, "bank").getTriggeredOnMouseDown());
    EXPECT_FALSE (rig.get<XmlButtonVM> ("file").getDropDownSettings()->firstChannel);
    // Solo has no action element, so it is a plain button with no drop-down settings.
    EXPECT_TRUE (rig.get<XmlButtonVM> ("solo").isPlainButton());
}

TEST (Buttons, EachClickSendsWhatItsKindMeans)
{
    struct Row
    {
        const char* key;
        std::vector<float> sent; // on three clicks
        bool onAfterwards;
    };
    // Each row lists the float values sent for three clicks, in order, and the toggle state after
    // them.
    const Row rows[]{
        { "solo", { 1.0f, 0.0f, 1.0f }, true }, // a switch alternates
        { "splitoutput", { 1.0f, 0.0f, 1.0f }, true },
        { "oneshot", { 1.0f, 0.0f, 1.0f }, true },
        { "glyph", { 1.0f, 0.0f, 1.0f }, true },
        { "info", { 1.0f, 1.0f, 1.0f }, false }, // a trigger never shows as on
        { "bank", {}, false },                   // a drop-down sends no value
        { "file", {}, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        // Each row builds a fresh rig, so toggle states and recorded messages from one button
        // never carry into the next.
        WidgetTestRig rig (buttons);
        auto& button = buttonOf (rig, row.key);
        SyntheticMouse mouse;
        for (int click = 0; click < 3; ++click)
            mouse.click (button, SyntheticMouse::centreOf (button));

        // The spy binds a to g to these buttons' keys, so it records each value the clicked button
        // sends under its own key index.
        EXPECT_EQ (floatsReceived (rig.recorder ("spy"), rig.store.getKeyIndex (row.key)), row.sent);
        EXPECT_EQ (button.getToggleState(), row.onAfterwards);
    }
}

TEST (Buttons, ASwitchThatIsAParameterWritesTheProcessor)
{
    WidgetTestRig rig (buttons);
    // Solo must be processor parameter 0, or the parameter reads below would test another
    // parameter.
    ASSERT_EQ (rig.store.getParameterNumber (rig.store.getKeyIndex ("solo")), 0);
    const auto before = rig.parameter (0);
    auto& solo = buttonOf (rig, "solo");
    // The toggle is first set to match the processor without notifying, so each click flips the
    // parameter: from 0, the first click writes 1 and the second writes 0.
    solo.setToggleState (before > 0.5f, juce::dontSendNotification);

    SyntheticMouse mouse;
    mouse.click (solo, SyntheticMouse::centreOf (solo));
    EXPECT_FLOAT_EQ (rig.parameter (0), before > 0.5f ? 0.0f : 1.0f);
    mouse.click (solo, SyntheticMouse::centreOf (solo));
    EXPECT_FLOAT_EQ (rig.parameter (0), before > 0.5f ? 1.0f : 0.0f);
}

TEST (Buttons, FollowFloatsAndClosedWithoutAnsweringThem)
{
    WidgetTestRig rig (buttons);
    auto& bank = buttonOf (rig, "bank");
    auto& solo = buttonOf (rig, "solo");
    const auto manager = rig.store.getKeyIndex ("manager");
    auto& spy = rig.recorder ("spy");

    // A manager bound to the button opens and closes: the button follows, silently.
    rig.store.sendMessageFromEditor (PMsgFloat (PMsg::change, manager, 1.0f));
    EXPECT_TRUE (bank.getToggleState());
    // Any string other than "Closed" leaves the button on; "Closed" turns it off.
    rig.store.sendString (manager, "refresh");
    EXPECT_TRUE (bank.getToggleState());
    rig.store.sendString (manager, "Closed");
    EXPECT_FALSE (bank.getToggleState());

    // The poll's refreshes on the button's own key; a picture message is no value.
    const auto soloKey = rig.store.getKeyIndex ("solo");
    auto& soloWrapper = rig.get ("solo");
    // A float refresh on the button's own key sets its toggle; an XML refresh carries no value and
    // must leave the toggle unchanged.
    soloWrapper.handleMessage (PMsgFloat (PMsg::refresh, soloKey, 1.0f));
    EXPECT_TRUE (solo.getToggleState());
    const juce::XmlElement entry ("attack_file");
    soloWrapper.handleMessage (PMsgXmlElement (PMsg::refresh, soloKey, &entry));
    EXPECT_TRUE (solo.getToggleState());
    soloWrapper.handleMessage (PMsgFloat (PMsg::refresh, soloKey, 0.0f));
    EXPECT_FALSE (solo.getToggleState());

    // None of these changes may send anything: the spy must still be empty, so following the
    // manager and refreshes never echoes a value back.
    EXPECT_TRUE (spy.received.empty());
}

TEST (Buttons, AWarningLampFlashesOnlyWhileOn)
{
    WidgetTestRig rig (buttons);
    auto& solo = dynamic_cast<ButtonVM&> (buttonOf (rig, "solo"));
    const juce::Colour dark (0xff202020);

    std::vector<juce::Colour> off, on;
    // The timer is stepped by hand four times while the lamp is off; an unlit warning lamp stays
    // at the dark 0xff202020 on every step.
    for (int step = 0; step < 4; ++step)
    {
        off.push_back (solo.getLampFill());
        solo.timerCallback();
    }
    solo.setToggleState (true, juce::dontSendNotification);
    for (int step = 0; step < 4; ++step)
    {
        on.push_back (solo.getLampFill());
        solo.timerCallback();
    }
    EXPECT_EQ (off, (std::vector<juce::Colour> (4, dark)));
    // Each half second the lit lamp swaps between black and its colour.
    ASSERT_EQ (on.size(), 4u);
    // Lit, consecutive steps differ and every second step is the same, so the lamp alternates with
    // a period of two steps.
    EXPECT_NE (on[0], on[1]);
    EXPECT_EQ (on[0], on[2]);
    EXPECT_EQ (on[1], on[3]);
    // The two alternating fills are black and the default yellow, in either order, since the phase
    // at the moment of switching on is not fixed.
    EXPECT_TRUE ((on[0] == juce::Colours::black && on[1] == juce::Colour (0xffffff00))
                 || (on[1] == juce::Colours::black && on[0] == juce::Colour (0xffffff00)));

    // The real timer drives it at 500 ms.
    const auto first = solo.getLampFill();
    // Waits up to 2000 ms for the real timer to change the fill once; the 500 ms period leaves
    // room for that.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return solo.getLampFill() != first; }, 2000));

    // A switch without `warning` stays lit.
    auto& split = dynamic_cast<ButtonVM&> (buttonOf (rig, "splitoutput"));
    split.setToggleState (true, juce::dontSendNotification);
    // Without warning, a timer step leaves the lit lamp at its colour instead of black.
    split.timerCallback();
    EXPECT_EQ (split.getLampFill(), juce::Colour (0xffffff00));
}

TEST (Buttons, APresetButtonDropsItsMenuDownOnThePress)
{
    for (const auto* key : { "bank", "file" })
    {
        SCOPED_TRACE (key);
        // A fresh rig per button, so a menu or toggle state from the first press cannot affect the
        // second.
        WidgetTestRig rig (buttons);
        auto& button = buttonOf (rig, key);
        // The menu opens on the press, before the mouse is released.
        SyntheticMouse mouse;
        mouse.down (button, SyntheticMouse::centreOf (button));
        // Returns true only if a menu was open, which proves the press alone opened it before the
        // mouse was released.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu was open";
        mouse.up (button, SyntheticMouse::centreOf (button));

        // Nothing may be sent to the error dialog, and the button stays off after the menu has
        // closed.
        EXPECT_TRUE (rig.recorder ("errordialog").received.empty());
        EXPECT_FALSE (button.getToggleState());
    }
}

TEST (Buttons, ADropDownWithoutFolderOrGroupIsLogged)
{
    LogCapture log;
    // A lacks presetgroup, B lacks folder, and C has both, so exactly two errors must be logged.
    WidgetTestRig rig (R"(
<root>
  <object name="A" gui="button" picture="5"><action><presetdropdown folder="main"/></action></object>
  <object name="B" gui="button" picture="5"><action><presetdropdown presetgroup="all"/></action></object>
  <object name="C" gui="button" picture="5"><action><presetdropdown folder="main" presetgroup="all"/></action></object>
</root>)");

    // Counts only ERROR entries from configureButtonAction with this exact opening text, so other
    // log lines do not change the count.
    int missing = 0;
    for (const auto& entry : log.entries())
        if (entry.function == "configureButtonAction" && entry.level == "ERROR"
            && entry.text.startsWith ("folder or presetgroup missing from preset drop down button;"))
            ++missing;
    EXPECT_EQ (missing, 2);
    // The button is still created with a drop-down, and the missing field is left empty.
    EXPECT_TRUE (rig.get<XmlButtonVM> ("a").getDropDownSettings()->folder.isEmpty());
    EXPECT_TRUE (rig.get<XmlButtonVM> ("b").getDropDownSettings()->presetGroup.isEmpty());
    EXPECT_EQ (rig.get<XmlButtonVM> ("c").getDropDownSettings()->folder, "main");
}

TEST (Buttons, DrawEveryKindAndStateAtZoomTwo)
{
    WidgetTestRig rig (R"(
<root>
  <container name="buttons" gui="panel">
    <location x="0" y="0"/>
    <size width="200" height="150"/>
    <hidelabel/>
    <object name="SOLO" gui="button"><location x="8" y="8"/><size width="19"/><warning/></object>
    <object name="ON" gui="button"><location x="60" y="8"/><size width="19"/></object>
    <object name="SPLIT OUTPUT" gui="button" lefttop="1"><location x="112" y="8"/></object>
    <object name="GREEN" gui="button" righttop="1"><location x="8" y="26"/><colour>lightgreen</colour></object>
    <object name="DIM" gui="button" showlamp="0"><location x="80" y="26"/></object>
    <object name="ONE SHOT" gui="button" picture="1"><location x="8" y="46"/></object>
    <object name="AUTO PLAY" gui="button" picture="1"><location x="52" y="46"/></object>
    <object name="BANK" gui="button" picture="2"><location x="96" y="46"/></object>
    <object name="INFO" gui="button" picture="5"><location x="140" y="46"/><notoggle/></object>
    <object name="FILE" gui="button" picture="5"><location x="140" y="70"/></object>
    <object name="GLYPH" gui="button" icon="36"><location x="8" y="96"/><size width="20" height="14"/></object>
  </container>
</root>)");

    // The keys carry the "buttons_" prefix from the container's name.
    buttonOf (rig, "buttons_on").setToggleState (true, juce::dontSendNotification);
    buttonOf (rig, "buttons_green").setToggleState (true, juce::dontSendNotification);
    buttonOf (rig, "buttons_splitoutput").setToggleState (true, juce::dontSendNotification);
    buttonOf (rig, "buttons_oneshot").setToggleState (true, juce::dontSendNotification);

    rig.content.setSize (200, 150);
    // Drawn at zoom 2, so the 200-wide content must give a 400-pixel image, and every logical
    // coordinate below is doubled.
    const auto image = writeSnapshot (rig.content, "buttons-zoom-2", 2.0f);
    ASSERT_EQ (image.getWidth(), 400);

    // The lit lamp of ONE SHOT shows over its face; AUTO PLAY's socket stays dark.
    const auto litLamp = image.getPixelAt (2 * (8 + 20), 2 * (46 + 30));
    const auto darkLamp = image.getPixelAt (2 * (52 + 20), 2 * (46 + 30));
    EXPECT_GT (litLamp.getBrightness(), 0.7f);
    EXPECT_LT (darkLamp.getBrightness(), 0.4f);
    // ON's lamp is yellow, SOLO's (off) near black.
    const auto soloOn = image.getPixelAt (2 * (60 + 6), 2 * (8 + 6));
    const auto soloOff = image.getPixelAt (2 * (8 + 6), 2 * (8 + 6));
    EXPECT_GT (soloOn.getRed(), 200);
    EXPECT_GT (soloOn.getGreen(), 200);
    EXPECT_LT (soloOn.getBlue(), 80);
    EXPECT_LT (soloOff.getBrightness(), 0.2f);
}
