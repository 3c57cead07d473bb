/*
 * A test element that the store configures like any other and that records each message, binding
 * and selected layer in public vectors for later assertions. configure applies the common XML
 * settings and adds the element to its parent.
 */
#pragma once

#include "params/PMsg.h"
#include "xmlgui/XmlComponentInterface.h"

#include <vector>

// An element that shows a plain component and remembers everything the store hands it.
class RecordingWrapper final : public juce::Component, public juce::SettableTooltipClient, public XmlComponentInterface
{
public:
    // One entry per handled message: its kind, key index, float and string payloads, and the tag
    // of any XML payload, empty when there is none.
    struct Received
    {
        int kind;
        int keyIndex;
        float value;
        juce::String text;
        juce::String xmlTag;
    };

    struct Binding
    {
        juce::String role;
        int source;
    };

    RecordingWrapper() = default;

    void configure (const juce::XmlElement& element, juce::Component* parent) override
    {
        configureCommon (this, element);
        // With a null parent the element is configured but shown nowhere.
        if (parent != nullptr)
            parent->addAndMakeVisible (this);
    }

    void handleMessage (const PMsg& message) override
    {
        received.push_back ({ message.kind, message.keyIndex, message.getFloat(), message.getString(),
                              message.getXml() != nullptr ? message.getXml()->getTagName() : juce::String() });
    }

    void addBinding (const juce::String& role, int sourceKeyIndex) override
    {
        bindings.push_back ({ role, sourceKeyIndex });
    }
    // Each selected layer is appended, so repeats are kept in the order they came.
    void layerSelected (int layer) override { layers.push_back (layer); }

    std::vector<Received> received;
    std::vector<Binding> bindings;
    std::vector<int> layers;
};
