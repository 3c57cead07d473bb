/*
 * Shows a hosted instance's editor in a frameless desktop window and runs the framework's message
 * loop by hand, since messages here are processed only while pumpMessages runs. The window holds
 * the editor without owning it, so the destructor detaches the editor, tells the instance, and
 * then deletes it, in that order. grabScreen reads the pixels back through an external ImageMagick
 * process.
 */
#include "host/editor/HostedEditor.h"

// The framework's own step of its Linux message loop (no modal loops in this build).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    // Handles one pending message per pass and sleeps 2 ms when none is waiting, so an idle wait
    // does not spin.
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

HostedEditor::HostedEditor (juce::AudioPluginInstance& instanceToShow)
    : instance (instanceToShow)
{
    editor = instance.createEditorIfNeeded();
    if (editor == nullptr)
        return;

    window = std::make_unique<juce::DocumentWindow> ("Thudmor", juce::Colours::black, 0, true);
    window->setUsingNativeTitleBar (false);
    window->setTitleBarHeight (0);
    window->setContentNonOwned (editor, true);
    window->setTopLeftPosition (20, 20);
    window->setVisible (true);
    pumpMessages (300);
}

HostedEditor::~HostedEditor()
{
    if (window != nullptr)
        window->clearContentComponent();
    window.reset();
    if (editor != nullptr)
        instance.editorBeingDeleted (editor);
    delete editor;
    pumpMessages (50);
}

juce::Image HostedEditor::grabScreen() const
{
    if (editor == nullptr)
        return {};

    // ImageMagick reads the root window; the editor's area is cut out of it.
    const auto area = editor->getScreenBounds();
    const auto file = juce::File::createTempFile (".png");
    juce::ChildProcess grab;
    // ImageMagick's crop geometry is width x height + x + y: a 222 by 750 area at (20, 20) gives
    // "222x750+20+20".
    const juce::StringArray command{ "import", "-silent", "-window", "root", "-crop",
                                     juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                                         + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                                     file.getFullPathName() };
    if (! grab.start (command) || ! grab.waitForProcessToFinish (10000))
        return {};

    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}
