#pragma once

#include "xmlgui/GenericDialog.h"
#include "xmlgui/XmlComponentInterface.h"

// Asks once, after a project saved by the older version was restored, whether to keep its
// compatibility mode or move to the latest settings. The question is raised from a timer
// because the restore can happen before the editor exists or on another thread: the
// processor only leaves a flag, and the editor notices it within one tick.
class XmlCompatModeWindow final : public juce::Component,
                                  public XmlComponentInterface,
                                  private juce::Timer,
                                  private GenericDialog::Listener
{
public:
    static constexpr int checkIntervalMs = 1500;
    static constexpr int yesAnswer = 0;
    static constexpr int noAnswer = 1;
    static const juce::String questionText;

    XmlCompatModeWindow();
    ~XmlCompatModeWindow() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;

    [[nodiscard]] GenericDialog& getDialog() noexcept { return dialog; }
    [[nodiscard]] bool isShowing() const noexcept { return showing; }

    // One check for a pending question, as the timer makes it.
    void timerCallback() override;

private:
    void dialogButtonClicked (int answer) override;

    GenericDialog dialog;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlCompatModeWindow)
};
