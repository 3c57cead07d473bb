#pragma once

#include "xmlgui/Thumbnail.h"
#include "xmlgui/XmlComponentInterface.h"

#include <memory>
#include <optional>

// The waveform display element (`gui="thumbnail"`, a container): connects the display to the
// processor's renders and turns the values it is bound to into the display's labels.
class XmlThumbnail final : public XmlComponentInterface
{
public:
    static constexpr double exportRate = 44100.0;
    static constexpr float defaultTempo = 120.0f;

    XmlThumbnail() = default;
    ~XmlThumbnail() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void addBinding (const juce::String& role, int sourceKeyIndex) override;
    void handleMessage (const PMsg& message) override;
    [[nodiscard]] juce::Component* getComponent() override { return thumbnail.get(); }

    [[nodiscard]] Thumbnail* getThumbnail() const noexcept { return thumbnail.get(); }

private:
    static constexpr int unbound = -50000;

    struct Bindings
    {
        int file = unbound;
        int showAttackPreview = unbound;
        int attack = unbound;
        int hold = unbound;
        int decay = unbound;
        int hpf = unbound;
        int endFrequency = unbound;
        int midiTrigger = unbound;
        int tempo = unbound;
        int presetName = unbound;
        int source = unbound;
    };

    void handleAttackFile (const PMsg& message);
    void updateHighPassLabel();
    void updateLengthLabel();
    // Keeps a value; false when it is the one the labels already show.
    static bool keep (std::optional<float>& field, float value) noexcept;

    std::unique_ptr<Thumbnail> thumbnail;
    Bindings bindings;

    // Empty until the first message, so that the first value always makes its label.
    std::optional<float> attack;
    std::optional<float> hold;
    std::optional<float> decay;
    std::optional<float> tempo;
    std::optional<float> highPass;
    std::optional<float> endFrequency;
    juce::String noteLabel;
    juce::String lastPreviewedPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlThumbnail)
};
