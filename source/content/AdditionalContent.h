#pragma once

#include "content/PackArchive.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Extra content an installation may carry: zip archives in the factory folder's "additional"
// folder, listed in its "content.xml":
//   <anything>
//     <description>shown on the welcome screen</description>
//     <item><src>archive.zip</src><dst type="usersettings"/></item>   (or type="prompt")
//   </anything>
struct AdditionalContent
{
    juce::File folder;
    juce::String description;
    std::unique_ptr<juce::XmlElement> configuration;

    // The configuration in the folder; null when "content.xml" is missing or no XML.
    [[nodiscard]] static std::unique_ptr<AdditionalContent> read (const juce::File& folder = getDefaultFolder());
    [[nodiscard]] static juce::File getDefaultFolder();
};

// Unpacks every item of the configuration in order, into the user data folder or into a folder
// the user picks, telling each failure in an "Additional Content Install" box and the end in
// one last box, after which the folders that received content are shown. Every question
// goes through UserQuestions; the installation keeps itself alive until it has finished.
class AdditionalContentInstaller final : public std::enable_shared_from_this<AdditionalContentInstaller>
{
public:
    static void install (std::shared_ptr<const AdditionalContent> content, std::function<void()> onFinished = {},
                         const PackArchiveLimits& limits = {});

    static constexpr const char* noticeTitle = "Additional Content Install";
    static constexpr const char* chooserTitle = "Installation Folder";
    static constexpr const char* allDoneNotice = "Install complete.";
    static constexpr const char* corruptNotice = "An error occurred. Corrupt Configuration";

    AdditionalContentInstaller (std::shared_ptr<const AdditionalContent> content, std::function<void()> onFinished,
                                const PackArchiveLimits& limits);

private:
    void installFrom (int childIndex);
    void unpack (int childIndex, const juce::String& source, const juce::File& destination);
    // Shows a notice and goes on once it is closed.
    void tellThen (const juce::String& text, std::function<void()> then);

    std::shared_ptr<const AdditionalContent> content;
    std::function<void()> onFinished;
    PackArchiveLimits limits;
    juce::Array<juce::File> installedFolders;
};
