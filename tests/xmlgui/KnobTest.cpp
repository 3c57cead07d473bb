/*
 * Tests the document-driven knob from two sides. A HostlessWidgetRig builds knobs from an inline
 * XML layout, so their value boxes, typed input, sizes, ranges, labels, colours, bindings and
 * drawing can be checked directly. An OpenEditor fixture opens the shipped processor's editor with
 * a HostRecorder listening, so drags, double-clicks, typed values and polls can be checked as the
 * calls the host receives. Helpers find a slider's value label, type into it the way a user would,
 * and compare images pixel by pixel.
 */
#include "xmlgui/Knob.h"
#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/VellmarkPluginEditor.h"
#include "params/ParameterNumbers.h"
#include "xmlgui/HostlessWidgetRig.h"
#include "xmlgui/KnobLaf.h"
#include "xmlgui/LabelBackground.h"
#include "xmlgui/LabelVM.h"
#include "xmlgui/XmlSliderVM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Sources for the bindings, then one knob of every kind the shipped layout uses.
const juce::String knobDocument = R"(<root>
  <object name="solo" gui="rec"/>
  <object name="mode" gui="rec"/>
  <object name="keys" gui="rec"/>
  <object name="page" gui="rec"/>
  <object name="note" gui="rec"/>
  <parameter name="Gain" gui="knob">
    <location x="4" y="8"/><size width="66" height="66"/>
    <values min="0" max="4" default="1"/><skew>0.5</skew><db/>
    <bind name="inactive" src="solo"/>
  </parameter>
  <parameter name="End" gui="knob">
    <location x="78" y="8"/><size width="66" height="66"/>
    <values min="40" max="70" default="52"/><skew>0.5</skew><units>Hz</units><acceptnotevalues/>
    <colour>orange</colour>
    <bind name="textvalue" src="note"/><bind name="orangehighlight" src="keys"/>
  </parameter>
  <parameter name="Curve" gui="knob">
    <location x="152" y="8"/><size width="66" height="66"/>
    <values min="0.01" max="0.9" default="0.9"/><skew>0.2</skew><decimalplaces>2</decimalplaces>
    <altskew>1.0</altskew><graphic type="1"/><colour>orange</colour>
    <bind name="setaltskew" src="mode"/>
  </parameter>
  <parameter name="Punch" gui="knob">
    <location x="4" y="104"/><size width="66" height="66"/>
    <values min="-1" max="1" default="0"/><graphic type="1"/><midpoint/>
  </parameter>
  <parameter name="Cut" gui="knob">
    <location x="86" y="112"/><size width="50" height="50"/>
    <values min="0" max="1" default="0"/><skew>2</skew><graphic type="1"/>
    <bind name="inactivezero" src="mode"/>
  </parameter>
  <parameter name="Phase" gui="knob">
    <location x="152" y="104"/><size width="66" height="66"/>
    <values min="0" max="1" default="0"/><graphic type="1"/><invertlabel/>
    <bind name="visible1" src="page"/>
  </parameter>
  <parameter name="Tune" gui="knob">
    <location x="10" y="210"/><size width="55" height="13"/>
    <values min="0.1" max="1.4" default="1"/><compact/><decimalplaces>2</decimalplaces>
    <bind name="visible2" src="page"/>
  </parameter>
  <parameter name="Vel Sens" gui="knob">
    <location x="84" y="210"/><size width="55" height="13"/>
    <values min="0" max="100" default="10"/><units>%</units><compact/>
  </parameter>
  <parameter name="Level" gui="knob">
    <location x="140" y="196"/><size width="86" height="86"/>
    <values min="0" max="2" default="0.5"/><skew>0.5</skew><db/><colour>nonsense</colour>
  </parameter>
</root>)";

// Returns the first juce::Label child of the slider, which is its value box, or null when it has
// none; callers assert before using it.
juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// Opens the value box's editor (what a click on it does in a window), types the text over the
// selected value and presses return.
// Puts a window on the screen for as long as it lives, if it was not there.
class OnScreen
{
public:
    // Records whether the window was already on the desktop before touching it, so the destructor
    // undoes only what this object did.
    explicit OnScreen (juce::Component& w)
        : window (w)
        , wasOnDesktop (w.isOnDesktop())
    {
        if (wasOnDesktop)
            return;
        window.setVisible (true);
        window.addToDesktop (0);
    }
    ~OnScreen()
    {
        // A window that was already on the desktop stays there.
        if (! wasOnDesktop)
            window.removeFromDesktop();
    }

    // Copies are deleted because two of them would each try to remove the window.
    OnScreen (const OnScreen&) = delete;
    OnScreen& operator= (const OnScreen&) = delete;

private:
    juce::Component& window;
    const bool wasOnDesktop;
};

// Opens the editor through showTextBox, clears the selected value with backspace, sends each
// character as a key press and then presses return. It then runs the message loop for up to 2000
// ms until the editor has closed, so the typed value is applied before the caller checks it. A
// failed ASSERT returns from this helper only, but the test is still marked failed.
void typeInto (juce::Slider& slider, const juce::String& text)
{
    auto* box = valueBoxOf (slider);
    ASSERT_NE (box, nullptr);
    // Only a box that opens on a single click matches what a click in a window does.
    ASSERT_TRUE (box->isEditableOnSingleClick());
    // The value box's editor takes the keyboard focus, which only a component on the screen
    // can have.
    const OnScreen onScreen (*slider.getTopLevelComponent());
    slider.showTextBox();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Selecting everything first makes backspace remove the shown value, so the typed text
    // replaces it instead of being appended.
    editor->selectAll();
    editor->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    // Each character goes in as its own key press with no modifiers, used both as key code and as
    // the typed text.
    for (auto character : text)
        editor->keyPressed (juce::KeyPress ((int) character, {}, character));
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The editor hands its return key over through the message queue.
    EXPECT_TRUE (runMessageLoopUntil ([box] { return box->getCurrentTextEditor() == nullptr; }, 2000));
}

// Each test gets a fresh rig built from knobDocument at 222 by 306, so sends and refreshes in one
// test cannot leak into another. knobOf returns the wrapper for a key, and knob returns the Knob
// inside that wrapper.
class KnobTest : public testing::Test
{
protected:
    XmlSliderVM& knobOf (const juce::String& key) { return rig.wrapperOf<XmlSliderVM> (key); }
    Knob& knob (const juce::String& key) { return knobOf (key).getKnob(); }

    HostlessWidgetRig rig{ knobDocument, 222, 306 };
};

// What the host hears, in order.
struct HostCall
{
    // One of "begin", "value" or "end", as HostRecorder writes it.
    juce::String what;
    int slot;
    // The normalised value for "value" calls; 0 for begin and end.
    float value;
};

// Appends every parameter value and gesture callback the processor sends to its listeners, in
// arrival order; audioProcessorChanged is ignored.
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float value) override
    {
        calls.push_back ({ "value", slot, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot) override
    {
        calls.push_back ({ "begin", slot, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot) override
    {
        calls.push_back ({ "end", slot, 0.0f });
    }

    std::vector<HostCall> calls;
};

// A shipped editor open on a processor, with the host's ear on the processor.
class OpenEditor : public testing::Test
{
protected:
    // The listener is added only after the first poll, so the widgets' initial catch-up never
    // appears in host.calls.
    OpenEditor()
    {
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        poll(); // the first poll brings every widget up to date
        processor.addListener (&host);
    }
    // The listener is removed in the destructor body, which runs while host still exists; members
    // are then destroyed in reverse order, with the processor last.
    ~OpenEditor() override { processor.removeListener (&host); }

    // Calls the plugin editor's timer callback directly, so each test decides exactly when widgets
    // catch up with the processor.
    void poll() { editor->getPluginEditor().timerCallback(); }
    EditorParameterStore& store() { return editor->getPluginEditor().getStore(); }
    XmlSliderVM& knobOf (const juce::String& key)
    {
        auto* wrapper = dynamic_cast<XmlSliderVM*> (store().getWrapper (key));
        // Throwing instead of returning null makes a wrong key fail the test with the key's name.
        if (wrapper == nullptr)
            throw std::runtime_error (("no knob for " + key).toStdString());
        return *wrapper;
    }

    // The host's calls, checked to be one gesture on one slot: begin, values, end.
    void expectOneGesture (int slot, const char* what)
    {
        SCOPED_TRACE (what);
        // A gesture needs at least a begin, one value and an end. ASSERT stops the check here when
        // there are fewer calls.
        ASSERT_GE (host.calls.size(), 3u);
        EXPECT_EQ (host.calls.front().what, "begin");
        EXPECT_EQ (host.calls.back().what, "end");
        for (size_t i = 0; i < host.calls.size(); ++i)
        {
            EXPECT_EQ (host.calls[i].slot, slot) << i;
            // Only the calls between the first and the last must be values; the two ends were
            // checked above.
            if (i > 0 && i + 1 < host.calls.size())
            {
                EXPECT_EQ (host.calls[i].what, "value") << i;
            }
        }
    }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    HostRecorder host;
};

// Counts the pixels that differ. Images with different bounds count as wholly different (the width
// times the height of the first), so a change of size cannot pass as a match.
int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight();
    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            different += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return different;
}
} // namespace

// Each case refreshes a knob to a value, as the store would, and then reads its box. Gain shows
// decibels, with -inf at 0. End shows E1 at 41.2034 but 52.0Hz at 52. Curve and tune show the two
// digits that decimalplaces asks for.
TEST_F (KnobTest, ValueBoxesShowDecibelsNotesAndUnits)
{
    struct Case
    {
        const char* key;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { "gain", 0.0f, "-inf" },  { "gain", 0.5f, "-6.0db" },    { "end", 41.2034f, "E1" }, { "end", 52.0f, "52.0Hz" },
        { "curve", 0.9f, "0.90" }, { "velsens", 10.0f, "10.0%" }, { "tune", 1.0f, "1.00" },  { "punch", 0.0f, "0.0" },
    };
    for (const auto& c : cases)
    {
        rig.refresh<XmlSliderVM> (c.key, c.value);
        auto* box = valueBoxOf (knob (c.key));
        ASSERT_NE (box, nullptr) << c.key;
        EXPECT_EQ (box->getText(), c.text) << c.key << " at " << c.value;
    }
}

// Sets the knob and the rig's parameter to the same starting value, types the text, then checks
// that the knob, the stored parameter and the box text agree. Text that is not read leaves all
// three as they were. A read value is clamped to the range: +40 dB on gain gives 4, 7 on curve
// gives 0.9 and -3 gives 0.01. "-6" on gain gives 10^(-6/20) ≈ 0.501187.
TEST_F (KnobTest, TypedValuesAreReadOrLeaveTheValueAlone)
{
    const auto unchanged = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* key;
        float before;
        const char* typed;
        float after; // NaN: as before
    };
    const Case cases[] = {
        { "gain", 1.0f, "-6", 0.501187f },  { "gain", 1.0f, "-inf", 0.0f },     { "gain", 1.0f, "+40", 4.0f },
        { "gain", 1.0f, "abc", unchanged }, { "gain", 1.0f, "", unchanged },    { "gain", 1.0f, "nan", unchanged },
        { "end", 52.0f, "Bb1", 58.2705f },  { "end", 52.0f, "e", 41.2034f },    { "end", 52.0f, "H1", unchanged },
        { "end", 52.0f, "C#11", 40.0f },    { "end", 52.0f, "60.5", 60.5f },    { "curve", 0.9f, "0.5", 0.5f },
        { "curve", 0.9f, "7", 0.9f },       { "curve", 0.5f, "-3", 0.01f },     { "tune", 1.0f, "1.234", 1.234f },
        { "tune", 1.0f, "inf", unchanged }, { "velsens", 10.0f, "55%", 55.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " \"" + c.typed + "\"");
        rig.refresh<XmlSliderVM> (c.key, c.before);
        // The parameter also starts at before, so rig.valueOf shows whether an unreadable entry
        // wrote anything.
        rig.parameters.setValue (rig.store.getParameterNumber (rig.store.getKeyIndex (c.key)), c.before);

        typeInto (knob (c.key), c.typed);

        const auto expected = std::isnan (c.after) ? c.before : c.after;
        EXPECT_NEAR (knob (c.key).getValue(), expected, 1.0e-4);
        EXPECT_NEAR (rig.valueOf (c.key), expected, 1.0e-4);
        // Afterwards the box must show the knob's own formatting of its value, so rejected text
        // does not stay visible in the box.
        EXPECT_EQ (valueBoxOf (knob (c.key))->getText(), knob (c.key).getTextFromValue (knob (c.key).getValue()));
    }
}

// Value boxes sit below the knob and grow in steps with its size: knobs of 50 and 65 pixels get 30
// by 12, and knobs of 66 and 86 get 50 by 14.
TEST_F (KnobTest, ValueBoxesFitTheKnobsHeight)
{
    const juce::String document = R"(<root>
      <parameter name="a" gui="knob"><size width="50" height="50"/></parameter>
      <parameter name="b" gui="knob"><size width="65" height="65"/></parameter>
      <parameter name="c" gui="knob"><size width="66" height="66"/></parameter>
      <parameter name="d" gui="knob"><size width="86" height="86"/></parameter>
      <parameter name="e" gui="knob"><size width="55" height="13"/><compact/></parameter>
    </root>)";
    HostlessWidgetRig sizes (document);
    struct Case
    {
        const char* key;
        int width;
        int height;
    };
    for (const auto& c : { Case{ "a", 30, 12 }, Case{ "b", 30, 12 }, Case{ "c", 50, 14 }, Case{ "d", 50, 14 } })
    {
        const auto& k = sizes.wrapperOf<XmlSliderVM> (c.key).getKnob();
        EXPECT_EQ (k.getTextBoxWidth(), c.width) << c.key;
        EXPECT_EQ (k.getTextBoxHeight(), c.height) << c.key;
        EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::TextBoxBelow) << c.key;
    }

    // A compact knob's value fills the field inside its bevel.
    auto& compact = sizes.wrapperOf<XmlSliderVM> ("e").getKnob();
    EXPECT_EQ (compact.getSliderStyle(), juce::Slider::LinearBarVertical);
    // The compact box is inset by one pixel on each side of the knob's bounds.
    EXPECT_EQ (valueBoxOf (compact)->getBounds(), compact.getLocalBounds().reduced (1));
}

// Range, default and skew come either from a values element or from separate min, max and default
// elements. A knob with neither gets 0 to 1, default 0 and skew 1. Every knob has double-click
// return on and an interval of 0, so its values are continuous.
TEST_F (KnobTest, RangeDefaultAndSkewComeFromTheDocument)
{
    const juce::String document = R"(<root>
      <parameter name="a" gui="knob"><values min="10" max="4000" default="150"/><skew>0.5</skew></parameter>
      <parameter name="b" gui="knob"><min>-24</min><max>24</max><default>3</default></parameter>
      <parameter name="c" gui="knob"/>
      <parameter name="d" gui="knob"><values max="2"/><default>9</default></parameter>
    </root>)";
    HostlessWidgetRig ranges (document);
    struct Case
    {
        const char* key;
        double minimum, maximum, doubleClickValue, skew;
    };
    const Case cases[] = {
        { "a", 10.0, 4000.0, 150.0, 0.5 },
        { "b", -24.0, 24.0, 3.0, 1.0 },
        { "c", 0.0, 1.0, 0.0, 1.0 },
        { "d", 0.0, 2.0, 2.0, 1.0 }, // a default beyond the range returns to its end
    };
    for (const auto& c : cases)
    {
        const auto& k = ranges.wrapperOf<XmlSliderVM> (c.key).getKnob();
        EXPECT_EQ (k.getMinimum(), c.minimum) << c.key;
        EXPECT_EQ (k.getMaximum(), c.maximum) << c.key;
        EXPECT_EQ (k.getSkewFactor(), c.skew) << c.key;
        EXPECT_TRUE (k.isDoubleClickReturnEnabled()) << c.key;
        EXPECT_EQ (k.getDoubleClickReturnValue(), c.doubleClickValue) << c.key;
        EXPECT_EQ (k.getInterval(), 0.0) << c.key;
    }
}

TEST_F (KnobTest, LabelsSitUnderTheirKnobsAndLightWhileHovered)
{
    auto& gain = knobOf ("gain");
    auto& label = gain.getLabel();
    EXPECT_EQ (label.getText(), "Gain");
    EXPECT_EQ (label.getParentComponent(), &rig.content);
    // Gain's knob spans y 8 to 74, and its label starts at 72 with the knob's x and width, 14 + 8
    // pixels tall.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 72, 66, 14 + 8));

    const auto colour = [&] { return label.findColour (juce::Label::textColourId); };
    EXPECT_EQ (colour(), juce::Colour (0xff909090));

    // The label has no mouse of its own here; hovering the knob changes the colour of its separate
    // label.
    SyntheticMouse mouse;
    mouse.enter (gain.getKnob(), { 30.0f, 30.0f });
    EXPECT_EQ (colour(), juce::Colour (0xffd3d3d3));
    mouse.exit (gain.getKnob(), { 90.0f, 30.0f });
    EXPECT_EQ (colour(), juce::Colour (0xff909090));

    // Inactive: dimmed, and hovering does not brighten it; active again, hover shows.
    rig.send ("solo", 1.0f);
    const auto dimmed = juce::Colour (0xff555555);
    EXPECT_EQ (colour(), dimmed);
    mouse.enter (gain.getKnob(), { 30.0f, 30.0f });
    EXPECT_EQ (colour(), dimmed);
    // Clearing solo while the mouse is still over the knob brings back the hover colour at once,
    // not the resting one.
    rig.send ("solo", 0.0f);
    EXPECT_EQ (colour(), juce::Colour (0xffd3d3d3));
    mouse.exit (gain.getKnob(), { 90.0f, 30.0f });
    EXPECT_EQ (colour(), juce::Colour (0xff909090));

    // A compact field's label is smaller, to fit the narrow field.
    auto& velSens = knobOf ("velsens");
    // Vel Sens sits at y 210 with height 13; its label starts at 221 and is 12 + 8 tall, one pixel
    // shorter than gain's.
    EXPECT_EQ (velSens.getLabel().getBounds(), juce::Rectangle<int> (84, 221, 55, 12 + 8));

    // The inverted label has its patch behind it, and both follow the knob.
    auto& phase = knobOf ("phase");
    ASSERT_NE (phase.getLabelBackground(), nullptr);
    EXPECT_EQ (phase.getLabelBackground()->getBounds(), phase.getLabel().getBounds());
    // Moving the knob top to y 100 puts the label at 164. That is the same 64-pixel offset as
    // gain's 72 against its knob top of 8, and the background patch keeps the label's bounds.
    phase.getKnob().setTopLeftPosition (140, 100);
    EXPECT_EQ (phase.getLabel().getPosition(), juce::Point<int> (140, 164));
    EXPECT_EQ (phase.getLabelBackground()->getBounds(), phase.getLabel().getBounds());
}

// A compact field's value box changes its text and outline colours as the mouse enters and leaves
// it.
TEST_F (KnobTest, CompactValueFieldsBrightenWhileHovered)
{
    auto* field = valueBoxOf (knob ("velsens"));
    ASSERT_NE (field, nullptr);
    const auto colours = [&] {
        return std::pair (field->findColour (juce::Label::textColourId),
                          field->findColour (juce::Label::outlineColourId));
    };
    const juce::Colour grey (0xff808080);
    EXPECT_EQ (colours(), std::pair (grey, juce::Colour (0xff505050)));

    SyntheticMouse mouse;
    mouse.enter (*field, SyntheticMouse::centreOf (*field));
    EXPECT_EQ (colours(), std::pair (grey.withMultipliedBrightness (1.1f), grey));
    mouse.exit (*field, { -5.0f, -5.0f });
    // After the mouse leaves, the expected colours are not the ones the box had before the mouse
    // entered.
    EXPECT_EQ (colours(), std::pair (grey.withMultipliedBrightness (0.9f), juce::Colour (0xff555555)));
}

TEST_F (KnobTest, BindingsSwitchStateFromTheirSources)
{
    auto& gain = knob ("gain");
    auto& cut = knob ("cut");
    auto& curve = knob ("curve");
    auto& end = knob ("end");
    auto& phase = knobOf ("phase");
    auto& tune = knob ("tune");

    // inactive and inactivezero: the same switch, opposite senses.
    rig.send ("solo", 1.0f);
    EXPECT_FALSE (gain.isEnabled());
    EXPECT_TRUE (knobOf ("gain").getLabel().isInactive());
    rig.send ("solo", 0.0f);
    EXPECT_TRUE (gain.isEnabled());
    EXPECT_FALSE (knobOf ("gain").getLabel().isInactive());

    // Cut's inactivezero disables it while mode is 0; gain's inactive disables it while solo is 1.
    rig.send ("mode", 0.0f);
    EXPECT_FALSE (cut.isEnabled());
    rig.send ("mode", 1.0f);
    EXPECT_TRUE (cut.isEnabled());

    // setaltskew: the mode picks the curve's skew; a knob without altskew would use 1.
    EXPECT_DOUBLE_EQ (curve.getSkewFactor(), 1.0); // mode is 1 from above
    // With mode 0 the curve takes its document skew. That skew is compared as the float 0.2, hence
    // the cast. getSkew (1) reads 1.0, the document's altskew.
    rig.send ("mode", 0.0f);
    EXPECT_DOUBLE_EQ (curve.getSkewFactor(), (double) 0.2f);
    EXPECT_DOUBLE_EQ (knobOf ("curve").getSkew (1), 1.0);

    // orangehighlight: orange red while the keys play the pitch, the knob's own colour after.
    const auto ring = [&] { return end.findColour (juce::Slider::rotarySliderFillColourId); };
    // End's document colour is orange; keys at 1 swaps in a different fill, and keys at 0 restores
    // orange.
    EXPECT_EQ (ring(), juce::Colours::orange);
    rig.send ("keys", 1.0f);
    EXPECT_EQ (ring(), juce::Colour (0xffff4500));
    rig.send ("keys", 0.0f);
    EXPECT_EQ (ring(), juce::Colours::orange);

    // visible1 and visible2 show their knob on one page each; the label goes with the knob.
    struct Page
    {
        float page;
        bool phaseShown;
        bool tuneShown;
    };
    // Page 1 shows only phase, with its label and background; page 2 shows only tune; page 0 shows
    // neither.
    for (const auto& p : { Page{ 1.0f, true, false }, Page{ 2.0f, false, true }, Page{ 0.0f, false, false } })
    {
        rig.send ("page", p.page);
        EXPECT_EQ (phase.getKnob().isVisible(), p.phaseShown) << p.page;
        EXPECT_EQ (phase.getLabel().isVisible(), p.phaseShown) << p.page;
        EXPECT_EQ (phase.getLabelBackground()->isVisible(), p.phaseShown) << p.page;
        EXPECT_EQ (tune.isVisible(), p.tuneShown) << p.page;
    }

    // textvalue: a note picked in a menu moves the knob, and the processor follows.
    rig.store.sendMessageFromEditor (PMsgString (PMsg::change, rig.store.getKeyIndex ("note"), "F#1"));
    // F#1 is about 46.2493 Hz, inside end's range of 40 to 70. The knob moves there, the
    // processor's value follows, and the box shows the note name.
    EXPECT_NEAR (end.getValue(), 46.2493, 1.0e-3);
    EXPECT_NEAR (rig.valueOf ("end"), 46.2493f, 1.0e-3f);
    EXPECT_EQ (valueBoxOf (end)->getText(), "F#1");

    // ... but a refresh of the menu's key is no choice.
    rig.store.dispatch (PMsgString (PMsg::refresh, rig.store.getKeyIndex ("note"), "C2"));
    // A refresh only updates the menu's own display; the knob stays at the F#1 value.
    EXPECT_NEAR (end.getValue(), 46.2493, 1.0e-3);
}

TEST_F (KnobTest, ADocumentColourThatIsNoColourNameIsGreen)
{
    // Level's colour name "nonsense" is not recognised and gives the green fill. Gain has no
    // colour element and gets a different fill.
    EXPECT_EQ (knob ("level").findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xff008000));
    EXPECT_EQ (knob ("gain").findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xffffff00));
}

// Painting at one size must reuse the geometry the first paint built. Only a resize may build it
// again.
TEST_F (KnobTest, DrawingIsBuiltOncePerSize)
{
    auto& gain = knob ("gain");
    const auto builds = [&] { return gain.getKnobLaf().getGeometryBuildCount(); };

    (void) writeSnapshot (gain, "knob-cache-probe");
    // writeSnapshot has already painted once, so the geometry exists before the count is taken.
    const auto first = builds();
    EXPECT_GE (first, 1);
    for (const float value : { 0.0f, 1.0f, 2.5f })
    {
        gain.setValue (value, juce::dontSendNotification);
        (void) gain.createComponentSnapshot (gain.getLocalBounds());
    }
    // Three new values at the same size leave the build count unchanged.
    EXPECT_EQ (builds(), first);

    gain.setSize (80, 80);
    (void) gain.createComponentSnapshot (gain.getLocalBounds());
    // Resizing to 80 by 80 causes exactly one more build.
    EXPECT_EQ (builds(), first + 1);
}

// Knobs of one size and look draw from one shared drawing, with the same pixels as their own
// would have; another look gets its own.
TEST (KnobDrawing, KnobsAlikeShareOneDrawing)
{
    // Builds a bare 57-pixel rotary knob with no text box at 0.3, so only gearOutline differs
    // between the knobs made here.
    const auto makeKnob = [] (bool gear)
    {
        auto knob = std::make_unique<Knob>();
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob->look.gearOutline = gear;
        knob->setRange (0.0, 1.0);
        knob->setValue (0.3, juce::dontSendNotification);
        knob->setSize (57, 57);
        return knob;
    };
    const auto first = makeKnob (false), second = makeKnob (false), gear = makeKnob (true);

    const auto firstPicture = first->createComponentSnapshot (first->getLocalBounds());
    // The process-wide count is read after the first paint. The second identical knob must then
    // add nothing to it, while its own count still reads 1, and its pixels must match the first
    // knob's.
    const auto built = KnobLaf::getGeometriesBuiltInProcess();
    const auto secondPicture = second->createComponentSnapshot (second->getLocalBounds());
    EXPECT_EQ (KnobLaf::getGeometriesBuiltInProcess(), built) << "the second knob built its own drawing";
    EXPECT_EQ (second->getKnobLaf().getGeometryBuildCount(), 1);
    EXPECT_EQ (countDifferentPixels (firstPicture, secondPicture), 0);

    const auto gearPicture = gear->createComponentSnapshot (gear->getLocalBounds());
    // The gear outline is another look, so painting it adds exactly one build and gives different
    // pixels.
    EXPECT_EQ (KnobLaf::getGeometriesBuiltInProcess(), built + 1) << "another look needs its own drawing";
    EXPECT_GT (countDifferentPixels (firstPicture, gearPicture), 0);
}

TEST_F (KnobTest, CompactKnobsAreDarkFieldsWithABevelAndTheirValue)
{
    auto& tune = knob ("tune");
    // Tune is hidden except on page 2, as the bindings test shows.
    rig.send ("page", 2.0f);
    // The knob is drawn at scale 4, so the sampled edge rows and the field lie inside the drawing
    // rather than on its border.
    const auto image = tune.createComponentSnapshot (tune.getLocalBounds(), true, 4.0f);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto w = image.getWidth();
    const auto h = image.getHeight();

    // x 12 at mid-height lies inside the field but left of the centred value text.
    const auto field = pixels.getPixelColour (12, h / 2); // inside the value box, left of the text
    EXPECT_LT (field.getBrightness(), 0.15f);
    // Shadowed top edge, lit bottom edge.
    EXPECT_LT (pixels.getPixelColour (w / 2, 1).getBrightness(), field.getBrightness());
    EXPECT_GT (pixels.getPixelColour (w / 2, h - 2).getBrightness(), field.getBrightness());
    // The value is written across the middle.
    EXPECT_TRUE (hasDrawing (image, { w / 4, h / 4, w / 2, h / 2 }, 40));
}

// A mouse down, two upward drags and a mouse up on body_decay must reach the host as one begin, at
// least two values and one end, all on the same slot. The second-to-last call must carry the host
// parameter's final normalised value.
TEST_F (OpenEditor, ADragIsOneGestureOnTheKnobsHostSlot)
{
    auto& decay = knobOf ("body_decay").getKnob();
    const auto slot = processor.getParameterStore().getSlotOfParameter (Param::bodyDecay);
    // Slot 7 is asserted here, which the poll test relies on when it moves parameter 7.
    ASSERT_EQ (slot, 7);

    SyntheticMouse mouse;
    const auto centre = SyntheticMouse::centreOf (decay);
    mouse.down (decay, centre);
    mouse.drag (decay, centre.translated (0.0f, -20.0f));
    mouse.drag (decay, centre.translated (0.0f, -45.0f));
    mouse.up (decay, centre.translated (0.0f, -45.0f));

    expectOneGesture (slot, "drag");
    EXPECT_GE (host.calls.size(), 4u) << "two values in the drag";
    const auto stored = processor.getParameterStore().getValue (Param::bodyDecay);
    // The drag goes up 45 pixels from the default of 50, so the stored value must rise above 50
    // and match the knob.
    EXPECT_GT (stored, 50.0f);
    EXPECT_FLOAT_EQ (stored, (float) decay.getValue());
    EXPECT_FLOAT_EQ (host.calls[host.calls.size() - 2].value, processor.getParameters()[slot]->getValue());
}

TEST_F (OpenEditor, DoubleClickReturnsToTheDocumentDefaultInOneGesture)
{
    auto& decay = knobOf ("body_decay").getKnob();
    // The value is set synchronously and the resulting calls are then cleared, so only the
    // double-click's calls are counted.
    decay.setValue (900.0, juce::sendNotificationSync);
    host.calls.clear();

    SyntheticMouse mouse;
    mouse.doubleClick (decay, SyntheticMouse::centreOf (decay));
    // 50 is the default for body_decay, the value a double-click returns to.
    EXPECT_FLOAT_EQ (processor.getParameterStore().getValue (Param::bodyDecay), 50.0f);

    // The clicks themselves are a drag of nothing: only the double-click moves the value.
    std::vector<HostCall> values;
    for (const auto& call : host.calls)
        if (call.what == "value")
            values.push_back (call);
    // Exactly one value call: the clicks before the double-click move nothing, and that one value
    // is the normalised form of 50.
    ASSERT_EQ (values.size(), 1u);
    EXPECT_NEAR (values[0].value, processor.getParameterStore().toNormalised (Param::bodyDecay, 50.0f), 1.0e-6f);
    EXPECT_EQ (host.calls.back().what, "end");
}

// Typing -12 into master_level must produce exactly one begin, one value and one end, and store
// 10^(-12/20) ≈ 0.251189.
TEST_F (OpenEditor, ATypedValueIsOneGesture)
{
    auto& level = knobOf ("master_level").getKnob();
    const auto slot = processor.getParameterStore().getSlotOfParameter (Param::masterLevel);
    typeInto (level, "-12");
    expectOneGesture (slot, "typed");
    ASSERT_EQ (host.calls.size(), 3u);
    EXPECT_NEAR (processor.getParameterStore().getValue (Param::masterLevel), 0.251189f, 1.0e-5f);
}

TEST_F (OpenEditor, APollSendsNothingAndRepaintsOnlyWhatChanged)
{
    // Pairs each knob wrapper with repaint counters on its knob and on its label.
    std::vector<std::pair<XmlSliderVM*, std::pair<RepaintCounter*, RepaintCounter*>>> counted;
    store().forEachWrapper (
        [&] (XmlComponentInterface& wrapper)
        {
            if (auto* knob = dynamic_cast<XmlSliderVM*> (&wrapper))
                counted.push_back (
                    { knob,
                      { &RepaintCounter::install (knob->getKnob()), &RepaintCounter::install (knob->getLabel()) } });
        });
    // The shipped editor has 29 knobs; a different count fails here rather than quietly testing
    // fewer.
    ASSERT_EQ (counted.size(), 29u);

    // After the constructor's poll, further polls with nothing changed must send nothing to the
    // host and repaint no knob or label.
    for (int i = 0; i < 3; ++i)
        poll();
    EXPECT_TRUE (host.calls.empty());
    for (const auto& [knob, counters] : counted)
    {
        EXPECT_EQ (counters.first->count, 0) << knob->getKey();
        EXPECT_EQ (counters.second->count, 0) << knob->getKey();
    }

    // The host moves one knob: only that knob repaints, and still nothing goes back.
    processor.getParameters()[7]->setValueNotifyingHost (0.6f);
    // The host's own change is cleared, so only calls caused by the polls are checked.
    host.calls.clear();
    poll();
    poll();
    EXPECT_TRUE (host.calls.empty());
    for (const auto& [knob, counters] : counted)
    {
        // Only body_decay's knob must repaint; labels are not checked in this half.
        if (knob->getKey() == "body_decay")
            EXPECT_GT (counters.first->count, 0);
        else
            EXPECT_EQ (counters.first->count, 0) << knob->getKey();
    }

    // The counters are removed while the knobs and labels still exist, before the fixture is
    // destroyed.
    for (const auto& [knob, counters] : counted)
    {
        RepaintCounter::stopCounting (knob->getKnob());
        RepaintCounter::stopCounting (knob->getLabel());
    }
}

// Sets every binding and several values, so one picture shows each state side by side.
TEST_F (KnobTest, Pictures)
{
    // Every state side by side: normal, note highlight, lighter graphic type 1, centred,
    // inactive, compact, inverted label.
    rig.send ("solo", 1.0f);
    rig.send ("keys", 1.0f);
    rig.send ("mode", 1.0f);
    rig.send ("page", 1.0f);
    rig.refresh<XmlSliderVM> ("gain", 0.5f);
    rig.refresh<XmlSliderVM> ("end", 41.2034f);
    rig.refresh<XmlSliderVM> ("curve", 0.3f);
    rig.refresh<XmlSliderVM> ("punch", 0.35f);
    rig.refresh<XmlSliderVM> ("cut", 1.0f);
    rig.refresh<XmlSliderVM> ("phase", 0.0f);
    rig.refresh<XmlSliderVM> ("level", 1.0f);

    // At each zoom the image width must be 222 times the zoom, and gain's bounds scaled by the
    // zoom must contain drawing.
    for (const float zoom : { 1.0f, 2.0f })
    {
        const auto image = writeSnapshot (rig.content, "knobs-zoom" + juce::String ((int) zoom), zoom);
        EXPECT_EQ (image.getWidth(), juce::roundToInt (222 * zoom));
        EXPECT_TRUE (hasDrawing (image, knob ("gain").getBounds() * (int) zoom));
    }

    // Page 2 hides phase and shows the compact tune knob for the last picture.
    rig.send ("page", 2.0f);
    (void) writeSnapshot (rig.content, "knobs-compact-page", 2.0f);
}

// Sets tweaks_midikeys and attack_solo through the editor's store. The poll lets the editor catch
// up before the snapshots at zoom 1 and 2 are written.
TEST_F (OpenEditor, PictureOfTheShippedKnobs)
{
    // The EDIT page (its compact knobs) over the body, as the EDIT button opens it.
    store().sendMessageFromEditor (PMsgFloat (PMsg::change, store().getKeyIndex ("tweaks_midikeys"), 1.0f));
    store().sendMessageFromEditor (PMsgFloat (PMsg::change, store().getKeyIndex ("attack_solo"), 1.0f));
    poll();
    (void) writeSnapshot (*editor, "knobs-shipped-editor", 1.0f);
    (void) writeSnapshot (*editor, "knobs-shipped-editor-zoom2", 2.0f);
}
