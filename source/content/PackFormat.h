#pragma once

#include <juce_core/juce_core.h>

// The add-on pack: a zip archive with the extension ".thd" holding main presets, attack bank
// presets, the samples they use, a description and optionally a name, an author and a picture.
namespace PackFormat
{
inline constexpr const char* extension = ".thd";

inline constexpr const char* attackPresetsFolder = "attack_presets";
inline constexpr const char* attackSamplesFolder = "attack_samples";
inline constexpr const char* presetsFolder = "presets";
inline constexpr const char* readmeFile = "readme.txt";
inline constexpr const char* markerFile = "thudmor1.txt";
inline constexpr const char* pictureFile = "image.png";

// Pack names keep only these characters (space, hyphen, ASCII letters and digits).
inline constexpr const char* nameCharacters = "- ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567890";

// The preset sub-folder below each user preset root that installed packs go into.
inline constexpr const char* addOnPacksFolder = "Add-On Packs.preset";
inline constexpr const char* soundsFolder = "Sounds";

struct Identity
{
    juce::String name;
    juce::String author;
};

// The marker text: line 1 the name (reduced to the name characters and trimmed), line 2 the
// author as written. Lines end at CR LF, LF or CR.
[[nodiscard]] Identity parseMarker (const juce::String& text);

// The marker file of an unpacked pack; a missing file gives an empty name and author.
[[nodiscard]] Identity readIdentity (const juce::File& marker);

// The description, at most `maximumCharacters` of it: a readme is shown, not stored.
[[nodiscard]] juce::String readDescription (const juce::File& readme, int maximumCharacters = 65536);

[[nodiscard]] bool isPackFileName (const juce::String& fileName);

// Where a pack named `name` is installed inside the user data folder.
[[nodiscard]] juce::File installedSamplesFolder (const juce::File& userData, const juce::String& name);
[[nodiscard]] juce::File installedPresetsFolder (const juce::File& userData, const juce::String& kind,
                                                 const juce::String& name);
} // namespace PackFormat
