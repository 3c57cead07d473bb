/*
 * Turns thudmor-pack's arguments into PackOptions or one error line through a single-use Parser.
 * parse walks the arguments once, sorting each into an option with a value, a flag or a positional
 * word, and stops at the first error. Then, unless help was asked for, checkCommand picks build or
 * install from the first positional word and checks the options that command needs or forbids.
 * getPackHelpText returns the fixed usage text printed for --help.
 */
#include "thudmor-pack/PackOptions.h"

#include "common/OptionValue.h"

#include <optional>
#include <utility>

namespace
{
class Parser
{
public:
    explicit Parser (const juce::StringArray& args)
        : arguments (args)
    {
    }

    std::variant<PackOptions, juce::String> parse()
    {
        // No arguments at all is a usage error, not help; a lone --help is what yields
        // Command::help.
        if (arguments.isEmpty())
            return juce::String ("no command given (see --help)");

        // The loop stops at the first error, so "--help --bogus" still returns the error for
        // --bogus: help wins only when every argument parsed.
        for (index = 0; index < arguments.size() && error.isEmpty(); ++index)
            parseArgument (arguments[index]);

        // Help skips the command checks, so "--help" alone or "install --help" returns
        // Command::help with no positional words required.
        if (error.isEmpty() && ! helpAsked)
            checkCommand();
        if (error.isNotEmpty())
            return error;
        if (helpAsked)
            options.command = PackOptions::Command::help;
        return options;
    }

private:
    void parseArgument (const juce::String& argument)
    {
        // Only "--" options may carry "=VALUE", split at the first "=": "--name=a=b" gives the
        // name "--name" and the value "a=b", while "-o=x" stays whole and is reported as an
        // unknown option.
        auto name = argument;
        std::optional<juce::String> inlineValue;
        if (argument.startsWith ("--") && argument.contains ("="))
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        }

        // A lone "-" has length 1 and so falls through to the positional words; any other word
        // starting with "-" that matches none of these names is an error.
        if (name == "--help" || name == "-h")
            helpAsked = true;
        else if (name == "-o" || name == "--output")
            withValue (name, inlineValue, [this] (const auto& v) { options.output = fileFromArgument (v); });
        else if (name == "--name")
            withValue (name, inlineValue, [this] (const auto& v) { options.name = v; });
        else if (name == "--author")
            withValue (name, inlineValue, [this] (const auto& v) { options.author = v; });
        else if (name == "--readme")
            withValue (name, inlineValue, [this] (const auto& v) { options.readme = fileFromArgument (v); });
        else if (name == "--image")
            withValue (name, inlineValue, [this] (const auto& v) { options.image = fileFromArgument (v); });
        else if (name == "--factory-dir")
            withValue (name, inlineValue, [this] (const auto& v) { options.factoryFolder = fileFromArgument (v); });
        else if (name == "--yes" || name == "-y")
            options.yes = true;
        else if (argument.startsWith ("-") && argument.length() > 1)
            error = "unknown option " + argument + " (see --help)";
        else
            positional.add (argument);
    }

    template <typename Setter>
    void withValue (const juce::String& name, const std::optional<juce::String>& inlineValue, Setter&& set)
    {
        // index is the member the parse loop advances, so takeOptionValue works on the same
        // position in arguments as the loop.
        takeOptionValue (name, inlineValue, arguments, index, error, std::forward<Setter> (set));
    }

    void checkCommand()
    {
        // positional[0] of an empty array is an empty string, which the isEmpty branch reports as
        // no command given.
        const auto command = positional[0];
        if (command == "build")
            checkBuild();
        else if (command == "install")
            checkInstall();
        else if (command.isEmpty())
            error = "no command given (see --help)";
        else
            error = "unknown command " + command + " (build or install; see --help)";
    }

    void checkBuild()
    {
        // Set before the checks; it matters only when no error is found, since parse returns the
        // error instead of these options.
        options.command = PackOptions::Command::build;
        // positional holds the command too, so 2 means the command plus one folder; "build a b"
        // gives "build takes one folder, not a b".
        if (positional.size() != 2)
            error = positional.size() < 2 ? "build needs the folder of presets to pack"
                                          : "build takes one folder, not " + positional.joinIntoString (" ", 1);
        else if (options.output == juce::File())
            error = "build needs -o PACK.thd";
        else if (options.name.isEmpty())
            error = "build needs --name";
        else if (options.author.isEmpty())
            error = "build needs --author";
        else if (options.readme == juce::File())
            error = "build needs --readme FILE";
        else if (options.yes)
            error = "--yes belongs to install";
        // Assigned even after an error; parse then returns the error and these options are
        // dropped.
        options.folder = fileFromArgument (positional[1]);
    }

    void checkInstall()
    {
        options.command = PackOptions::Command::install;
        // Same count rule as build; besides the pack, only --yes and --factory-dir pass the check
        // below.
        if (positional.size() != 2)
            error = positional.size() < 2 ? "install needs the pack file"
                                          : "install takes one pack, not " + positional.joinIntoString (" ", 1);
        else if (options.output != juce::File() || options.name.isNotEmpty() || options.author.isNotEmpty()
                 || options.readme != juce::File() || options.image != juce::File())
            error = "install takes only the pack and --yes";
        options.pack = fileFromArgument (positional[1]);
    }

    // A reference, so a Parser must not outlive the array it was given; parsePackOptions uses it
    // only as a temporary.
    const juce::StringArray& arguments;
    int index = 0;
    bool helpAsked = false;
    // Every non-option word in the order given, the command first.
    juce::StringArray positional;
    PackOptions options;
    juce::String error;
};
} // namespace

std::variant<PackOptions, juce::String> parsePackOptions (const juce::StringArray& arguments)
{
    return Parser (arguments).parse();
}

juce::String getPackHelpText()
{
    // The exit statuses listed here match main's 2 for an unusable command line and the 1 that
    // fail returns in runBuild and runInstall.
    return R"(thudmor-pack: builds and installs Thudmor add-on packs (.thd files).

Usage:
  thudmor-pack build FOLDER -o PACK.thd --name NAME --author AUTHOR --readme FILE [--image PICTURE]
  thudmor-pack install PACK.thd [--yes]
  thudmor-pack --help

build
  Packs the main presets directly in FOLDER (not its sub-folders) with every attack sample
  they use (as WAV files) and an attack bank of those samples, exactly as the plug-in's
  "Build Add-on Pack" does. NAME has at least 4 characters: letters, digits, spaces and
  hyphens. The readme FILE is the licence and information text shown before installing
  (at least 4 characters); PICTURE (PNG, JPEG or GIF) is shown beside it at 100 x 100.
  The pack is written only when everything succeeded; nothing is left behind otherwise.

install
  Installs the pack into your user data folder (~/.local/share/Vellmark/Thudmor, or under
  $XDG_DATA_HOME) exactly as dropping it on the plug-in does: its samples into
  Sounds/NAME, its presets and attack banks read-only into "Add-On Packs" folders. Without
  --yes the pack is checked and described (its name, author, readme and contents) but not
  installed; --yes also agrees to replace an installed pack of the same name.

Options:
  -o, --output PACK.thd   the pack to write (build)
  --name NAME             the pack's name (build)
  --author AUTHOR         the artist or maker (build)
  --readme FILE           the licence and information text (build)
  --image PICTURE         the pack's picture (build)
  -y, --yes               install without asking (install)
  --factory-dir DIR       factory content other than the installed one
  -h, --help              this text

Exit status: 0 on success, 1 when building or installing failed or was not confirmed,
2 for a command line that cannot be used. Every failure is one line on standard error.
)";
}
