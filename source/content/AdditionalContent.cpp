/*
 * Reads the optional content description and installs its archives one item at a time through
 * boxes. read parses the configuration and keeps the whole document; install creates a shared
 * installer and starts at child 0. Each installFrom step finds the next item, then either unpacks
 * it straight away or asks for a folder first. Each box's callback moves on to the following
 * child, so the user closing boxes drives the chain rather than a loop. The callbacks hold the
 * installer's shared_ptr, which keeps it alive until the final box's callback has run.
 */
#include "content/AdditionalContent.h"

#include "support/Folders.h"
#include "support/PluginLogs.h"
#include "xmlgui/DesktopNotice.h"
#include "xmlgui/UserQuestions.h"

namespace
{
// Returns the first child whose tag matches ignoring case, or null; later children with the same
// tag are never seen.
juce::XmlElement* firstChild (const juce::XmlElement& parent, juce::StringRef tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}
} // namespace

juce::File AdditionalContent::getDefaultFolder() { return getFactoryFolder().getChildFile ("additional"); }

std::unique_ptr<AdditionalContent> AdditionalContent::read (const juce::File& folder)
{
    // The root element's tag is not checked, so any parsable XML is accepted.
    auto document = juce::parseXML (folder.getChildFile ("content.xml"));
    if (document == nullptr)
        return nullptr;

    auto content = std::make_unique<AdditionalContent>();
    content->folder = folder;
    if (const auto* description = firstChild (*document, "description"))
        content->description = description->getAllSubText();
    content->configuration = std::move (document);
    return content;
}

void AdditionalContentInstaller::install (std::shared_ptr<const AdditionalContent> content,
                                          std::function<void()> onFinished, const PackArchiveLimits& limits)
{
    // For a missing configuration nothing is shown and onFinished is never called.
    if (content == nullptr || content->configuration == nullptr)
        return;
    // The temporary shared_ptr ends with this statement; the callbacks of the boxes that
    // installFrom opens keep their own copies.
    std::make_shared<AdditionalContentInstaller> (std::move (content), std::move (onFinished), limits)->installFrom (0);
}

AdditionalContentInstaller::AdditionalContentInstaller (std::shared_ptr<const AdditionalContent> contentToInstall,
                                                        std::function<void()> whenFinished,
                                                        const PackArchiveLimits& limitsToUse)
    : content (std::move (contentToInstall))
    , onFinished (std::move (whenFinished))
    , limits (limitsToUse)
{
}

void AdditionalContentInstaller::tellThen (const juce::String& text, std::function<void()> then)
{
    // The box gets no button texts of its own, and its callback ignores which button closed it.
    // Capturing self keeps the installer alive while the box is open.
    UserQuestions::get().ask (juce::MessageBoxIconType::InfoIcon, noticeTitle, text, {},
                              [self = shared_from_this(), then = std::move (then)] (int) { then(); });
}

void AdditionalContentInstaller::installFrom (int childIndex)
{
    const auto& configuration = *content->configuration;
    // Children that are not `item` are skipped, so a description or an unknown tag between items
    // is passed over.
    for (; childIndex < configuration.getNumChildElements(); ++childIndex)
        if (configuration.getChildElement (childIndex)->getTagName().equalsIgnoreCase ("item"))
            break;

    auto self = shared_from_this();
    if (childIndex >= configuration.getNumChildElements())
    {
        // One box says the installation is over; the folders that received content are
        // shown once it is closed, not between the items' questions.
        tellThen (allDoneNotice,
                  [self]
                  {
                      for (const auto& folder : self->installedFolders)
                          DesktopNotice::showFolder (folder, nullptr);
                      if (self->onFinished != nullptr)
                          self->onFinished();
                  });
        return;
    }

    const auto& item = *configuration.getChildElement (childIndex);
    const auto* source = firstChild (item, "src");
    const auto* destination = firstChild (item, "dst");
    const auto name = source != nullptr ? source->getAllSubText().trim() : juce::String();
    // A missing dst and a dst without a type attribute both come out as "error", which the next
    // test treats as damage. For example, <item><src>a.zip</src><dst/></item> shows the corrupt
    // notice and goes on with the next item.
    const auto type =
        destination != nullptr ? destination->getStringAttribute ("type", "error") : juce::String ("error");
    // Every outcome of an item ends in this call, whether it installed, failed or was skipped, so
    // one bad item never stops the items after it.
    const auto next = [self, childIndex] { self->installFrom (childIndex + 1); };

    // An item that names no archive has nothing to install: the configuration is damaged.
    if (name.isEmpty() || (type != "usersettings" && type != "prompt"))
    {
        tellThen (corruptNotice, next);
        return;
    }

    // usersettings installs into the user data folder without asking.
    if (type == "usersettings")
    {
        unpack (childIndex, name, getUserDataFolder());
        return;
    }

    tellThen ("Please select a folder to install " + name,
              [self, childIndex, name, next]
              {
                  UserQuestions::get().chooseFile (chooserTitle, {}, {}, false, true,
                                                   [self, childIndex, name, next] (std::optional<juce::File> chosen)
                                                   {
                                                       // Cancelling the chooser skips this item silently
                                                       // and goes on with the next.
                                                       if (chosen.has_value())
                                                           self->unpack (childIndex, name, *chosen);
                                                       else
                                                           next();
                                                   });
              });
}

void AdditionalContentInstaller::unpack (int childIndex, const juce::String& source, const juce::File& destination)
{
    auto self = shared_from_this();
    const auto next = [self, childIndex] { self->installFrom (childIndex + 1); };
    // Logs and tells why, then continues with the next item. It holds source and next by
    // reference, which only works because it is called before unpack returns.
    const auto failed = [this, &source, &next] (const juce::String& why)
    {
        logError ("installAdditionalContent", source + ": " + why);
        tellThen ("An error occurred installing " + source + ": " + why, next);
    };

    // The name is relative to the content's folder; one that leads out of it names nothing
    // this installation shipped.
    const auto archive = content->folder.getChildFile (source);
    // A source such as "../other.zip" resolves outside the folder and is refused here.
    if (! archive.isAChildOf (content->folder))
        return failed ("the archive is outside the additional content folder");
    if (! archive.existsAsFile())
        return failed ("the archive " + archive.getFullPathName() + " is missing");
    // An existing folder is used as it is; only a missing one is created.
    if (! destination.isDirectory() && destination.createDirectory().failed())
        return failed ("cannot create the folder " + destination.getFullPathName());

    // A file that is not a zip gets its own message; any other refusal passes on the reason from
    // the result as it is.
    const auto result = unpackPackArchive (archive, destination, limits);
    if (result.status == PackUnpackResult::Status::notAnArchive)
        return failed ("the file is not a zip archive");
    if (result.status != PackUnpackResult::Status::unpacked)
        return failed (result.error);

    logDebug ("installAdditionalContent", source + " unpacked into " + destination.getFullPathName());
    // When two items unpack into the same folder, it is shown only once at the end.
    if (! installedFolders.contains (destination))
        installedFolders.add (destination);
    next();
}
