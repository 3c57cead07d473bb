/*
 * Builds the editor core into a given content component and keeps its widgets in step with the
 * processor. The constructor's order matters. The artwork starts decoding, then the resources,
 * tour and widget store are made and the look and feel is installed. Next the GUI document is
 * built into the content through the store, and only then do the timer, overlays, focus ring and
 * keys follow. Every 50 ms the timer sends parameter values, replaced states and live values (note
 * trigger, output level, tempo) to the widgets. The destructor removes keys and widgets before
 * taking its look and feel off the content.
 */
#include "editor/VellmarkPluginEditor.h"

#include "browsers/PluginTour.h"
#include "content/PresetPackDragTarget.h"
#include "content/ThudmorWizard.h"
#include "core/EditHistory.h"
#include "core/VellmarkProcessor.h"
#include "editor/EditorKeys.h"
#include "params/EditorParameterStore.h"
#include "params/GuiDocument.h"
#include "params/ParameterNumbers.h"
#include "support/PluginLogs.h"
#include "support/PluginProperties.h"
#include "xmlgui/ComponentRegistry.h"
#include "xmlgui/EditorResources.h"
#include "xmlgui/FocusRing.h"
#include "xmlgui/KeyboardFocusOrder.h"
#include "xmlgui/XmlComponentInterface.h"

namespace
{
constexpr int packDropZoneHeight = 70;
}

VellmarkPluginEditor::VellmarkPluginEditor (VellmarkProcessor& processorToUse, juce::Component& contentToUse)
    : processor (processorToUse)
    , content (contentToUse)
{
    // Unzoomed, the background is ready at once; zoomed, its full picture decodes on a worker
    // thread while the widgets are built.
    if (! content.getTransform().isIdentity())
        artwork.get().prepareFullPicture();
    resources = std::make_unique<EditorResources>();
    tour = std::make_unique<PluginTour>();
    // Resources and tour are handed over by reference. They are declared before the store, so they
    // are destroyed after it.
    store = std::make_unique<EditorParameterStore> (processor.getParameterStore(), &processor.getHostProcessor(),
                                                    &processor.getPresetTranslator(), *resources, *tour);
    store->setEditHistory (&processor.getEditHistory());
    welcomeScreen = std::make_unique<ThudmorWizard> (store.get());

    lookAndFeel.makeDefault();
    // The content also holds it directly, so another instance's editor closing (and taking
    // the default away) leaves this one drawn the same.
    content.setLookAndFeel (&lookAndFeel);

    // Half the background artwork's size in each dimension.
    content.setSize (EditorArtwork::backgroundWidth / 2, EditorArtwork::backgroundHeight / 2);

    registerEditorComponents (*store);
    // The information page's logos are image elements that find their pictures by name.
    EditorResources::registerInformationLogos();

    logDebug ("VellmarkPluginEditor", "Building the editor from the GUI description document");
    // The content is pushed as parent, so the components built from the document are placed inside
    // it.
    store->pushParent (&content);
    store->build (getParsedGuiDocument().get());
    // Runs after build, since the saved states need the built widgets.
    store->restoreXmlStates();

    startTimer (pollIntervalMilliseconds);

    content.sendLookAndFeelChange();
    content.repaint();

    packDropTarget = std::make_unique<PresetPackDragTarget>();
    // A full-width strip along the bottom; for a content height of 700 it spans y 630 to 700.
    packDropTarget->setBounds (0, content.getHeight() - packDropZoneHeight, content.getWidth(), packDropZoneHeight);
    content.addAndMakeVisible (*packDropTarget);

    welcomeScreen->setBounds (content.getLocalBounds());
    // Marked as a view of its own, so KeyboardFocusOrder treats its controls apart from the main
    // view's.
    KeyboardFocusOrder::markAsView (*welcomeScreen);
    content.addChildComponent (*welcomeScreen);
    if (const PluginProperties::Share properties; (bool) properties.get().getValue ("RunWizardOnOpen").getValue())
        welcomeScreen->showScreen();

    content.addChildComponent (*tour);

    // Made last, once every child the keys and focus ring work with exists.
    focusRing = std::make_unique<FocusRing> (content);
    keys = std::make_unique<EditorKeys> (content);
    addEditKeys();
}

void VellmarkPluginEditor::addEditKeys()
{
    // Taken even with nothing left to undo: the host's own undo is not what the user meant.
    auto& history = processor.getEditHistory();
    const auto undo = [&history]
    {
        history.undo();
        return true;
    };
    const auto redo = [&history]
    {
        history.redo();
        return true;
    };
    // Keys match their modifiers exactly, so Ctrl+Z and Ctrl+Shift+Z reach different actions.
    keys->add (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0), undo);
    keys->add (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0), redo);
    keys->add (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0), redo);
}

VellmarkPluginEditor::~VellmarkPluginEditor()
{
    // Keys go first, so their listeners on the content and the desktop are removed before the
    // widgets they walk.
    keys.reset();
    focusRing.reset();
    welcomeScreen.reset();
    packDropTarget.reset();
    store.reset();

    content.setLookAndFeel (nullptr);
    // Clears the default only while it is still this instance's look and feel; another instance's
    // default stays.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    stopTimer();
}

juce::Component* VellmarkPluginEditor::getPackDropTarget() const noexcept { return packDropTarget.get(); }
ThudmorWizard* VellmarkPluginEditor::getWelcomeScreen() const noexcept { return welcomeScreen.get(); }

void VellmarkPluginEditor::timerCallback()
{
    pollParameters();

    auto& parameterStore = processor.getParameterStore();
    // Restores only once the processor has both replaced and applied the state. Clearing the flag
    // makes it happen once per replacement; until the state is applied, the check repeats on the
    // next tick.
    if (parameterStore.stateDataReplaced.load() && parameterStore.stateApplied.load())
    {
        parameterStore.stateDataReplaced = false;
        store->restoreXmlStates();
    }

    pollLiveValues();
}

void VellmarkPluginEditor::pollParameters()
{
    // Widgets take refreshed values without telling anyone, so nothing echoes to the host.
    const auto& parameterStore = processor.getParameterStore();
    for (int n = 0; n < parameterStore.getNumBuiltParameters(); ++n)
    {
        // A negative index means the parameter has no widget key, so it is skipped.
        const auto keyIndex = store->getKeyIndexOfParameter (n);
        if (keyIndex < 0)
            continue;

        const PMsgFloat message (PMsg::refresh, keyIndex, parameterStore.getValue (n));
        if (auto* wrapper = store->getWrapper (keyIndex))
            wrapper->handleMessage (message);
        store->dispatch (message);
    }
}

void VellmarkPluginEditor::pollLiveValues()
{
    auto& parameterStore = processor.getParameterStore();

    // exchange reads and clears the flag in one step. A note arriving between two ticks shows 1.0
    // for one tick, then 0.0.
    const auto triggered = parameterStore.noteTriggered.exchange (false);
    store->sendMessageFromEditor (
        PMsgFloat (PMsg::refresh, EditorParameterStore::midiTriggerKeyIndex, triggered ? 1.0f : 0.0f));

    store->sendMessageFromEditor (
        PMsgFloat (PMsg::refresh, EditorParameterStore::levelIndicatorKeyIndex, parameterStore.outputLevel.load()));
    // Reset after each read of the output level.
    parameterStore.levelHeld = 0;

    store->sendMessageFromEditor (
        PMsgFloat (PMsg::refresh, EditorParameterStore::tempoKeyIndex, parameterStore.tempo.load()));
}
