#include "content/PackInstallChooser.h"

#include "content/EditorPackDialogue.h"
#include "content/PresetPack.h"
#include "xmlgui/UserQuestions.h"

void chooseAndInstallPack()
{
    UserQuestions::get().chooseFile ("Select .THD add-on pack to install",
                                     juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.thd", false,
                                     false,
                                     [] (std::optional<juce::File> pack)
                                     {
                                         if (pack.has_value())
                                             PresetPack::install (*pack, std::make_shared<EditorPackDialogue>());
                                     });
}
