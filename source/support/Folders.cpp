/*
 * Works out the plug-in's folders from the XDG variables and converts paths between their
 * installed form and a "$FACTORY_DIR" form. The factory folder is looked up afresh on each call
 * unless an override, guarded by a mutex, is set. Both expand and contract use that lookup, so a
 * document contracted and later expanded lands in whichever factory folder is current at the time.
 */
#include "support/Folders.h"

#include <cstdlib>
#include <mutex>

namespace
{
std::mutex overrideMutex;
juce::File factoryOverride;

juce::File xdgFolder (const char* variable, const char* fallbackBelowHome)
{
    // An unset or relative XDG variable falls back to the default, as the XDG rules say.
    if (const auto* value = std::getenv (variable); value != nullptr && juce::File::isAbsolutePath (value))
        return juce::File (value);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackBelowHome);
}
} // namespace

juce::File getUserDataFolder()
{
    auto folder = xdgFolder ("XDG_DATA_HOME", ".local/share").getChildFile ("Vellmark/Thudmor");
    folder.createDirectory(); // failures surface where something is written there
    return folder;
}

juce::File getFactoryFolder()
{
    {
        // The lock is held only while the override is read; the braces release it before the
        // environment is scanned.
        const std::lock_guard guard (overrideMutex);
        if (factoryOverride != juce::File())
            return factoryOverride;
    }

    // The XDG data folders, most important first; installs go to /usr/local/share.
    juce::StringArray bases;
    // Example: "/opt/a::rel:/usr/share" keeps "/opt/a" and "/usr/share", while the empty and
    // relative tokens are dropped.
    if (const auto* value = std::getenv ("XDG_DATA_DIRS"); value != nullptr)
        for (const auto& base : juce::StringArray::fromTokens (value, ":", {}))
            if (juce::File::isAbsolutePath (base))
                bases.add (base);
    if (bases.isEmpty())
        bases = { "/usr/local/share", "/usr/share" };

    for (const auto& base : bases)
        if (const auto folder = juce::File (base).getChildFile ("Vellmark/Thudmor"); folder.isDirectory())
            return folder;
    // When no candidate exists, the last base is returned, a folder that may not exist.
    return juce::File (bases[bases.size() - 1]).getChildFile ("Vellmark/Thudmor");
}

juce::File getSettingsFile()
{
    return xdgFolder ("XDG_CONFIG_HOME", ".config").getChildFile ("Vellmark/Thud Mor.settings");
}

void setFactoryFolderOverride (const juce::File& folder)
{
    const std::lock_guard guard (overrideMutex);
    factoryOverride = folder;
}

juce::String expandFactoryDir (const juce::String& text)
{
    // Returning early also skips the factory-folder lookup when the text holds no token.
    if (! text.contains ("$FACTORY_DIR"))
        return text;
    return text.replace ("$FACTORY_DIR", getFactoryFolder().getFullPathName());
}

void expandFactoryDir (juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& value = element.getAttributeValue (i);
        if (value.contains ("$FACTORY_DIR"))
            element.setAttribute (element.getAttributeName (i), expandFactoryDir (value));
    }

    // JUCE keeps text content as elements with a "text" attribute; text is not an attribute.
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            expandFactoryDir (*child);
}

namespace
{
void contractFactoryDir (juce::XmlElement& element, const juce::String& folder)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& value = element.getAttributeValue (i);
        // The "/" keeps a sibling such as "/usr/share/Vellmark/Thudmor2" from matching;
        // "/usr/share/Vellmark/Thudmor/Kick.wav" becomes "$FACTORY_DIR/Kick.wav", and the folder
        // itself becomes "$FACTORY_DIR".
        if (value == folder || value.startsWith (folder + "/"))
            element.setAttribute (element.getAttributeName (i), "$FACTORY_DIR" + value.substring (folder.length()));
    }

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            contractFactoryDir (*child, folder);
}
} // namespace

void contractFactoryDir (juce::XmlElement& element)
{
    contractFactoryDir (element, getFactoryFolder().getFullPathName());
}

juce::File joinPath (const juce::File& folder, const juce::String& name) { return folder.getChildFile (name); }

juce::File resolveSamplePath (const juce::String& path, const juce::String& backupName)
{
    if (! (path.startsWith ("/") || path.startsWith ("~")))
        return {};

    // getChildFile treats both "/" and "~" names as absolute, so "/x/kick.wav" stays itself and a
    // "~" path is expanded from home.
    const juce::File file (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (path));
    if (file.existsAsFile())
        return file;

    return joinPath (getUserDataFolder(), backupName);
}
