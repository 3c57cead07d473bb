/*
 * Reads the GUI document embedded as binary data and keeps one parsed copy per process behind a
 * mutex and a weak pointer.
 */
#include "params/GuiDocument.h"

#include "support/PluginLogs.h"
#include "support/XmlParsing.h"

#include <mutex>

#include <ThudmorBinaryData.h>

juce::String getXmlConfiguration()
{
    logDebug ("getXmlConfiguration", "Release version");
    logDebug ("getXmlConfiguration",
              "Loading memory stream for GUI.XML with size " + juce::String (ThudmorBinary::gui_xmlSize));

    juce::MemoryInputStream stream (ThudmorBinary::gui_xml, (size_t) ThudmorBinary::gui_xmlSize, false);
    return stream.readEntireStreamAsString();
}

std::shared_ptr<const juce::XmlElement> getParsedGuiDocument()
{
    static std::mutex mutex;
    static std::weak_ptr<const juce::XmlElement> shared;

    const std::lock_guard guard (mutex);
    // Holders share one live copy; once all of them let go, the next call parses the text again.
    if (auto document = shared.lock())
        return document;
    std::shared_ptr<const juce::XmlElement> document = parseXmlSafely (getXmlConfiguration());
    shared = document;
    return document;
}
