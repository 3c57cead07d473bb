/*
 * Checks where the plug-in's folders come from and how stored paths are rewritten around the
 * factory folder. User data and settings follow XDG_DATA_HOME and XDG_CONFIG_HOME, with fallbacks
 * under the home folder; the factory folder comes from an override, otherwise from an
 * XDG_DATA_DIRS search or the system share folders. expandFactoryDir and contractFactoryDir
 * convert attribute values between $FACTORY_DIR and the absolute root, and resolveSamplePath picks
 * a sample file from a stored path and a backup name. Tests that set the factory override clear it
 * again, since later calls still read it.
 */
#include "support/Folders.h"

#include "common/TestEnvironment.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Base for the XDG fallback folders and for the tilde path in ResolveSamplePath.
juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
} // namespace

TEST (Folders, UserDataAndSettingsFollowTheXdgVariables)
{
    const ScopedTestFolder custom ("xdg");
    struct Case
    {
        const char* description;
        std::optional<juce::String> value;
        juce::File expectedBase; // for both variables
    };
    // Only an absolute value is used; unset, relative and empty values all fall back to
    // ~/.local/share and ~/.config, which a default File as expected base stands for.
    const Case cases[] = {
        { "set", custom.get().getFullPathName(), custom.get() },
        { "unset", std::nullopt, {} },
        { "relative", juce::String ("relative/folder"), {} },
        { "empty", juce::String(), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        const ScopedEnvironment data ("XDG_DATA_HOME", c.value);
        const ScopedEnvironment config ("XDG_CONFIG_HOME", c.value);
        const auto dataBase = c.expectedBase == juce::File() ? home().getChildFile (".local/share") : c.expectedBase;
        const auto configBase = c.expectedBase == juce::File() ? home().getChildFile (".config") : c.expectedBase;

        const auto folder = getUserDataFolder();
        EXPECT_EQ (folder, dataBase.getChildFile ("Vellmark/Thudmor"));
        // The data folder must exist as a directory once it has been asked for, whichever base was
        // used.
        EXPECT_TRUE (folder.isDirectory());
        EXPECT_EQ (getSettingsFile(), configBase.getChildFile ("Vellmark/Thud Mor.settings"));
    }
}

TEST (Folders, FactoryFolderOverrideAndInstalledLocation)
{
    const ScopedTestFolder factory ("factory");
    setFactoryFolderOverride (factory.get());
    EXPECT_EQ (getFactoryFolder(), factory.get());

    // An empty override turns it off, so the installed locations are searched again.
    setFactoryFolderOverride ({});
    {
        const ScopedEnvironment unset ("XDG_DATA_DIRS", std::nullopt);
        const juce::File local ("/usr/local/share/Vellmark/Thudmor");
        // With XDG_DATA_DIRS unset, /usr/local/share wins when its folder exists, otherwise
        // /usr/share.
        EXPECT_EQ (getFactoryFolder(), local.isDirectory() ? local : juce::File ("/usr/share/Vellmark/Thudmor"));
    }

    // The XDG data folders are searched in order; relative entries do not count.
    const ScopedTestFolder first ("data-first");
    const ScopedTestFolder second ("data-second");
    const auto installed = second.get().getChildFile ("Vellmark/Thudmor");
    ASSERT_TRUE (installed.createDirectory().wasOk());
    // The relative entry is skipped; first has no Vellmark/Thudmor yet, so second is found until
    // first gets one, which shows the entries are searched in order.
    const auto dirs = "relative:" + first.get().getFullPathName() + ":" + second.get().getFullPathName();
    {
        const ScopedEnvironment data ("XDG_DATA_DIRS", dirs);
        EXPECT_EQ (getFactoryFolder(), installed);
        ASSERT_TRUE (first.get().getChildFile ("Vellmark/Thudmor").createDirectory().wasOk());
        EXPECT_EQ (getFactoryFolder(), first.get().getChildFile ("Vellmark/Thudmor"));
    }
    {
        const ScopedEnvironment data ("XDG_DATA_DIRS", first.get().getChildFile ("none").getFullPathName());
        // When no listed folder holds an installation, the path under the listed entry is still
        // returned, although it does not exist.
        EXPECT_EQ (getFactoryFolder(), first.get().getChildFile ("none/Vellmark/Thudmor")) << "nothing installed";
    }
}

TEST (Folders, ExpandFactoryDirReplacesEveryOccurrenceInEveryAttribute)
{
    const ScopedTestFolder factory ("factory");
    setFactoryFolderOverride (factory.get());
    const auto root = factory.get().getFullPathName();

    auto xml = juce::parseXML (R"(<VELLMARK a="$FACTORY_DIR/Presets/main/x.preset" b="plain">
                                    <data><attack_file><file name="$FACTORY_DIR/Samples/k.wav"
                                        backup_name="k.wav" both="$FACTORY_DIR|$FACTORY_DIR"/>$FACTORY_DIR</attack_file></data>
                                  </VELLMARK>)");
    ASSERT_NE (xml, nullptr);
    // Expansion rewrites each matching attribute value in place, keeping the attribute order and
    // leaving text nodes alone.
    expandFactoryDir (*xml);
    setFactoryFolderOverride ({});

    EXPECT_EQ (xml->getStringAttribute ("a"), root + "/Presets/main/x.preset");
    EXPECT_EQ (xml->getAttributeName (0), "a");
    EXPECT_EQ (xml->getAttributeName (1), "b");
    EXPECT_EQ (xml->getStringAttribute ("b"), "plain");

    const auto* file = xml->getChildByName ("data")->getChildByName ("attack_file")->getChildByName ("file");
    EXPECT_EQ (file->getStringAttribute ("name"), root + "/Samples/k.wav");
    EXPECT_EQ (file->getStringAttribute ("backup_name"), "k.wav");
    EXPECT_EQ (file->getStringAttribute ("both"), root + "|" + root);
    EXPECT_EQ (file->getAttributeName (2), "both");
    // Only attribute values are expanded, never text.
    EXPECT_EQ (xml->getChildByName ("data")->getChildByName ("attack_file")->getAllSubText(), "$FACTORY_DIR");
}

// A saved state names the factory's files relative to the factory folder: exactly the folder
// or a path below it, nothing that merely begins with the same letters.
TEST (Folders, ContractFactoryDirMakesPathsBelowTheFactoryFolderRelative)
{
    const ScopedTestFolder factory ("factory");
    setFactoryFolderOverride (factory.get());
    const auto root = factory.get().getFullPathName();

    // A prefix only counts when it ends at a path separator: "root copy" and a path with the root
    // in the middle stay absolute, and a bare file name stays as it is.
    const struct
    {
        juce::String value, expected;
    } cases[] = {
        { root + "/Samples/Clicks/05 Hard.wav", "$FACTORY_DIR/Samples/Clicks/05 Hard.wav" },
        { root, "$FACTORY_DIR" },
        { root + " copy/Samples/k.wav", root + " copy/Samples/k.wav" },
        { "/elsewhere" + root + "/k.wav", "/elsewhere" + root + "/k.wav" },
        { "k.wav", "k.wav" },
    };
    for (const auto& c : cases)
    {
        juce::XmlElement state ("VELLMARK");
        auto* file =
            state.createNewChildElement ("data")->createNewChildElement ("attack_file")->createNewChildElement ("file");
        file->setAttribute ("name", c.value);
        file->setAttribute ("backup_name", "k.wav");
        contractFactoryDir (state);
        EXPECT_EQ (file->getStringAttribute ("name"), c.expected) << c.value;
        // Contraction keeps the attribute's position, so backup_name stays second.
        EXPECT_EQ (file->getAttributeName (1), "backup_name");

        // Expanding after contracting must give back every original value, including the ones that
        // were never contracted.
        expandFactoryDir (state);
        EXPECT_EQ (file->getStringAttribute ("name"), c.value) << "back again";
    }
    setFactoryFolderOverride ({});
}

// Drive-letter, relative and empty paths give an empty File whatever the backup. An existing
// absolute or tilde path is used as it is. Otherwise the backup name is resolved against the user
// data folder, or taken as it is when absolute; an empty backup yields the data folder itself, and
// a folder path counts as missing.
TEST (Folders, ResolveSamplePath)
{
    const ScopedTestFolder folder ("samples");
    const auto existing = folder.get().getChildFile ("kick.wav");
    existing.replaceWithText ("x");
    // Written to the real home folder for the tilde case and deleted at the end.
    home().getChildFile ("home kick.wav").replaceWithText ("x");
    const auto missing = folder.get().getChildFile ("gone.wav").getFullPathName();
    const auto data = getUserDataFolder();

    struct Case
    {
        juce::String path, backup;
        juce::File expected;
    };
    const Case cases[] = {
        { "C:\\Samples\\kick.wav", "kick.wav", {} },
        { "Samples/kick.wav", "kick.wav", {} },
        { "", "kick.wav", {} },
        { existing.getFullPathName(), "other.wav", existing },
        { "~/home kick.wav", "other.wav", home().getChildFile ("home kick.wav") },
        { missing, "backup.wav", data.getChildFile ("backup.wav") },
        { missing, "Sub Folder/backup.wav", data.getChildFile ("Sub Folder/backup.wav") },
        { missing, "", data },
        { missing, "/elsewhere/backup.wav", juce::File ("/elsewhere/backup.wav") },
        { folder.get().getFullPathName(), "backup.wav", data.getChildFile ("backup.wav") }, // a folder is no sample
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.path + " | " + c.backup).toStdString());
        EXPECT_EQ (resolveSamplePath (c.path, c.backup), c.expected);
    }
    home().getChildFile ("home kick.wav").deleteFile();
}
