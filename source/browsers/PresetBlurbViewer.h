#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetTranslatorThudmor;

// The description ("blurb") of the preset shown in the manager. What the user types is saved
// into the preset file 720 ms after the last keystroke, or at once when another preset is
// shown. Only typing saves: showing a preset never rewrites its file. Presets the user may
// not change (factory presets, read-only files) show their text read-only.
class PresetBlurbViewer final : public juce::Component, private juce::Timer, private juce::TextEditor::Listener
{
public:
    static constexpr int saveDelayMs = 720;

    explicit PresetBlurbViewer (PresetTranslatorThudmor* translator);
    ~PresetBlurbViewer() override;

    // Shows a preset's text; `editable` when the user may change its file.
    void showPreset (const juce::File& preset, const juce::String& blurb, bool editable);
    // Saves what is pending and shows nothing.
    void clear();
    // Saves typed text that is still waiting for its delay.
    void savePendingText();

    [[nodiscard]] const juce::File& getPreset() const noexcept { return preset; }
    [[nodiscard]] bool hasPendingText() const noexcept { return pendingText; }
    [[nodiscard]] juce::TextEditor& getEditor() noexcept { return editor; }

    // The save delay's end; public so that tests can step it.
    void timerCallback() override;
    using juce::Timer::getTimerInterval;
    using juce::Timer::isTimerRunning;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void textEditorTextChanged (juce::TextEditor&) override;

    PresetTranslatorThudmor* translator;
    juce::TextEditor editor;
    juce::File preset;
    juce::String shownText; // as shown or last saved
    bool pendingText = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBlurbViewer)
};
