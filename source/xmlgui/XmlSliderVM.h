#pragma once

#include "xmlgui/XmlComponentInterface.h"

#include <array>
#include <limits>
#include <memory>

class Knob;
class LabelVM;
class LabelBackground;

// A `knob` element: a round knob (or a compact value field) with its name label below and,
// for inverted labels, a patch behind the label. The knob reports drags to the host as one
// gesture each; refreshed values are taken silently, so polling never echoes anything back.
// With the keyboard focus it takes the keys of KnobKeys: the steps of a held key are one
// gesture, like a drag, and a single press is a gesture of its own.
class XmlSliderVM final : public XmlComponentInterface, private juce::Slider::Listener, private juce::KeyListener
{
public:
    enum Role
    {
        textValue,
        orangeHighlight,
        inactive,
        inactiveZero,
        setAltSkew,
        visible1,
        visible2,
        roleCount
    };

    XmlSliderVM();
    ~XmlSliderVM() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    void addBinding (const juce::String& role, int sourceKeyIndex) override;
    [[nodiscard]] juce::Component* getComponent() override;

    [[nodiscard]] Knob& getKnob() const noexcept { return *knob; }
    [[nodiscard]] LabelVM& getLabel() const noexcept { return *label; }
    [[nodiscard]] LabelBackground* getLabelBackground() const noexcept { return labelBackground.get(); }
    [[nodiscard]] int getBinding (Role role) const noexcept { return bindings[(size_t) role]; }
    [[nodiscard]] double getSkew (int index) const noexcept { return skews[(size_t) index]; }

    // The ring colour of the knob without the note-input highlight.
    [[nodiscard]] juce::Colour getRingColour() const noexcept { return ringColour; }
    static constexpr juce::uint32 highlightColour = 0xffff4500;

    // Text box sizes: small knobs get the small box.
    [[nodiscard]] static juce::Rectangle<int> textBoxSizeFor (int knobHeight);

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;
    void endKeyGesture();

    void setInactive (bool shouldBeInactive);
    void takeTextValue (const PMsg& message);

    // Owned in the order they are deleted: the background, the label, then the knob.
    std::unique_ptr<Knob> knob;
    std::unique_ptr<LabelVM> label;
    std::unique_ptr<LabelBackground> labelBackground;

    std::array<int, roleCount> bindings;
    std::array<double, 2> skews{ 1.0, 1.0 };
    juce::Colour ringColour;
    // The value last sent or received, as the float the processor holds.
    float lastValue = std::numeric_limits<float>::quiet_NaN();
    bool keyGestureOpen = false;
};
