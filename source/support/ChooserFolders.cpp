#include "support/ChooserFolders.h"

#include <map>

namespace
{
std::map<juce::String, juce::File>& lastFolders()
{
    static std::map<juce::String, juce::File> folders;
    return folders;
}
} // namespace

juce::File ChooserFolders::startFor (const juce::String& chooser)
{
    const auto found = lastFolders().find (chooser);
    // A folder that has gone since (an unplugged drive) is no place to start.
    if (found != lastFolders().end() && found->second.isDirectory())
        return found->second;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void ChooserFolders::rememberChoice (const juce::String& chooser, const juce::File& chosen)
{
    lastFolders()[chooser] = chosen.isDirectory() ? chosen : chosen.getParentDirectory();
}

void ChooserFolders::forgetAll() { lastFolders().clear(); }
