/*
 * Raises the compatibility question from a timer and records the answer. Each tick checks the
 * attached store: while its latest-mode flag is false and no question is up, the dialog is shown.
 * Any answer sets the flag, so the question is not raised again. Any answer but No also switches
 * to the translator's latest mode and applies that mode's ranges.
 */
#include "presets/XmlCompatModeWindow.h"

#include "core/EditHistory.h"
#include "params/EditorParameterStore.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetTranslatorThudmor.h"

const juce::String XmlCompatModeWindow::questionText =
    "Loading session created with Thudmor Version 1.1\n\n"
    "Some automation settings have changed. Press NO to run in compatibility mode.  This will limit the range of "
    "automation to ensure a consistent sound.\n\n"
    "Otherwise, if you are not automating Thudmor, press YES to move to the latest settings.\n\n"
    "To change this setting later push the INFO button. See manual for more details.";

XmlCompatModeWindow::XmlCompatModeWindow()
{
    // Yes is added first and No second, the order of yesAnswer (0) and noAnswer (1).
    dialog.addButton ("Yes");
    dialog.addButton ("No");
    startTimer (checkIntervalMs);
}

XmlCompatModeWindow::~XmlCompatModeWindow()
{
    stopTimer();
    dialog.setListener (nullptr);
}

void XmlCompatModeWindow::configure (const juce::XmlElement&, juce::Component* parent)
{
    if (parent != nullptr)
        parent->addChildComponent (dialog);
    dialog.setListener (this);
}

void XmlCompatModeWindow::timerCallback()
{
    if (store == nullptr || showing || store->getParameterStore().isLatestCompatibilityMode.load())
        return;

    showing = true;
    dialog.show (questionText);
}

void XmlCompatModeWindow::dialogButtonClicked (int answer)
{
    if (store == nullptr)
        return;

    const EditHistory::ScopedStep step (store->getEditHistory(), "Compatibility Mode");
    auto& parameters = store->getParameterStore();

    // Anything but "No" (a dismissal included) moves the project on.
    if (answer != noAnswer)
    {
        if (auto* translator = store->getTranslator())
        {
            const auto latest = translator->getLatestCompatibilityMode();
            parameters.setCompatibilityMode (latest);
            translator->applyCompatibilityMode (latest, parameters);
        }
    }

    // The flag is set after No too, so keeping the old mode is also a final answer.
    parameters.isLatestCompatibilityMode = true;
    showing = false;
}
