/*
 * Writes an LV2 preset bundle as two Turtle texts that share one head per preset. manifest.ttl
 * carries each preset's URI, plug-in and label and refers to presets.ttl. presets.ttl repeats the
 * head and adds the state blob as quoted base64.
 */
#include "make-host-presets/Lv2PresetBundle.h"

namespace
{
const char* const prefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";

// An IRI path segment: unreserved characters stay, every other byte is percent-encoded.
juce::String escapeSegment (const juce::String& text)
{
    juce::String escaped;
    // Works on UTF-8 bytes, so each byte of a non-ASCII character is encoded separately. For
    // example, "Deep House" becomes "Deep%20House".
    for (const auto* byte = text.toRawUTF8(); *byte != 0; ++byte)
    {
        const auto c = (unsigned char) *byte;
        // The c < 128 check keeps only ASCII letters and digits. Any byte of 128 or above is
        // encoded.
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 128)
            escaped << (char) c;
        else if (c == '-' || c == '_' || c == '.' || c == '~')
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}

juce::String quoted (const juce::String& text)
{
    // Backslashes are doubled before quotes are escaped. In the other order, the backslash added
    // before each quote would be doubled again.
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

juce::String presetUri (const juce::String& pluginUri, const Lv2Preset& preset)
{
    juce::StringArray segments;
    for (const auto& part : preset.path)
        segments.add (escapeSegment (part));
    // For example, the path Techno, Rumble gives pluginUri + "/presets/Techno/Rumble".
    return pluginUri + "/presets/" + segments.joinIntoString ("/");
}

juce::String writeText (const juce::File& file, const juce::String& text)
{
    // Written as plain UTF-8 without a byte-order mark, with "\n" line endings.
    if (! file.replaceWithText (text, false, false, "\n"))
        return "cannot write " + file.getFullPathName();
    return {};
}
} // namespace

juce::String writeLv2PresetBundle (const juce::File& bundle, const juce::String& pluginUri,
                                   const std::vector<Lv2Preset>& presets)
{
    if (const auto created = bundle.createDirectory(); created.failed())
        return "cannot create " + bundle.getFullPathName() + ": " + created.getErrorMessage();

    // Hosts read the manifests of every bundle when they start; the labels are there too, so
    // that a preset list needs no further file.
    juce::String manifest (prefixes), descriptions (prefixes);
    const auto stateProperty = "<" + pluginUri + ":StateString>";
    for (const auto& preset : presets)
    {
        const auto head = "<" + presetUri (pluginUri, preset) + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + pluginUri
                          + "> ;\n\trdfs:label " + quoted (preset.label) + " ;\n";
        manifest << head << "\trdfs:seeAlso <presets.ttl> .\n\n";
        descriptions << head << "\tstate:state [\n\t\t" << stateProperty << " "
                     << quoted (preset.state.toBase64Encoding()) << "\n\t] .\n\n";
    }

    // The manifest is written first. If it fails, presets.ttl is never written.
    if (auto error = writeText (bundle.getChildFile ("manifest.ttl"), manifest); error.isNotEmpty())
        return error;
    return writeText (bundle.getChildFile ("presets.ttl"), descriptions);
}
