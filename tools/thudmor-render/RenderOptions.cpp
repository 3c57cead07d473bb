/*
 * Turns the command-line words of the offline renderer into a RenderOptions value, or into a
 * one-line error message, and supplies the matching help text. Parser walks the arguments in order
 * and sends each to parseArgument, which either sets a flag, hands a named option to withValue to
 * get its value, or records the preset name. The first error stops the walk. Once every argument
 * has been read, checkCombination checks how the options fit together, unless help was asked for.
 * parseRenderOptions builds a fresh Parser for each call and returns whichever of the two results
 * came out.
 */
#include "thudmor-render/RenderOptions.h"

#include "common/OptionValue.h"

#include <cmath>
#include <utility>

namespace
{
// Upper limit for --length; the error message prints it with no decimals, as "60".
constexpr double longestRenderSeconds = 60.0;

// A whole number, with nothing but digits (and a leading minus) in it.
std::optional<int> parseInteger (const juce::String& text)
{
    // Only one leading minus is removed, so "-" alone leaves nothing and "--5" still holds a
    // minus; both are rejected. The nine-digit cap keeps 999999999 below the int limit, so
    // getIntValue cannot overflow.
    const auto digits = text.startsWith ("-") ? text.substring (1) : text;
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 9)
        return std::nullopt;
    // The original text is converted so that the sign is kept: "-12" gives -12.
    return text.getIntValue();
}

// Accepts only digits and dots, so a sign or an exponent is refused here rather than passed on to
// the range check.
std::optional<double> parseNumber (const juce::String& text)
{
    // indexOfChar and lastIndexOfChar agree only when there is at most one dot; with none, both
    // are -1.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.indexOfChar ('.') != text.lastIndexOfChar ('.'))
        return std::nullopt;
    const auto value = text.getDoubleValue();
    // A very long run of digits can read as infinity, which would get past a plain range check.
    return std::isfinite (value) ? std::optional (value) : std::nullopt;
}

// Keeps a reference to the argument list, so it must not outlive it; each object is meant for a
// single parse call.
class Parser
{
public:
    explicit Parser (const juce::StringArray& args)
        : arguments (args)
    {
    }

    // index is a member rather than a loop local so that withValue can pass the current position
    // to takeOptionValue.
    std::variant<RenderOptions, juce::String> parse()
    {
        for (index = 0; index < arguments.size() && error.isEmpty(); ++index)
            parseArgument (arguments[index]);

        // With --help the combination check is skipped, so "--help" on its own succeeds with no
        // preset and no output.
        if (error.isEmpty() && ! options.showHelp)
            checkCombination();
        if (error.isNotEmpty())
            return error;
        return options;
    }

private:
    void parseArgument (const juce::String& argument)
    {
        // Only "--" options are split at "=": "--note=40" gives name "--note" and value "40",
        // while "-o=x" stays whole and ends up as an unknown option.
        auto name = argument;
        std::optional<juce::String> inlineValue;
        if (argument.startsWith ("--") && argument.contains ("="))
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        }

        // Known names are tested before the general dash check. A lone "-" is not longer than one
        // character, so it is taken as a preset name. A second bare word is an error even if it is
        // empty.
        if (name == "--help" || name == "-h")
            options.showHelp = true;
        else if (name == "-o" || name == "--output")
            withValue (name, inlineValue, [this] (const auto& v) { options.output = fileFromArgument (v); });
        else if (name == "--attack1")
            withValue (name, inlineValue, [this] (const auto& v) { options.attack1 = v; });
        else if (name == "--attack2")
            withValue (name, inlineValue, [this] (const auto& v) { options.attack2 = v; });
        else if (name == "--note")
            withValue (name, inlineValue, [this, name] (const auto& v) { setInteger (name, v, 0, 127, options.note); });
        else if (name == "--velocity")
            withValue (name, inlineValue,
                       [this, name] (const auto& v) { setInteger (name, v, 1, 127, options.velocity); });
        else if (name == "--rate")
            withValue (name, inlineValue, [this, name] (const auto& v) { setRate (name, v); });
        else if (name == "--bits")
            withValue (name, inlineValue, [this, name] (const auto& v) { setBits (name, v); });
        else if (name == "--length")
            withValue (name, inlineValue, [this, name] (const auto& v) { setLength (name, v); });
        else if (name == "--png")
            withValue (name, inlineValue, [this] (const auto& v) { options.picture = fileFromArgument (v); });
        else if (name == "--factory-dir")
            withValue (name, inlineValue, [this] (const auto& v) { options.factoryFolder = fileFromArgument (v); });
        else if (name == "--batch")
            withValue (name, inlineValue, [this] (const auto& v) { options.batchFolder = fileFromArgument (v); });
        else if (argument.startsWith ("-") && argument.length() > 1)
            error = "unknown option " + argument + " (see --help)";
        else if (options.preset.isNotEmpty())
            error = "more than one preset given: " + options.preset + " and " + argument;
        else if (argument.isEmpty())
            error = "empty preset name";
        else
            options.preset = argument;
    }

    template <typename Setter>
    void withValue (const juce::String& name, const std::optional<juce::String>& inlineValue, Setter&& set)
    {
        takeOptionValue (name, inlineValue, arguments, index, error, std::forward<Setter> (set));
    }

    // Both bounds are inclusive: --velocity 0 gives "--velocity must be a whole number from 1 to
    // 127, not "0"", and target is left unchanged.
    void setInteger (const juce::String& name, const juce::String& text, int lowest, int highest, int& target)
    {
        const auto value = parseInteger (text);
        if (! value.has_value() || *value < lowest || *value > highest)
            error = name + " must be a whole number from " + juce::String (lowest) + " to " + juce::String (highest)
                    + ", not " + text.quoted();
        else
            target = *value;
    }

    // Only these three exact rates are accepted; "44100.0" already fails in parseInteger.
    void setRate (const juce::String& name, const juce::String& text)
    {
        const auto value = parseInteger (text);
        if (! value.has_value() || (*value != 44100 && *value != 48000 && *value != 96000))
            error = name + " must be 44100, 48000 or 96000, not " + text.quoted();
        else
            options.sampleRate = *value;
    }

    void setBits (const juce::String& name, const juce::String& text)
    {
        const auto value = parseInteger (text);
        if (! value.has_value() || (*value != 16 && *value != 24 && *value != 32))
            error = name + " must be 16, 24 or 32 (float), not " + text.quoted();
        else
            options.bitsPerSample = *value;
    }

    // The range is above 0 and at most 60: "0.5" passes, while "0" and "61" are rejected.
    void setLength (const juce::String& name, const juce::String& text)
    {
        const auto value = parseNumber (text);
        if (! value.has_value() || *value <= 0.0 || *value > longestRenderSeconds)
            error = name + " must be a number of seconds above 0 and at most " + juce::String (longestRenderSeconds, 0)
                    + ", not " + text.quoted();
        else
            options.lengthSeconds = *value;
    }

    // The checks run in a fixed order and only the first failure is reported. An output still
    // equal to an empty juce::File counts as missing. The last two checks ask the file system
    // whether the folders exist.
    void checkCombination()
    {
        if (options.isBatch() && options.preset.isNotEmpty())
            error = "give either a preset or --batch, not both";
        else if (! options.isBatch() && options.preset.isEmpty())
            error = "no preset given (see --help)";
        else if (options.output == juce::File())
            error =
                options.isBatch() ? "--batch needs an output folder: -o OUTDIR" : "no output file given: -o OUT.wav";
        else if (options.isBatch() && options.picture != juce::File())
            error = "--png draws a single render; it cannot be combined with --batch";
        else if (options.factoryFolder != juce::File() && ! options.factoryFolder.isDirectory())
            error = "--factory-dir " + options.factoryFolder.getFullPathName() + " is not a folder";
        else if (options.isBatch() && ! options.batchFolder.isDirectory())
            error = "--batch " + options.batchFolder.getFullPathName() + " is not a folder";
    }

    const juce::StringArray& arguments;
    int index = 0;
    RenderOptions options;
    // Empty while no argument has failed; parse and the loop test it to stop early.
    juce::String error;
};
} // namespace

std::variant<RenderOptions, juce::String> parseRenderOptions (const juce::StringArray& arguments)
{
    return Parser (arguments).parse();
}

juce::String getRenderHelpText()
{
    // The values and ranges listed here repeat those that setInteger, setRate, setBits and
    // setLength enforce, so a change to one side needs the same change on the other.
    return R"(thudmor-render: render one kick of the Thudmor synthesiser to a WAV file, offline.

Usage:
  thudmor-render PRESET -o OUT.wav [options]
  thudmor-render --batch PRESET_FOLDER -o OUT_FOLDER [options]

PRESET is a path to a .preset file, or the name of a main preset (sub-folders with "/",
for example "Default" or "Techno/Rumble"; folder names may leave out their ".preset"
extension), looked up among the user's presets first and then among the factory presets.

Options:
  -o, --output FILE     the WAV file to write (with --batch: the folder to write into)
  --attack1 BANK        load an attack bank (path or name) into attack layer 1
  --attack2 BANK        load an attack bank (path or name) into attack layer 2
  --note N              MIDI note of the kick, 0 to 127 (default 36)
  --velocity V          velocity, 1 to 127 (default 127)
  --rate HZ             sample rate: 44100, 48000 or 96000 (default 48000)
  --bits 16|24|32       bit depth; 32 writes floating point (default 24)
  --length SECONDS      length of the file (default: the kick's length plus 50 ms)
  --png FILE            also draw the waveform into a PNG picture
  --factory-dir DIR     read factory presets and samples from DIR instead of the installed ones
  --batch DIR           render every .preset file below DIR into the output folder, keeping
                        the sub-folders; shows progress on a terminal and ends with a summary
  -h, --help            show this text

The kick is rendered through the plug-in's own processor, exactly as a host would play a
note-on at the first sample. Options also accept the form --option=value.

Exit status: 0 on success; 1 when a preset, bank or file cannot be read or written (one line
on standard error names the problem); 2 for a bad command line. A failed render never leaves
a partly written file behind.
)";
}
