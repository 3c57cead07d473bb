/*
 * Wraps the waveform Thumbnail as an XML element. configure finds the processor's render source
 * and engine through the editor store, sets the render rates, starts the refresh timer and draws
 * once at once. addBinding records which source key feeds each named role. handleMessage matches
 * each incoming key against every role, caches the float values and rebuilds the high-pass and
 * length labels only when a cached value changes. Attack-file messages choose the file the display
 * shows and remember its path for the source switch and the preview.
 */
#include "xmlgui/XmlThumbnail.h"

#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "support/Folders.h"
#include "support/PluginLogs.h"
#include "xmlgui/ThumbnailLabels.h"

XmlThumbnail::~XmlThumbnail() = default;

void XmlThumbnail::configure (const juce::XmlElement& element, juce::Component* parent)
{
    // Each pointer stays null when the store is missing or the processor is not of that type;
    // configure goes on with the nulls.
    auto* processor = store != nullptr ? store->getProcessor() : nullptr;
    auto* source = dynamic_cast<AudioDataSource*> (processor);
    auto* plugin = dynamic_cast<VellmarkKick7702AudioProcessor*> (processor);
    auto* engine = plugin != nullptr ? &plugin->getEngine() : nullptr;
    const auto* parameters = store != nullptr ? &store->getParameterStore() : nullptr;

    thumbnail = std::make_unique<Thumbnail> (source, DisplayRenderWatch (parameters, engine));
    configureCommon (thumbnail.get(), element);

    // Display renders run at the thumbnail's own rate and export renders at exportRate, 44100 Hz.
    if (source != nullptr)
    {
        source->setRenderSampleRate (KickEngine::displayRender, Thumbnail::displayRate);
        source->setRenderSampleRate (KickEngine::exportRender, exportRate);
    }
    if (engine != nullptr)
        // The export's samples are otherwise loaded only when its renders poll them, which
        // would leave the first exported kick without its attack.
        thumbnail->beforeExport = [engine] { engine->loadSamplesNow (KickEngine::exportRender); };
    // The callback captures this; the thumbnail it is set on is owned by this element and
    // destroyed with it.
    thumbnail->onExportError = [this] (const juce::String& text)
    {
        if (store != nullptr)
            store->sendNotice (text);
    };

    thumbnail->startTimer (Thumbnail::refreshIntervalMilliseconds);
    // The kick is there as the editor opens, not a tick later.
    thumbnail->timerCallback();

    thumbnail->setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (*thumbnail);
}

// An unknown role name is ignored, and a role given twice keeps the last key. Names beginning with
// '*' are matched as written.
void XmlThumbnail::addBinding (const juce::String& role, int sourceKeyIndex)
{
    const std::pair<const char*, int Bindings::*> roles[] = {
        { "file", &Bindings::file },
        { "show_attack_preview", &Bindings::showAttackPreview },
        { "attack", &Bindings::attack },
        { "hold", &Bindings::hold },
        { "decay", &Bindings::decay },
        { "hpf", &Bindings::hpf },
        { "endfreq", &Bindings::endFrequency },
        { "*miditrigger", &Bindings::midiTrigger },
        { "*tempo", &Bindings::tempo },
        { "presetname", &Bindings::presetName },
        { "source", &Bindings::source },
    };
    for (const auto& [name, slot] : roles)
        if (role == name)
            bindings.*slot = sourceKeyIndex;
}

// An empty optional never equals a value, so the first call always stores: empty then 3 gives
// true, 3 again gives false, then 4 gives true.
bool XmlThumbnail::keep (std::optional<float>& field, float value) noexcept
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void XmlThumbnail::handleMessage (const PMsg& message)
{
    if (thumbnail == nullptr)
        return;

    const auto k = message.keyIndex;
    const auto value = message.getFloat();
    auto handled = false;
    // Any role that matches marks the message handled, even when keep finds its value unchanged
    // and nothing is redrawn.
    const auto is = [k, &handled] (int slot)
    {
        // The unbound check stops an unset role from matching a key equal to the unbound marker.
        const auto match = slot != unbound && k == slot;
        handled = handled || match;
        return match;
    };

    if (is (bindings.file) || is (bindings.showAttackPreview))
        handleAttackFile (message);

    // The note label made from the end frequency is part of the high-pass label, so that label is
    // rebuilt as well.
    if (is (bindings.endFrequency) && keep (endFrequency, value))
    {
        noteLabel = ThumbnailLabels::noteLabel ((double) *endFrequency);
        updateHighPassLabel();
    }
    if (is (bindings.hpf) && keep (highPass, value))
        updateHighPassLabel();

    // Each is asked on its own: one source may serve several roles.
    const auto a = is (bindings.attack) && keep (attack, value);
    const auto h = is (bindings.hold) && keep (hold, value);
    const auto d = is (bindings.decay) && keep (decay, value);
    const auto t = is (bindings.tempo) && keep (tempo, value);
    // All four results are computed before this test, so every cache is updated and one rebuild
    // covers any number of changes.
    if (a || h || d || t)
        updateLengthLabel();

    // Only a true trigger shows the indicator; a false one still counts as handled.
    if (is (bindings.midiTrigger) && message.getBool())
        thumbnail->showMidiIndicator();

    if (is (bindings.presetName))
        thumbnail->setPresetName (message.isXml() ? message.getText() : message.getString());

    // True shows the rendered kick; false goes back to the last previewed file, and does nothing
    // before any file has been remembered.
    if (is (bindings.source))
    {
        if (message.getBool())
            thumbnail->showKick();
        else if (lastPreviewedPath.isNotEmpty())
            thumbnail->showFile (juce::File (lastPreviewedPath));
    }

    if (! handled)
        logError ("handleMessage", "Unhandled message.");
}

void XmlThumbnail::handleAttackFile (const PMsg& message)
{
    // A string message is a command, not a file: only "show_attack_preview" acts, previewing the
    // remembered path; any other string is dropped.
    if (message.isString())
    {
        if (message.getString() == "show_attack_preview")
            thumbnail->startPreview (juce::File (lastPreviewedPath));
        return;
    }

    juce::String file, backup;
    if (! message.getFileAndBackup (file, backup))
        return;

    // A sample whose file has gone (or is a folder) has nothing to show.
    const auto resolved = resolveSamplePath (file, backup);
    // When the resolved path is not an existing file the message is dropped and lastPreviewedPath
    // keeps its old value.
    if (! resolved.existsAsFile())
        return;

    // A restored state or preset brings its sample along as a refresh: the kick it belongs
    // to is what the display shows then. The browser stepping sends a change.
    lastPreviewedPath = resolved.getFullPathName();
    if (message.kind != PMsg::refresh)
        thumbnail->showFile (resolved);
}

void XmlThumbnail::updateHighPassLabel()
{
    // An unset high-pass counts as 0 until its first message.
    thumbnail->setHighPassLabel (ThumbnailLabels::highPassLabel (highPass.value_or (0.0f), noteLabel));
}

void XmlThumbnail::updateLengthLabel()
{
    // Unset times count as 0 and an unset tempo as defaultTempo, 120, so the label can be built
    // before all four values have arrived.
    thumbnail->setLengthLabel (ThumbnailLabels::lengthLabel (attack.value_or (0.0f), hold.value_or (0.0f),
                                                             decay.value_or (0.0f), tempo.value_or (defaultTempo)));
}
