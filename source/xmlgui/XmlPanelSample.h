#pragma once

#include "xmlgui/XmlPanel.h"

// The panel of one attack sample layer. Both layers' panels lie on the same spot; only the
// panel of the layer being edited is shown.
class XmlPanelSample final : public XmlPanel
{
public:
    XmlPanelSample() = default;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void layerSelected (int layer) override;

    [[nodiscard]] int getChannel() const noexcept { return channel; }

private:
    int channel = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlPanelSample)
};
