#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A file named on the command line: relative to the working folder, or absolute.
inline juce::File fileFromArgument (const juce::String& text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}

// The value of a command-line option, given inline ("--name=value") or as the next argument:
// `set` receives it, or `error` says it is missing. `index` moves past a value taken from the
// next argument.
template <typename Setter>
void takeOptionValue (const juce::String& name, const std::optional<juce::String>& inlineValue,
                      const juce::StringArray& arguments, int& index, juce::String& error, Setter&& set)
{
    if (inlineValue.has_value())
    {
        if (inlineValue->isEmpty())
            error = name + " needs a value";
        else
            set (*inlineValue);
        return;
    }
    if (index + 1 >= arguments.size() || arguments[index + 1].isEmpty())
    {
        error = name + " needs a value";
        return;
    }
    set (arguments[++index]);
}
