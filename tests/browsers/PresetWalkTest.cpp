/*
 * Tests the order in which presets are listed and the NEXT and PREVIOUS walk over a tree of preset
 * folders. Each test builds a temporary tree with PresetFolderRig::build, where an entry ending in
 * "/" becomes a folder. It then compares the listing, or the paths a walk visits relative to the
 * tree's root, with the expected rows. The local walk helper applies PresetWalk::next or previous
 * over and over from a start file. When the walk's root differs from the tree's folder, the walk
 * is expected to turn round, unless a whole round finds no preset.
 */
#include "browsers/PresetWalk.h"
#include "browsers/PresetFolderRig.h"
#include "browsers/PresetListing.h"
#include "common/TestEnvironment.h"
#include "params/StringArrayPrinter.h"

#include <gtest/gtest.h>

namespace
{
// Every preset NEXT (or PREV) visits from `start` until it finds nothing, as paths below root.
juce::StringArray walk (const juce::File& root, const juce::File& walkRoot, const juce::String& start, int direction,
                        int limit = 50)
{
    juce::StringArray visited;
    // The start is resolved below root even when no such file exists, so the "Missing.preset" case
    // can begin from a preset that has gone.
    auto current = root.getChildFile (start);
    // The limit keeps a walk that turns round for ever finite: with a limit of 5 the result holds
    // exactly five entries.
    for (int i = 0; i < limit; ++i)
    {
        current = direction > 0 ? PresetWalk::next (current, walkRoot) : PresetWalk::previous (current, walkRoot);
        // The step is recorded before the check below, so a walk that ends leaves one final entry
        // for the empty File, which the expected rows spell "(none)".
        visited.add (PresetFolderRig::relative (current, root));
        if (current == juce::File())
            break;
    }
    return visited;
}
} // namespace

TEST (PresetListing, FilesComeBeforeFoldersEachSortedIgnoringCaseAndOnlyPresetsCount)
{
    const ScopedTestFolder root ("listing");
    PresetFolderRig::build (root.get(), { "b.preset", "A.preset", "c.PRESET", "z.wav", "Zed.preset/", "alpha.preset/",
                                          "Plain/", "Kick.data/", "Kick.preset", ".hidden.preset" });

    juce::StringArray names;
    for (const auto& entry : PresetListing::listEntries (root.get()))
        names.add (entry.getFileName());
    // Files come first and folders second, each sorted ignoring case: A, b, c.PRESET, Kick.preset,
    // then alpha.preset and Zed.preset. The extension's case is ignored (c.PRESET counts). z.wav,
    // the folders Plain and Kick.data, and the dot-prefixed .hidden.preset are all left out.
    EXPECT_EQ (names,
               juce::StringArray ({ "A.preset", "b.preset", "c.PRESET", "Kick.preset", "alpha.preset", "Zed.preset" }));
    // A path that is a file, or one that does not exist, lists nothing.
    EXPECT_TRUE (PresetListing::listEntries (root.get().getChildFile ("A.preset")).isEmpty()) << "a file";
    EXPECT_TRUE (PresetListing::listEntries (root.get().getChildFile ("missing")).isEmpty());
}

// Each row: the tree, where the walk starts, and every preset it then visits until it finds
// nothing ("(none)").
TEST (PresetWalk, NextAndPreviousFollowTheListingOrderAndStopAtTheEnds)
{
    struct Case
    {
        const char* description;
        juce::StringArray tree;
        const char* start;
        int direction;
        juce::StringArray expected;
    };
    const juce::StringArray nested{ "A.preset", "b.preset", "Z.preset/c.preset" };
    // Empty.preset and Hollow.preset hold no preset file at any depth, so the walk must pass over
    // them. Plain is not a preset folder, so p1.preset is never visited.
    const juce::StringArray deep{ "a.preset",
                                  "Drums.preset/d1.preset",
                                  "Drums.preset/d2.preset",
                                  "Drums.preset/Inner.preset/i1.preset",
                                  "Empty.preset/",
                                  "Hollow.preset/Nothing.preset/",
                                  "Kicks.preset/k1.preset",
                                  "Plain/p1.preset" };
    // In the last row, "Missing.preset" sorts among the files after A and b, so NEXT from it goes
    // to the folder Z.preset and reaches c.preset.
    const Case cases[] = {
        { "next across a sub-folder", nested, "A.preset", +1, { "b.preset", "Z.preset/c.preset", "(none)" } },
        { "previous back out of it", nested, "Z.preset/c.preset", -1, { "b.preset", "A.preset", "(none)" } },
        { "next: files before sub-folders, depth first, empty folders passed over",
          deep,
          "a.preset",
          +1,
          { "Drums.preset/d1.preset", "Drums.preset/d2.preset", "Drums.preset/Inner.preset/i1.preset",
            "Kicks.preset/k1.preset", "(none)" } },
        { "previous descends to the last preset of a folder",
          deep,
          "Kicks.preset/k1.preset",
          -1,
          { "Drums.preset/Inner.preset/i1.preset", "Drums.preset/d2.preset", "Drums.preset/d1.preset", "a.preset",
            "(none)" } },
        { "a preset that has gone starts from where it was",
          nested,
          "Missing.preset",
          +1,
          { "Z.preset/c.preset", "(none)" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // A fresh folder for each case keeps one tree from leaking into the next.
        const ScopedTestFolder root ("walk");
        PresetFolderRig::build (root.get(), c.tree);
        EXPECT_EQ (walk (root.get(), root.get(), c.start, c.direction), c.expected);
    }
}

// The drop-downs load factory presets through the user's store, so the walk's root is the
// user folder while the preset lies in the factory folder: it turns round inside the factory.
TEST (PresetWalk, AWalkFromOutsideItsRootWrapsAroundTheFactoryLibrary)
{
    const ScopedTestFolder installed ("installed");
    const auto factory = installed.get().getChildFile ("Presets/main");
    // The user folder exists but stays empty, so the factory presets lie outside the walk's root.
    const auto user = installed.get().getChildFile ("user/Presets/main");
    PresetFolderRig::build (factory, { "Default.preset", "Hard.preset/h1.preset", "Hard.preset/h2.preset",
                                       "Soft.preset/", "Techno.preset/t1.preset" });
    user.createDirectory();

    // With the user folder as root, NEXT from the last factory preset turns round to
    // Default.preset. The limit of 5 stops the walk after one full round.
    EXPECT_EQ (walk (factory, user, "Techno.preset/t1.preset", +1, 5),
               juce::StringArray ({ "Default.preset", "Hard.preset/h1.preset", "Hard.preset/h2.preset",
                                    "Techno.preset/t1.preset", "Default.preset" }));
    // PREVIOUS from the first preset turns round to the last one, t1, and then steps back through
    // Hard.preset. Soft.preset is empty and is never visited.
    EXPECT_EQ (walk (factory, user, "Default.preset", -1, 3),
               juce::StringArray ({ "Techno.preset/t1.preset", "Hard.preset/h2.preset", "Hard.preset/h1.preset" }));
    // Within its own root the same library ends.
    EXPECT_EQ (walk (factory, factory, "Techno.preset/t1.preset", +1), juce::StringArray ({ "(none)" }));
}

// A walk from outside the root that finds only empty folders must end rather than go round
// for ever.
TEST (PresetWalk, AWalkThatComesBackWithoutAPresetEnds)
{
    const ScopedTestFolder installed ("installed");
    const auto factory = installed.get().getChildFile ("Presets/main");
    // The tree holds folders only, so a round from outside the root finds no preset.
    PresetFolderRig::build (factory, { "Empty.preset/", "Hollow.preset/Inner.preset/" });
    const auto lost = factory.getChildFile ("Gone.preset");
    const auto elsewhere = installed.get().getChildFile ("user");

    // Both directions, from a preset that does not exist, must give an empty File rather than
    // loop.
    EXPECT_EQ (PresetWalk::next (lost, elsewhere), juce::File());
    EXPECT_EQ (PresetWalk::previous (lost, elsewhere), juce::File());
    // Starting from an empty folder ends the same way.
    EXPECT_EQ (PresetWalk::next (factory.getChildFile ("Empty.preset"), elsewhere), juce::File());
}
