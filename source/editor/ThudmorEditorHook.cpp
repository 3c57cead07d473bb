#include "editor/ThudmorEditorHook.h"

#include "core/processor/EditorHook.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "support/PluginLogs.h"
#include "xmlgui/EditorArtwork.h"
#include "xmlgui/LookAndFeelResources.h"

namespace
{
class ThudmorEditorHook final : public EditorHook
{
public:
    juce::AudioProcessorEditor* createEditor (VellmarkKick7702AudioProcessor& processor) override
    {
        return new VellmarkKick7702AudioProcessorEditor (processor);
    }

private:
    // The process-wide fonts and look, counted by instance.
    LookAndFeelResources::Share lookAndFeelResources;
    // Counts only: the editors' artwork, once decoded, stays while the instance lives, so
    // reopening the editor does not decode it again.
    EditorArtwork::Share editorArtwork;
};
} // namespace

void installThudmorEditor()
{
    // The log's "no write access" warning becomes an alert box once a plug-in exists; this
    // runs before any processor writes its first log line.
    PluginLogs::setWarningPresenter (
        [] (const juce::String& title, const juce::String& text)
        {
            juce::MessageManager::callAsync (
                [title, text]
                { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text); });
        });

    EditorHook::install ([] { return std::make_unique<ThudmorEditorHook>(); });
}
