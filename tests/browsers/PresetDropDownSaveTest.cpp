// Save... of the preset drop-down: the name the user types, where the preset goes, and what
// is refused.
#include "browsers/PresetDropDownRig.h"
#include "params/StringArrayPrinter.h"
#include "presets/PresetStore.h"
#include "xmlgui/LookAndFeelVM.h"
#include "xmlgui/XmlButtonVM.h"

#include <unistd.h>

TEST_F (PresetDropDownMenu, SaveAsksForANameAndNeverLosesAnExistingPreset)
{
    // The original text holds a CRLF line ending and a control byte, so any rewrite of Keep.preset
    // shows up in the byte comparison.
    const auto keep = userMain().getChildFile ("Keep.preset");
    const juce::String original = "the user's own preset, byte for byte\r\n\x01";
    // Lies one level above the user main folder, where a name that escapes the folder would land.
    const auto outside = userMain().getParentDirectory().getChildFile ("Evil.preset");
    const juce::StringArray asked{ "Save Preset" };
    const juce::StringArray overwrite{ "Save Preset", "Overwrite existing preset?" };
    // A refused name is told, then the prompt comes back with what was typed.
    const juce::StringArray refused{ "Save Preset", "Failed", "Save Preset" };

    struct Row
    {
        juce::String what;
        // An empty optional means the prompt was dismissed, as the Escape row shows.
        std::optional<juce::String> typed;
        // The button pressed for each question in turn. With the buttons Yes and No, 0 is Yes, 1
        // is No and -1 is dismissed.
        std::vector<int> answers;
        juce::StringArray questionTitles;
        juce::String savedAs;      // the preset written, below the user folder, empty for none
        juce::String failureStart; // the start of the "Failed" text
        juce::StringArray made;    // made in the user folder first: folders end in "/"
    };
    // Each sub-folder segment is trimmed and given the extension, so "Live / Set 1/Opener" is
    // saved as Live.preset/Set 1.preset/Opener.preset. A folder that already exists without the
    // extension is used as typed.
    const Row rows[]{
        { "Escape", std::nullopt, {}, asked, {}, {} },
        { "a new name", "Fresh", {}, asked, "Fresh", {} },
        { "a new name with spaces around it", "  Big Room  ", {}, asked, "Big Room", {} },
        { "No to overwrite", "Keep", { 1 }, overwrite, {}, {} },
        { "overwrite dismissed", "Keep", { -1 }, overwrite, {}, {} },
        { "Yes to overwrite", "Keep", { 0 }, overwrite, "Keep", {} },
        { "a sub-folder of the manager's",
          "Techno/My Kick",
          {},
          asked,
          "Techno.preset/My Kick",
          {},
          { "Techno.preset/" } },
        { "a sub-folder in a sub-folder",
          "Live / Set 1/Opener",
          {},
          asked,
          "Live.preset/Set 1.preset/Opener",
          {},
          { "Live.preset/Set 1.preset/" } },
        // (The manager shows it; the drop-down lists only folders with the extension.)
        { "a folder without the extension", "Plain/Kick", {}, asked, "Plain/Kick", {}, { "Plain/" } },
        { "a preset of that name in the sub-folder",
          "Techno/Keep",
          { 1 },
          overwrite,
          {},
          {},
          { "Techno.preset/Keep.preset" } },
        { "a sub-folder that is not there",
          "Nowhere/Kick",
          {},
          refused,
          {},
          "There is no sub-folder \"Nowhere\" in your presets" },
        { "a folder's own name", "Techno", {}, refused, {}, "\"Techno\" is a folder", { "Techno.preset/" } },
        { "a parent folder", "../Evil", {}, refused, {}, "A name cannot contain \"..\"" },
        { "a parent folder further in",
          "Techno/../../Evil",
          {},
          refused,
          {},
          "A name cannot contain \"..\"",
          { "Techno.preset/" } },
        { "an absolute path", outside.getFullPathName(), {}, refused, {}, "A preset name cannot be a path" },
        { "the home folder", "~/Evil", {}, refused, {}, "A preset name cannot be a path" },
        { "a backslash", "Sub\\Kick", {}, refused, {}, "A name cannot contain \"\\\"" },
        { "an empty sub-folder name",
          "Techno//Kick",
          {},
          refused,
          {},
          "\"Techno//Kick\" has an empty sub-folder",
          { "Techno.preset/" } },
        { "only a sub-folder", "Techno/", {}, refused, {}, "A name cannot be empty.", { "Techno.preset/" } },
        { "two dots", "..", {}, refused, {}, "\"..\" cannot be used as a name" },
        { "only dots", "...", {}, refused, {}, "\"...\" cannot be used as a name" },
        { "nothing", "", {}, refused, {}, "A name cannot be empty." },
        { "only spaces", "   ", {}, refused, {}, "A name cannot be empty." },
        { "a hidden file", ".Kick", {}, refused, {}, "A name cannot begin with a dot" },
        { "a full stop", "Kick.1", {}, refused, {}, PresetStore::invalidNameText },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Every row rebuilds the same user folder, so files saved by one row cannot affect the
        // next.
        userMain().deleteRecursively();
        userMain().createDirectory();
        writeFile (keep, original);
        for (const auto& path : row.made)
            if (path.endsWith ("/"))
                userMain().getChildFile (path.dropLastCharacters (1)).createDirectory();
            else
                writeFile (userMain().getChildFile (path), original);
        // Counts every file and folder recursively. A new save must add exactly one entry, and a
        // refusal or an overwrite must add none.
        const auto before = userMain().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size();
        // Cleared for each row, so the check that nothing exists outside the folder only reflects
        // this row.
        outside.deleteFile();
        // This name is what the first prompt must offer as its initial text.
        setDataText ("preset_name_all", "Current Kick");
        rig.recorder ("manager").received.clear();
        rig.recorder ("names").received.clear();
        questions.questions.clear();
        questions.texts = { row.typed };
        questions.answers = { row.answers.begin(), row.answers.end() };

        auto menu = makeFileMenu();
        menu.handlePick (PresetDropDown::saveItem);

        juce::StringArray titles;
        for (const auto& q : questions.questions)
            titles.add (q.title);
        // This is an ASSERT because the checks below index the second and third questions.
        ASSERT_EQ (titles, row.questionTitles);
        EXPECT_EQ (questions.questions[0].message, "Enter Preset Name");
        EXPECT_EQ (questions.questions[0].initialText, "Current Kick");
        // The overwrite question appears only when the target file already exists, as in the Keep
        // rows.
        if (titles.contains ("Overwrite existing preset?"))
        {
            EXPECT_EQ (questions.questions[1].message,
                       "A preset with this name already exists. Do you want to overwrite it?");
            EXPECT_EQ (questions.questions[1].buttons, juce::StringArray ({ "Yes", "No" }));
        }
        if (row.failureStart.isNotEmpty())
        {
            EXPECT_TRUE (questions.questions[1].message.startsWith (row.failureStart))
                << questions.questions[1].message;
            EXPECT_EQ (questions.questions[2].message, "Enter Preset Name");
            // The prompt that comes back holds the trimmed text, so "  Big Room  " would return as
            // "Big Room" and "   " returns as an empty string.
            EXPECT_EQ (questions.questions[2].initialText, row.typed->trim()) << "what was typed comes back";
        }

        const auto presets = userMain().findChildFiles (juce::File::findFilesAndDirectories, true, "*");
        EXPECT_FALSE (outside.exists());
        EXPECT_FALSE (getUserDataFolder().getChildFile ("Evil.preset").exists());
        // Rows that save nothing must leave the entry count, Keep's bytes and the published name
        // unchanged, and must send nothing to the manager.
        if (row.savedAs.isEmpty())
        {
            EXPECT_EQ (presets.size(), before) << "nothing but what was there";
            EXPECT_EQ (bytesOf (keep), juce::MemoryBlock (original.toRawUTF8(), original.getNumBytesAsUTF8()));
            EXPECT_EQ (dataText ("preset_name_all"), "Current Kick");
            EXPECT_TRUE (received ("manager").isEmpty());
            continue;
        }

        const auto saved = userMain().getChildFile (row.savedAs + ".preset");
        ASSERT_TRUE (saved.existsAsFile());
        EXPECT_TRUE (saved.loadFileAsString().contains ("<VELLMARK>"));
        // Overwriting Keep replaces a file that is already counted. Every other save adds one
        // entry, because its sub-folders were already made from the made list.
        EXPECT_EQ (presets.size(), saved == keep ? before : before + 1) << "no temporary file is left behind";
        EXPECT_EQ (dataText ("preset_name_all"), saved.getFileNameWithoutExtension()) << "the preset's own name";
        EXPECT_EQ (received ("names"), juce::StringArray ("xml preset_name_all"));
        EXPECT_EQ (received ("manager"), juce::StringArray ("refresh")) << "the manager rereads the user folder";
        // Plain has no extension, so the rebuilt file list would not contain this preset.
        if (! row.savedAs.startsWith ("Plain/"))
            EXPECT_TRUE (menu.getFiles().contains (saved.getFullPathName())) << "the menu was built again";
    }
}

TEST_F (PresetDropDownMenu, SavingIntoAFolderThatCannotBeWrittenSaysSo)
{
    // Root ignores the read-only flag, so the write would succeed and the test would mean nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";

    auto menu = makeFileMenu();
    // The folder is locked only around the pick and unlocked before any ASSERT, so a failing check
    // cannot leave it read-only.
    userMain().setReadOnly (true);
    questions.texts = { juce::String ("Locked") };
    menu.handlePick (PresetDropDown::saveItem);
    userMain().setReadOnly (false);

    // Exactly two questions: the name prompt, then the failure. No prompt comes back after a write
    // error.
    ASSERT_EQ (questions.questions.size(), 2u);
    EXPECT_EQ (questions.questions[1].title, "Failed");
    EXPECT_EQ (questions.questions[1].message, "Cannot write to "
                                                   + userMain().getChildFile ("Locked.preset").getFullPathName()
                                                   + ".  Check permissions?");
    EXPECT_TRUE (received ("manager").isEmpty());
}

// The Save prompt as the desktop shows it: a name that would leave the presets folder is
// refused with the reason, and the prompt comes back holding what was typed.
TEST (PresetDropDownPicture, TheSavePromptComesBackWithARefusedName)
{
    // This test has no fixture, so it clears the user presets itself.
    getUserDataFolder().getChildFile ("Presets").deleteRecursively();
    WidgetTestRig rig (PresetDropDownDocument::text);
    LookAndFeelVM look;
    look.makeDefault();
    // Clears the default look and feel on every exit, including an early ASSERT return, before the
    // local look is destroyed.
    const juce::ScopeGuard restoreLook ([] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); });
    auto& button = *rig.get<XmlButtonVM> ("file").getButton();
    PresetDropDown menu (rig.store, rig.store.getKeyIndex ("file"), "main", "all", nullptr);
    // Unlike the fixture tests, this call passes the on-screen button, and real modal boxes appear
    // for waitForBox to find.
    menu.handlePick (PresetDropDown::saveItem, &button);

    auto* prompt = waitForBox ("Save Preset");
    ASSERT_NE (prompt, nullptr);
    ASSERT_NE (prompt->getTextEditor ("text"), nullptr);
    prompt->getTextEditor ("text")->setText ("../Outside Kick");
    // Ending with 1 confirms the prompt. The 0 at the end dismisses it instead.
    prompt->exitModalState (1);

    auto* refusal = waitForBox ("Failed");
    ASSERT_NE (refusal, nullptr);
    EXPECT_TRUE (hasDrawing (writeSnapshot (*refusal, "save-prompt-refusal"), refusal->getLocalBounds()));
    refusal->exitModalState (1);

    auto* again = waitForBox ("Save Preset");
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getTextEditorContents ("text"), "../Outside Kick");
    EXPECT_TRUE (hasDrawing (writeSnapshot (*again, "save-prompt-after-refused-name"), again->getLocalBounds()));
    again->exitModalState (0);
    // Gives the message loop time to finish closing the boxes before checking that the refused
    // name wrote nothing.
    runMessageLoopFor (50);
    EXPECT_FALSE (getUserDataFolder().getChildFile ("Presets/Outside Kick.preset").exists());
}
