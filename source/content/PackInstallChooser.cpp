/*
 * Lets the user pick one .thd add-on pack and hands it to PresetPack with the editor's dialogue; a
 * cancelled chooser installs nothing.
 */
#include "content/PackInstallChooser.h"

#include "content/EditorPackDialogue.h"
#include "content/PresetPack.h"
#include "support/ChooserFolders.h"
#include "xmlgui/UserQuestions.h"

void chooseAndInstallPack()
{
    UserQuestions::get().chooseFile ("Select .THD add-on pack to install",
                                     ChooserFolders::startFor (ChooserFolders::addOnPack), "*.thd", false, false,
                                     [] (std::optional<juce::File> pack)
                                     {
                                         if (! pack.has_value())
                                             return;
                                         // The choice is remembered before the installation
                                         // starts, so it is kept whatever the installation's
                                         // outcome.
                                         ChooserFolders::rememberChoice (ChooserFolders::addOnPack, *pack);
                                         PresetPack::install (*pack, std::make_shared<EditorPackDialogue>());
                                     });
}
