#pragma once

#include "params/XmlDecoder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

class EditorParameterStore;

// Builds an editor store from the GUI description document in two walks. The build pass
// creates, configures and nests one wrapper per element and numbers every key (the key
// index), the key map's keys and the tour's steps included; the binding pass records who
// listens to whom. One builder per build.
class EditorDocumentBuilder final : public XmlDecoderHandler
{
public:
    explicit EditorDocumentBuilder (EditorParameterStore& storeToBuild);

    // Runs both passes.
    void build (const juce::XmlElement& root);

    void handleElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber,
                        int pass) override;
    void endContainer (const juce::XmlElement& element, int pass) override;
    void handleKeyMap (const juce::XmlElement& element) override;
    void handleAutomation (const juce::XmlElement&) override {}
    void handleTour (const juce::XmlElement& element) override;

private:
    void buildElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber);
    void bindElement (const juce::XmlElement& element);

    EditorParameterStore& store;
    // Which document element became which key index, so that the binding pass reaches the
    // element's own wrapper even when a later element took its key.
    std::map<const juce::XmlElement*, int> indexOfElement;
    // Nesting depth inside an element whose `gui` is unknown: it is skipped with its children.
    int skippedDepth = 0;
};
