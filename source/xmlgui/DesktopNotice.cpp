/*
 * Opens pages and folders through DesktopActions and hands it a callback that shows a warning
 * notice. That notice carries the address or path in a read-only field the user can select and
 * copy. pageNotice and folderNotice build the texts. show passes them to UserQuestions with a
 * result callback that ignores the answer.
 */
#include "xmlgui/DesktopNotice.h"

#include "support/DesktopActions.h"
#include "xmlgui/UserQuestions.h"

namespace
{
constexpr int fieldWidth = 340;
constexpr int lineHeight = 16;
constexpr int fieldPadding = 8;
// Caps the field's height; text that wraps to more lines scrolls.
constexpr int longestLines = 4;

// The association is kept only while the component lives: the failure arrives later.
std::function<void()> noticeLater (DesktopNotice::Notice notice, juce::Component* associatedComponent)
{
    // The SafePointer yields null once the component is deleted, so a late notice is then shown
    // without it.
    return
        [notice = std::move (notice), associated = juce::Component::SafePointer<juce::Component> (associatedComponent)]
    { DesktopNotice::show (notice, associated.getComponent()); };
}
} // namespace

DesktopNotice::Notice DesktopNotice::pageNotice (const juce::URL& page, const juce::String& whatItIs)
{
    return { "No web browser",
             "Thudmor could not open " + whatItIs
                 + " in a web browser. Copy this address into a browser to read it there:",
             page.toString (true) };
}

DesktopNotice::Notice DesktopNotice::folderNotice (const juce::File& folder)
{
    return { "No file manager",
             "Thudmor could not show this folder in a file manager. Copy its location to open it there:",
             folder.getFullPathName() };
}

void DesktopNotice::openPage (const juce::URL& page, const juce::String& whatItIs, juce::Component* associatedComponent)
{
    DesktopActions::openUrl (page, noticeLater (pageNotice (page, whatItIs), associatedComponent));
}

void DesktopNotice::showFolder (const juce::File& folder, juce::Component* associatedComponent)
{
    DesktopActions::reveal (folder, noticeLater (folderNotice (folder), associatedComponent));
}

void DesktopNotice::show (const Notice& notice, juce::Component* associatedComponent)
{
    // The answer is ignored: the notice only informs.
    UserQuestions::get().askWithComponent (
        juce::MessageBoxIconType::WarningIcon, notice.title, notice.message, {},
        makeSelectableText (notice.selectableText), [] (int) {}, associatedComponent);
}

std::unique_ptr<juce::TextEditor> DesktopNotice::makeSelectableText (const juce::String& text)
{
    // Unnamed: the box would show a name as a label above the field.
    auto field = std::make_unique<juce::TextEditor>();
    field->setMultiLine (true, true);
    field->setReadOnly (true);
    field->setCaretVisible (false);
    field->setScrollbarsShown (false);
    field->setPopupMenuEnabled (true); // Copy and Select All
    field->setText (text, false);
    // A one-line height first, so that getTextHeight measures the text wrapped at the final width.
    field->setSize (fieldWidth, lineHeight);

    // As many lines as the wrapped text takes, up to a few; a longer one scrolls.
    const auto lines = juce::jlimit (1, longestLines, (field->getTextHeight() + lineHeight - 1) / lineHeight);
    field->setSize (fieldWidth, lines * lineHeight + fieldPadding);
    // Scrollbars appear only at the cap, the one case where the text can be taller than the field.
    field->setScrollbarsShown (lines == longestLines);
    return field;
}
