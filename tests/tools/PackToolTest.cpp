/*
 * Runs the pack tool as a separate process against a scratch folder and the user data folder,
 * checking its help text, a full build-and-install round trip and its one-line failures. Every run
 * goes through pack, which adds the factory folder to the arguments. Workshop gives each test a
 * source folder of three factory presets, a readme, a small PNG and an empty output folder, all
 * inside one ScopedTestFolder. namesIn snapshots a folder so a test can show that nothing was left
 * behind. The tests that install or refuse to install clear the user data folder's Sounds and
 * Presets first, so results do not depend on earlier runs.
 */
#include "ToolProcess.h"
#include "common/TestEnvironment.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// The factory folder serves twice: as the source of the presets Workshop copies, and as the
// --factory-dir of every tool run.
const juce::File factory (THUDMOR_FACTORY_DIR);

// The arguments are taken by value, so appending does not touch the caller's array. The default
// captures standard error only, which is where the failure test reads its one-line messages.
ToolRun pack (juce::StringArray arguments, int streams = juce::ChildProcess::wantStdErr)
{
    // The option goes after the command's own words, so { "install", X } runs as install X
    // --factory-dir F.
    arguments.addArray ({ "--factory-dir", factory.getFullPathName() });
    return runTool (THUDMOR_PACK_TOOL, arguments, streams);
}

// Everything in a folder, hidden files (such as a staging folder) included.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    // This lists files and folders recursively, so a leftover staging folder shows up as an extra
    // name. Sorting keeps comparisons independent of the order the directory lists them in.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getRelativePathFrom (folder));
    names.sort (false);
    return names;
}

// The kind is the preset category folder: "main" for ordinary presets, "attack" for attack banks.
juce::File addOnPacks (const char* kind)
{
    return getUserDataFolder().getChildFile ("Presets").getChildFile (kind).getChildFile ("Add-On Packs.preset");
}

void removeInstalledPacks()
{
    for (const auto* name : { "Sounds", "Presets" })
    {
        const auto folder = getUserDataFolder().getChildFile (name);
        // Read-only flags are cleared recursively first, so read-only entries cannot block the
        // deletion.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }
}

// A sound designer's folder: factory presets (their samples in the factory), a readme and a picture.
struct Workshop
{
    // Only the last part of each path becomes the file name, so "Techno.preset/Rumble" is copied
    // as Kicks/Rumble.preset. Copy results are ignored; the build's preset count would catch a
    // missing file.
    Workshop()
    {
        for (const auto* preset : { "Techno.preset/Rumble", "House.preset/Deep House", "Default" })
            (void) factory.getChildFile ("Presets/main/" + juce::String (preset) + ".preset")
                .copyFileTo (
                    presets.getChildFile (juce::String (preset).fromLastOccurrenceOf ("/", false, false) + ".preset"));
        (void) readme.replaceWithText ("Three kicks.\nFree to use.");
        // A cleared 64 by 48 RGB picture. Its stream closes when the constructor ends, before any
        // test reads cover.png.
        juce::Image picture (juce::Image::RGB, 64, 48, true);
        juce::FileOutputStream stream (image);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    // folder must stay the first member, because the lambdas that create presets and output use
    // it, and members are built in declaration order.
    ScopedTestFolder folder{ "pack-tool" };
    juce::File presets = [this]
    {
        const auto f = folder.get().getChildFile ("Kicks");
        (void) f.createDirectory();
        return f;
    }();
    juce::File readme = folder.get().getChildFile ("readme source.txt");
    juce::File image = folder.get().getChildFile ("cover.png");
    // The output folder is kept apart from the sources, so a test can check that only the .thd
    // lands in it.
    juce::File output = [this]
    {
        const auto f = folder.get().getChildFile ("out");
        (void) f.createDirectory();
        return f;
    }();
};
} // namespace

// The usage lines are read from standard output.
TEST (PackTool, HelpNamesBothCommands)
{
    const auto run = runTool (THUDMOR_PACK_TOOL, { "--help" }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (
        run.output.contains ("thudmor-pack build FOLDER -o PACK.thd --name NAME --author AUTHOR --readme FILE"));
    EXPECT_TRUE (run.output.contains ("thudmor-pack install PACK.thd [--yes]"));
}

TEST (PackTool, BuildsAPackThatInstallsWithYesOnly)
{
    // Starting with no installed packs makes the later check that nothing was installed
    // meaningful.
    removeInstalledPacks();
    const Workshop workshop;
    const auto thd = workshop.output.getChildFile ("Three Kicks.thd");

    const auto built = pack ({ "build", workshop.presets.getFullPathName(), "-o", thd.getFullPathName(), "--name",
                               "Three Kicks", "--author", "Ann Artist", "--readme", workshop.readme.getFullPathName(),
                               "--image", workshop.image.getFullPathName() },
                             juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_EQ (built.exitCode, 0) << built.output;
    // The counts come from the three copied presets, whose attack samples number four, and the one
    // attack bank the tool makes from them.
    EXPECT_EQ (nonEmptyLines (built.output),
               juce::StringArray ("wrote " + thd.getFullPathName() + " (3 presets, 4 samples, an attack bank)"));
    EXPECT_EQ (namesIn (workshop.output), juce::StringArray ("Three Kicks.thd")) << "nothing else stays behind";
    {
        juce::ZipFile zip (thd);
        for (const auto* entry : { "readme.txt", "thudmor1.txt", "image.png", "attack_presets/Three Kicks.preset",
                                   "presets/Rumble.preset", "attack_samples/01 Tight.wav" })
            EXPECT_NE (zip.getEntry (entry), nullptr) << entry;
        // Six entries are checked by name; the total of 11 catches any extra or missing entry.
        EXPECT_EQ (zip.getNumEntries(), 11);
    }

    // Without --yes the pack is only looked at: what it is and what it holds, as the
    // plug-in's installation box shows it.
    const auto asked =
        pack ({ "install", thd.getFullPathName() }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    // Exit code 1 marks a pack that was read and listed but not installed.
    EXPECT_EQ (asked.exitCode, 1);
    EXPECT_EQ (nonEmptyLines (asked.output),
               juce::StringArray ({ "Pack: Three Kicks", "Author: Ann Artist", "Readme:", "  Three kicks.",
                                    "  Free to use.", "Presets (3):", "  Deep House", "  Default", "  Rumble",
                                    "Attack banks (1):", "  Three Kicks", "Samples (4):", "  01 Tight.wav",
                                    "  01 White Short.wav", "  03 Soft.wav", "  05 Hard.wav",
                                    "thudmor-pack: \"Three Kicks\" by Ann Artist was not installed: run again with "
                                    "--yes to install it" }))
        << asked.output;
    // The look-only run must not create the add-on folder.
    EXPECT_FALSE (addOnPacks ("main").exists());

    // The second pass checks that installing over an existing installation succeeds with the same
    // message.
    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE (time == 0 ? "first installation" : "again");
        const auto installed = pack ({ "install", thd.getFullPathName(), "--yes" },
                                     juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        ASSERT_EQ (installed.exitCode, 0) << installed.output;
        // Here the count is 4: the three presets plus the attack bank listed above.
        EXPECT_EQ (nonEmptyLines (installed.output),
                   juce::StringArray ("installed \"Three Kicks\" by Ann Artist (4 presets) into "
                                      + getUserDataFolder().getFullPathName()));
    }
    // Main presets, the attack bank and the samples each go under a folder named after the pack.
    EXPECT_TRUE (addOnPacks ("main").getChildFile ("Three Kicks.preset/Rumble.preset").existsAsFile());
    EXPECT_TRUE (addOnPacks ("attack").getChildFile ("Three Kicks.preset/Three Kicks.preset").existsAsFile());
    EXPECT_TRUE (getUserDataFolder().getChildFile ("Sounds/Three Kicks/01 Tight.wav").existsAsFile());
    // Cleans up so later tests and runs start from no installed pack.
    removeInstalledPacks();
}

TEST (PackTool, FailuresExitWithOneLineAndLeaveNothingBehind)
{
    removeInstalledPacks();
    const Workshop workshop;
    const auto thd = workshop.output.getChildFile ("Kicks.thd").getFullPathName();
    const auto folder = workshop.presets.getFullPathName();
    const auto readme = workshop.readme.getFullPathName();
    // A .thd that is plain text, for the corrupt-pack case.
    const auto notAZip = workshop.output.getChildFile ("notes.thd");
    (void) notAZip.replaceWithText ("not a pack");
    // A preset that names no sample, so the folder yields the "no attack sample" failure.
    const auto silent = workshop.folder.get().getChildFile ("Silent");
    (void) silent.getChildFile ("Quiet.preset").create();
    (void) silent.getChildFile ("Quiet.preset").replaceWithText ("<VELLMARK><float body_decay=\"100\"/></VELLMARK>");
    const auto empty = workshop.folder.get().getChildFile ("Empty");
    (void) empty.createDirectory();
    // Two characters, for the "Info text too short" case.
    const auto tinyReadme = workshop.folder.get().getChildFile ("tiny.txt");
    (void) tinyReadme.replaceWithText ("ok");

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        juce::String line;
    };
    const auto build = [&] (const juce::String& source, const juce::String& output, const juce::String& name,
                            const juce::String& readmeFile)
    {
        juce::StringArray arguments{ "build", source, "-o", output, "--name", name };
        arguments.addArray ({ "--author", "Me", "--readme", readmeFile });
        return arguments;
    };
    // Exit code 2 marks a malformed command line; exit code 1 marks well-formed arguments whose
    // files or values fail.
    const Case cases[] = {
        { {}, 2, "thudmor-pack: no command given (see --help)" },
        { { "frobnicate" }, 2, "thudmor-pack: unknown command frobnicate (build or install; see --help)" },
        { { "build", "--bogus" }, 2, "thudmor-pack: unknown option --bogus (see --help)" },
        { { "build", folder }, 2, "thudmor-pack: build needs -o PACK.thd" },
        { { "build", folder, "-o", thd, "--name", "Kick Pack" }, 2, "thudmor-pack: build needs --author" },
        { { "install" }, 2, "thudmor-pack: install needs the pack file" },
        { { "install", thd, "--name", "x" }, 2, "thudmor-pack: install takes only the pack and --yes" },
        { build (folder, thd, "Abc", readme), 1, "thudmor-pack: Pack name too short" },
        { build (folder, thd, "Kick_Pack", readme), 1, "thudmor-pack: Pack name contains invalid characters" },
        { build (folder, thd, "Kick Pack", tinyReadme.getFullPathName()), 1, "thudmor-pack: Info text too short" },
        { build (folder, thd, "Kick Pack", readme + ".missing"), 1,
          "thudmor-pack: no such readme file: " + readme + ".missing" },
        { build (folder + "/nowhere", thd, "Kick Pack", readme), 1,
          "thudmor-pack: no such folder: " + folder + "/nowhere" },
        { build (folder, workshop.output.getChildFile ("Kicks.zip").getFullPathName(), "Kick Pack", readme), 1,
          "thudmor-pack: the pack must be a .thd file: "
              + workshop.output.getChildFile ("Kicks.zip").getFullPathName() },
        { build (empty.getFullPathName(), thd, "Kick Pack", readme), 1,
          "thudmor-pack: no preset to pack: " + empty.getFullPathName()
              + " holds no readable .preset file (sub-folders are not packed)" },
        { build (silent.getFullPathName(), thd, "Kick Pack", readme), 1,
          "thudmor-pack: no preset has an attack sample, and a pack without samples does not install" },
        { [&]
          {
              // The readme, a text file, is passed as the picture, so loading the image fails.
              auto arguments = build (folder, thd, "Kick Pack", readme);
              arguments.addArray ({ "--image", readme });
              return arguments;
          }(),
          1,
          "thudmor-pack: cannot use the picture " + readme
              + " (not a PNG, JPEG or GIF, or larger than 8192 pixels a side)" },
        { { "install", thd }, 1, "thudmor-pack: no such pack: " + thd },
        { { "install", notAZip.getFullPathName(), "--yes" },
          1,
          "thudmor-pack: Add-on pack is corrupt. Speak to the provider of your pack." },
    };

    // Each case must leave the workshop exactly as this snapshot shows: no partial .thd and no
    // staging folder.
    const auto before = namesIn (workshop.folder.get());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto run = pack (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_EQ (nonEmptyLines (run.output), juce::StringArray (c.line));
        EXPECT_EQ (namesIn (workshop.folder.get()), before);
        // No failing case, including the corrupt install, may create the add-on folder.
        EXPECT_FALSE (getUserDataFolder().getChildFile ("Presets/main/Add-On Packs.preset").exists());
    }
}
