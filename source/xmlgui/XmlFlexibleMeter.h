#pragma once

#include "xmlgui/FlexibleMeter.h"
#include "xmlgui/XmlComponentInterface.h"

// The output meter element (`gui="flexmeter"`). Every message it gets is a level; a 35 ms
// frame timer runs the meter while there is something to show and stops once it has
// settled, so a silent meter costs nothing.
class XmlFlexibleMeter final : public XmlComponentInterface, public juce::Timer
{
public:
    static constexpr int frameIntervalMilliseconds = 35;

    XmlFlexibleMeter() = default;
    ~XmlFlexibleMeter() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    void timerCallback() override;

    [[nodiscard]] FlexibleMeter& getMeter() noexcept { return meter; }

private:
    FlexibleMeter meter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlFlexibleMeter)
};
