#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Web pages and folders the user asked to see. When the desktop has no program that can show
// them, a notice says so and shows the address or the path as text the user can select and
// copy, so that it can still be opened by hand.
namespace DesktopNotice
{
// `whatItIs` names the page in the notice: "the user manual", "the feedback page".
void openPage (const juce::URL& page, const juce::String& whatItIs, juce::Component* associatedComponent);
void showFolder (const juce::File& folder, juce::Component* associatedComponent);

// The notices as they are asked: title, message and the address or path shown below them.
struct Notice
{
    juce::String title;
    juce::String message;
    juce::String selectableText;
};

[[nodiscard]] Notice pageNotice (const juce::URL& page, const juce::String& whatItIs);
[[nodiscard]] Notice folderNotice (const juce::File& folder);

void show (const Notice& notice, juce::Component* associatedComponent);

// A read-only text field for an address or a path, wide enough for the notice box.
[[nodiscard]] std::unique_ptr<juce::TextEditor> makeSelectableText (const juce::String& text);
} // namespace DesktopNotice
