#include "PresetTestRig.h"

#include "presets/PresetFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Caps the size of any file this process writes, as a full disk would, for the object's
// lifetime. Writes past the cap fail (or stop short) instead of raising SIGXFSZ.
class FileSizeCap
{
public:
    explicit FileSizeCap (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        rlimit capped = previous;
        capped.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &capped);
    }

    ~FileSizeCap()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    FileSizeCap (const FileSizeCap&) = delete;
    FileSizeCap& operator= (const FileSizeCap&) = delete;

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        names.add (file.getRelativePathFrom (folder));
    names.sort (false);
    return names;
}
} // namespace

// A save puts a complete new file in place of the old one: the old file's data is never
// rewritten where it lies, so a save that fails half-way leaves it whole.
TEST (PresetReplace, ASaveMovesACompleteNewFileIntoPlace)
{
    PresetTestRig rig;
    const auto root = juce::File (rig.mainUser->getRoot());
    const auto keep = writeTextFile (root.getChildFile ("Keep.preset"), "original");
    // A second name for the old file's data shows whether that data was written over.
    const auto oldData = root.getParentDirectory().getChildFile ("old data");
    ASSERT_EQ (::link (keep.getFullPathName().toRawUTF8(), oldData.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (rig.mainUser->saveCurrentPreset ("Keep"));
    EXPECT_TRUE (readFileText (keep).contains ("<VELLMARK>"));
    EXPECT_EQ (readFileText (oldData), "original");
    EXPECT_EQ (filesIn (root), juce::StringArray ("Keep.preset")) << "no temporary file is left behind";
    oldData.deleteFile();
}

TEST (PresetReplace, AWriteCutShortByAFullDiskLeavesTheOriginalInPlace)
{
    PresetTestRig rig;
    const auto root = juce::File (rig.mainUser->getRoot());
    const auto keep = writeTextFile (root.getChildFile ("Keep.preset"), "original");

    bool saved = true;
    {
        const FileSizeCap cap (100);
        saved = rig.mainUser->saveCurrentPreset ("Keep");
    }
    EXPECT_FALSE (saved);
    EXPECT_EQ (rig.mainUser->takeError().second, "Write failed.");
    EXPECT_EQ (readFileText (keep), "original");
    EXPECT_EQ (filesIn (root), juce::StringArray ("Keep.preset"));

    // The preset file object writes the same way.
    PresetFile preset (&rig.translator);
    preset.setFloat ("body_decay", 123.0f);
    {
        const FileSizeCap cap (100);
        saved = preset.write (keep.getFullPathName());
    }
    EXPECT_FALSE (saved);
    EXPECT_EQ (preset.getError(), "Write failed. Disk space?");
    EXPECT_EQ (readFileText (keep), "original");
    EXPECT_EQ (filesIn (root), juce::StringArray ("Keep.preset"));
}
