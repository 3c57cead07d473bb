#include "common/GuiTestSupport.h"
#include "common/TestEnvironment.h"
#include "content/SetupWizard.h"
#include "content/ThudmorWizard.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetStore.h"
#include "support/Folders.h"
#include "support/PluginProperties.h"
#include "xmlgui/LookAndFeelVM.h"

#include <gtest/gtest.h>

namespace
{
// The processor registers the settings the screen refers to, as in a host.
struct WelcomeRig
{
    WelcomeRig()
    {
        // Drawn as in the editor, whose content holds the plug-in's look and feel.
        screen.setLookAndFeel (&lookAndFeel);
        screen.setBounds (0, 0, 222, 750);
    }
    ~WelcomeRig() { screen.setLookAndFeel (nullptr); }

    VellmarkKick7702AudioProcessor processor;
    PluginProperties::Share properties;
    // Shown on startup, as on a fresh machine, before the screen takes the setting.
    const bool showsOnStartup = [this]
    { return (bool) (properties.get().getValue ("RunWizardOnOpen") = true).getValue(); }();
    LookAndFeelVM lookAndFeel;
    ThudmorWizard screen;
    SyntheticMouse mouse;

    void click (juce::Component& target) { mouse.click (target, SyntheticMouse::centreOf (target)); }
};

juce::File attackFolder() { return getUserDataFolder().getChildFile ("Presets/attack"); }

juce::String sampleOfBank (const juce::File& bank)
{
    const auto xml = juce::parseXML (bank);
    if (xml == nullptr)
        return "(unreadable)";
    const auto* entry = xml->getChildByName ("data") != nullptr
                            ? xml->getChildByName ("data")->getChildByName ("attack_file")
                            : nullptr;
    return entry != nullptr && entry->getChildByName ("file") != nullptr
               ? entry->getChildByName ("file")->getStringAttribute ("name")
               : "(no sample)";
}

juce::StringArray titlesOf (const ScriptedQuestions& questions)
{
    juce::StringArray titles;
    for (const auto& question : questions.questions)
        titles.add (question.title);
    return titles;
}

// A folder of samples as a user has them: several formats and things that are no audio.
juce::File makeSampleFolder (const juce::File& parent, const juce::String& name, const juce::StringArray& files)
{
    const auto folder = parent.getChildFile (name);
    for (const auto& file : files)
        EXPECT_TRUE (folder.getChildFile (file).create());
    return folder;
}
} // namespace

TEST (WelcomeScreen, FitsTheGreetingButtonsSwitchAndOfferAboveTheLogo)
{
    WelcomeRig rig;
    auto& screen = rig.screen;
    const auto tour = rig.screen.getRunTourButton().getBounds();

    // Three buttons a step apart below the text, then the switch and the offer, all above the
    // logo strip at the bottom.
    EXPECT_EQ (tour.getX(), 14);
    EXPECT_GT (tour.getY(), 90 + 100);
    EXPECT_EQ (screen.getRunWizardButton().getBounds(), tour.translated (0, 34));
    EXPECT_EQ (screen.getGetStartedButton().getBounds(), tour.translated (0, 68));
    EXPECT_EQ (screen.getStartupSwitch().getBounds(), juce::Rectangle<int> (16, tour.getY() + 130, 208, 14));
    EXPECT_EQ (screen.getContentPane().getBounds(), juce::Rectangle<int> (14, tour.getY() + 192, 194, 90));
    EXPECT_LE (screen.getContentPane().getBottom(), 750 - 10 - 47);
    EXPECT_TRUE (screen.getStartupSwitch().getShowLabel());
    EXPECT_EQ (screen.getStartupSwitch().getName(), "Show this screen on startup");

    screen.setVisible (true);
    const auto picture = writeSnapshot (screen, "welcome-screen");
    EXPECT_TRUE (hasDrawing (picture, { 10, 120, 202, 60 })) << "no greeting";
    EXPECT_TRUE (hasDrawing (picture, { 10, 750 - 57, 172, 47 })) << "no logo";
    EXPECT_TRUE (hasDrawing (picture, screen.getContentPane().getBounds())) << "no additional content offer";
    (void) writeSnapshot (screen, "welcome-screen-zoom-2", 2.0f);
}

TEST (WelcomeScreen, GetStartedClosesTheScreenAndAMessageBringsItBack)
{
    WelcomeRig rig;
    rig.screen.setVisible (true);
    rig.click (rig.screen.getGetStartedButton());
    EXPECT_FALSE (rig.screen.isVisible());

    rig.screen.postMessage (new juce::Message());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.screen.isVisible(); }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.screen.getAlpha() == 1.0f; }, 2000));
}

// The switch is the setting itself: flipping it writes the settings file at once.
TEST (WelcomeScreen, TheStartupSwitchWritesTheSetting)
{
    WelcomeRig rig;
    const PluginProperties::Share properties;
    auto& setting = properties.get().getValue ("RunWizardOnOpen");
    ASSERT_TRUE ((bool) setting.getValue());
    EXPECT_TRUE (rig.screen.getStartupSwitch().getToggleState());

    rig.click (rig.screen.getStartupSwitch());
    EXPECT_FALSE ((bool) setting.getValue());
    // Values tell their listeners on the next message.
    EXPECT_TRUE (runMessageLoopUntil (
        [] { return getSettingsFile().loadFileAsString().contains ("name=\"RunWizardOnOpen\" val=\"0\""); }, 1000))
        << getSettingsFile().loadFileAsString();

    // Set elsewhere, the switch follows.
    setting = true;
    EXPECT_TRUE (rig.screen.getStartupSwitch().getToggleState());
}

// A folder of mixed files becomes a bank that starts on its first WAV or AIFF file; the name
// asked for is the folder's, and the bank is what the attack presets load.
TEST (WelcomeScreen, TheWizardTurnsFoldersIntoAttackBanksThatLoad)
{
    WelcomeRig rig;
    const ScopedTestFolder samples ("user-samples");
    const auto kicks =
        makeSampleFolder (samples.get(), "Kicks", { "c kick.aiff", "b kick.WAV", "a kick.flac", "notes.txt" });
    const auto mixed = makeSampleFolder (samples.get(), "My.Kicks", { "one.aif", "cover.png" });
    const auto onlyFlac = makeSampleFolder (samples.get(), "Lossless", { "a.flac", "b.flac" });
    const auto text = samples.get().getChildFile ("readme.txt");
    ASSERT_TRUE (text.create());

    ScriptedQuestions questions;
    questions.files = { kicks, std::nullopt, mixed, onlyFlac, text };
    questions.texts = { juce::String ("Kicks"), juce::String ("My.Kicks"), juce::String ("Lossless"),
                        juce::String ("Notes") };
    // The introduction, then "Add more folders?" after each round (also after the cancelled
    // one) and the two errors, until the last "No".
    questions.answers = { 0, 0, 0, 0, 0, 0, 0, 1 };
    rig.click (rig.screen.getRunWizardButton());

    EXPECT_EQ (titlesOf (questions),
               juce::StringArray (
                   { "Installation Wizard", "Select folder(s) with kick drum sounds", "What should I call this folder?",
                     "Add more folders?", "Select folder(s) with kick drum sounds", "Add more folders?",
                     "Select folder(s) with kick drum sounds", "What should I call this folder?", "Add more folders?",
                     "Select folder(s) with kick drum sounds", "What should I call this folder?", "Error",
                     "Add more folders?", "Select folder(s) with kick drum sounds", "What should I call this folder?",
                     "Error", "Add more folders?" }));
    ASSERT_GT (questions.questions.size(), 2u);
    EXPECT_EQ (questions.questions[2].message, kicks.getFullPathName());
    EXPECT_EQ (questions.questions[2].initialText, "Kicks");
    EXPECT_EQ (questions.questions[11].message,
               "No WAV or AIFF files found (in folder " + onlyFlac.getFullPathName() + ")");
    EXPECT_EQ (questions.questions[15].message, "Not a supported audio file readme.txt");

    EXPECT_EQ (sampleOfBank (attackFolder().getChildFile ("Kicks.preset")),
               kicks.getChildFile ("b kick.WAV").getFullPathName());
    EXPECT_EQ (sampleOfBank (attackFolder().getChildFile ("My.preset")),
               mixed.getChildFile ("one.aif").getFullPathName());
    EXPECT_FALSE (attackFolder().getChildFile ("Lossless.preset").exists());
    EXPECT_FALSE (attackFolder().getChildFile ("Notes.preset").exists());

    // Loaded like any bank: the layer's sample and the first layer switched on.
    auto& parameters = rig.processor.getParameterStore();
    PresetStore bankStore ("attack", false, &rig.processor.getPresetTranslator(), nullptr);
    bankStore.setParameterStore (&parameters);
    ASSERT_TRUE (bankStore.loadByName ("Kicks"));
    const auto entry = parameters.getNonParameterDataCopy ("attack_file");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getChildByName ("file")->getStringAttribute ("name"),
               kicks.getChildFile ("b kick.WAV").getFullPathName());
}

TEST (WelcomeScreen, TheWizardAsksBeforeReplacingABankAndKeepsItOnCancel)
{
    WelcomeRig rig;
    const ScopedTestFolder samples ("user-samples");
    const auto first = makeSampleFolder (samples.get(), "First", { "1.wav" });
    const auto second = makeSampleFolder (samples.get(), "Second", { "2.wav" });
    const auto bank = attackFolder().getChildFile ("Replaced.preset");

    for (const auto& [source, overwrite, expected] :
         { std::tuple{ first, -1, first.getChildFile ("1.wav") }, std::tuple{ second, 1, first.getChildFile ("1.wav") },
           std::tuple{ second, 0, second.getChildFile ("2.wav") } })
    {
        ScriptedQuestions questions;
        questions.files = { source };
        questions.texts = { juce::String ("Replaced") };
        questions.answers = { 0 };
        if (overwrite >= 0)
            questions.answers.push_back (overwrite);
        rig.screen.runWizard();

        const auto titles = titlesOf (questions);
        EXPECT_EQ (titles.contains ("File Already Exists"), overwrite >= 0);
        if (overwrite >= 0)
        {
            EXPECT_EQ (questions.questions[3].message, "Overwrite Replaced.preset?");
        }
        EXPECT_EQ (sampleOfBank (bank), expected.getFullPathName());
    }

    // A name is the user's text, never a path out of the attack folder.
    EXPECT_EQ (SetupWizard::bankFileFor ("../../Escape").getParentDirectory(), attackFolder());
    EXPECT_EQ (SetupWizard::bankFileFor ("   "), juce::File());
}

namespace
{
// The desktop's own boxes for the wizard's questions, with the folder choice answered from a
// script (a native chooser is another program).
class DesktopBoxesScriptedChooser final : public UserQuestions
{
public:
    explicit DesktopBoxesScriptedChooser (juce::File folderToChoose)
        : desktop (UserQuestions::get())
        , folder (std::move (folderToChoose))
    {
        UserQuestions::setReplacement (this);
    }
    ~DesktopBoxesScriptedChooser() override { UserQuestions::setReplacement (nullptr); }

    void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
              const juce::StringArray& buttons, std::function<void (int)> onAnswer,
              juce::Component* associated) override
    {
        desktop.ask (icon, title, message, buttons, std::move (onAnswer), associated);
    }
    void askText (const juce::String& title, const juce::String& message, const juce::String& initialText,
                  std::function<void (std::optional<juce::String>)> onAnswer, juce::Component* associated) override
    {
        desktop.askText (title, message, initialText, std::move (onAnswer), associated);
    }
    void chooseFile (const juce::String&, const juce::File&, const juce::String&, bool, bool,
                     std::function<void (std::optional<juce::File>)> onChosen) override
    {
        onChosen (std::exchange (folder, {}));
    }

private:
    UserQuestions& desktop;
    juce::File folder;
};

} // namespace

// The wizard as the user meets it, in the desktop's boxes: pictures of each step, and the name
// typed into the box names the bank.
TEST (WelcomeScreen, WizardBoxesOnTheDesktop)
{
    WelcomeRig rig;
    // Boxes are drawn in the default look and feel, which the editor makes the plug-in's.
    rig.lookAndFeel.makeDefault();
    const juce::ScopeGuard restoreLook ([] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); });
    const ScopedTestFolder samples ("desktop-samples");
    const auto folder = makeSampleFolder (samples.get(), "Desk Kicks", { "01.wav" });
    const DesktopBoxesScriptedChooser questions (folder);
    rig.screen.runWizard();

    auto* intro = waitForBox ("Installation Wizard");
    ASSERT_NE (intro, nullptr);
    EXPECT_TRUE (hasDrawing (writeSnapshot (*intro, "wizard-introduction"), intro->getLocalBounds()));
    intro->exitModalState (1);

    auto* name = waitForBox ("What should I call this folder?");
    ASSERT_NE (name, nullptr);
    ASSERT_NE (name->getTextEditor ("text"), nullptr);
    EXPECT_EQ (name->getTextEditorContents ("text"), "Desk Kicks");
    name->getTextEditor ("text")->setText ("Desk Bank");
    (void) writeSnapshot (*name, "wizard-bank-name");
    name->exitModalState (1);

    auto* more = waitForBox ("Add more folders?");
    ASSERT_NE (more, nullptr);
    (void) writeSnapshot (*more, "wizard-add-more");
    more->exitModalState (2);
    runMessageLoopFor (50);

    EXPECT_EQ (sampleOfBank (attackFolder().getChildFile ("Desk Bank.preset")),
               folder.getChildFile ("01.wav").getFullPathName());
}
