/*
 * Lays out three stacked buttons in the component's configured area, listens to them itself, and
 * answers a click either by opening a web page or by choosing a pack file and installing it.
 * configure must run once, because it alone sizes the buttons, adds them and hooks up the
 * listener. The install path runs asynchronously: the chooser's callback and then the installer's
 * callback arrive later, possibly after this panel is gone.
 */
#include "editor/XmlOptionsPanelButtons.h"

#include "content/EditorPackDialogue.h"
#include "content/PresetPack.h"
#include "support/ChooserFolders.h"
#include "support/WebPages.h"
#include "xmlgui/DesktopNotice.h"
#include "xmlgui/UserQuestions.h"

XmlOptionsPanelButtons::XmlOptionsPanelButtons() { component = this; }

void XmlOptionsPanelButtons::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    // configureCommon sets the bounds from the element, so the size must be read after it.
    const auto w = getWidth();
    // Each button is one third tall less a pixel, with small gaps: a height of 90 gives b = 30 and
    // buttons 29 tall at y 0, 32 and 64.
    const auto b = getHeight() / 3;

    feedback.setBounds (0, 0, w, b - 1);
    manual.setBounds (0, b + 2, w, b - 1);
    install.setBounds (0, 2 * b + 4, w, b - 1);
    for (auto* button : { &feedback, &manual, &install })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}

void XmlOptionsPanelButtons::buttonClicked (juce::Button* button)
{
    if (button == &manual)
        DesktopNotice::openPage (WebPages::getManual(), "the user manual", this);
    else if (button == &feedback)
        DesktopNotice::openPage (WebPages::getFeedbackPage(), "the feedback page", this);
    else if (button == &install)
        chooseAndInstallPack();
}

void XmlOptionsPanelButtons::chooseAndInstallPack()
{
    // The callbacks may run after this panel is deleted, so they hold a SafePointer and not a raw
    // this.
    juce::Component::SafePointer<juce::Component> self (this);
    UserQuestions::get().chooseFile (chooserTitle, ChooserFolders::startFor (ChooserFolders::addOnPack), "*.thd", false,
                                     false,
                                     [self] (std::optional<juce::File> chosen)
                                     {
                                         // An empty optional means the user cancelled the chooser,
                                         // so nothing is recorded or installed.
                                         if (! chosen.has_value())
                                             return;
                                         // Recorded under the same addOnPack key that startFor is
                                         // given above.
                                         ChooserFolders::rememberChoice (ChooserFolders::addOnPack, *chosen);
                                         PresetPack::install (*chosen, std::make_shared<EditorPackDialogue>(),
                                                              [self] (const PresetPack::Outcome&)
                                                              {
                                                                  // Only repaint when the panel still exists once
                                                                  // installation reports its outcome.
                                                                  if (self != nullptr)
                                                                      self->repaint();
                                                              });
                                     });
}
