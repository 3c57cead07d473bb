/*
 * Walks the user through making attack banks: an introduction, a chooser of files and folders,
 * then for each chosen source a name question, an overwrite question when the bank exists, and the
 * bank's creation, and at the end an offer to choose more. Each step runs in a callback holding a
 * shared_ptr to the wizard, which therefore lives only while a question is open. A cancelled name,
 * an unusable name, a refused overwrite or a failed bank each move on to the next source instead
 * of stopping the run.
 */
#include "content/SetupWizard.h"

#include "content/AttackBankMaker.h"
#include "support/Folders.h"
#include "support/PluginLogs.h"
#include "xmlgui/UserQuestions.h"

void SetupWizard::run (juce::Component* associated)
{
    logDebug ("runWizard", "running wizard");
    // Shared, because every later step is a callback that keeps it alive.
    auto wizard = std::make_shared<SetupWizard> (associated);
    UserQuestions::get().ask (
        juce::MessageBoxIconType::InfoIcon, introTitle, introText, {}, [wizard] (int) { wizard->chooseSources(); },
        associated);
}

juce::File SetupWizard::bankFileFor (const juce::String& name)
{
    // The name is the user's text, never a path: it must not leave the attack folder.
    const auto legalName = juce::File::createLegalFileName (name.trim());
    if (legalName.isEmpty())
        return {};
    // Any extension in the name is replaced: "Drums.v2" becomes "Drums.preset".
    return getUserDataFolder().getChildFile ("Presets/attack").getChildFile (legalName).withFileExtension (".preset");
}

SetupWizard::SetupWizard (juce::Component* associatedComponent)
    : associated (associatedComponent)
{
}

void SetupWizard::chooseSources()
{
    UserQuestions::get().chooseFilesAndFolders (
        chooserTitle, [self = shared_from_this()] (juce::Array<juce::File> chosen)
        { self->nameSource (std::make_shared<juce::Array<juce::File>> (std::move (chosen)), 0); });
}

void SetupWizard::nameSource (std::shared_ptr<juce::Array<juce::File>> sources, int index)
{
    if (index >= sources->size())
    {
        askForMore();
        return;
    }

    auto self = shared_from_this();
    const auto source = (*sources)[index];
    UserQuestions::get().askText (
        nameTitle, source.getFullPathName(), source.getFileNameWithoutExtension(),
        [self, sources, index] (std::optional<juce::String> name)
        {
            // A cancelled question skips this source.
            if (! name.has_value())
            {
                self->nameSource (sources, index + 1);
                return;
            }

            const auto bank = bankFileFor (*name);
            // An empty File means the name had no legal characters left.
            if (bank == juce::File())
            {
                UserQuestions::get().ask (
                    juce::MessageBoxIconType::WarningIcon, errorTitle, "A bank needs a name: the folder was skipped.",
                    {}, [self, sources, index] (int) { self->nameSource (sources, index + 1); }, self->associated);
                return;
            }

            if (! bank.existsAsFile())
            {
                self->writeBank (sources, index, bank);
                return;
            }

            UserQuestions::get().ask (
                juce::MessageBoxIconType::WarningIcon, overwriteTitle, "Overwrite " + bank.getFileName() + "?",
                { "OK", "Cancel" },
                [self, sources, index, bank] (int answer)
                {
                    // Button 0 is "OK"; any other answer skips this source.
                    if (answer == 0)
                        self->writeBank (sources, index, bank);
                    else
                        self->nameSource (sources, index + 1);
                },
                self->associated);
        },
        associated);
}

void SetupWizard::writeBank (std::shared_ptr<juce::Array<juce::File>> sources, int index, const juce::File& bank)
{
    (void) bank.getParentDirectory().createDirectory();
    // An empty text means the bank was made.
    const auto error = makeAttackBank ((*sources)[index], bank);
    if (error.isEmpty())
    {
        nameSource (sources, index + 1);
        return;
    }

    auto self = shared_from_this();
    UserQuestions::get().ask (
        juce::MessageBoxIconType::WarningIcon, errorTitle, error, {},
        [self, sources, index] (int) { self->nameSource (sources, index + 1); }, associated);
}

void SetupWizard::askForMore()
{
    UserQuestions::get().ask (
        juce::MessageBoxIconType::QuestionIcon, moreTitle, moreText, { "Yes", "No" },
        [self = shared_from_this()] (int answer)
        {
            // Any other answer ends the wizard; it is freed once this last callback is gone.
            if (answer == 0)
                self->chooseSources();
        },
        associated);
}
