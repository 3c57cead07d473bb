/*
 * Implements the editor store, in which registered creators make the wrappers and a temporary
 * builder fills the key index, the parameter map and the listener lists. A change message from a
 * widget may open a history step. It then goes into the processor's store, as a parameter value or
 * as a non-parameter entry, and is dispatched to the listeners of its key; notices go to the error
 * handler instead. Gestures bracket the host's change gestures and one history step per parameter.
 * restoreXmlStates replays the processor's stored entries as refresh messages, so it only reaches
 * widgets after a build.
 */
#include "params/EditorParameterStore.h"

#include "core/EditHistory.h"
#include "params/EditorDocumentBuilder.h"
#include "params/ProcessorParameterStore.h"
#include "support/PluginLogs.h"
#include "support/XmlParsing.h"
#include "xmlgui/XmlComponentInterface.h"

namespace
{
// Logged lines are cut to this many characters (embedded samples are one very long line).
constexpr int longestLoggedLine = 200;
} // namespace

EditorParameterStore::EditorParameterStore (ProcessorParameterStore& parameterStoreToUse,
                                            juce::AudioProcessor* processorToUse,
                                            PresetTranslatorThudmor* translatorToUse, EditorResources& resourcesToUse,
                                            PluginTour& tourToUse)
    : resources (resourcesToUse)
    , tour (tourToUse)
    , parameterStore (parameterStoreToUse)
    , processor (processorToUse)
    , translator (translatorToUse)
{
}

EditorParameterStore::~EditorParameterStore()
{
    // A drag the editor's closing cut short still ends its step.
    for (size_t n = 0; n < gestureActive.size(); ++n)
        if (gestureActive[n] && editHistory != nullptr)
            editHistory->endStep();

    // Elements go in the order they were made, which is the order of their key indexes.
    errorHandler = nullptr;
    // Resetting in place keeps the map entries, so getWrapper returns null for a wrapper already
    // destroyed during this teardown.
    for (auto& [index, wrapper] : wrapperOfIndex)
        wrapper.reset();
}

//=== building =================================================================================
void EditorParameterStore::registerComponent (const juce::String& guiType, Creator creator)
{
    // Only a type seen for the first time is added to registeredTypes; registering it again
    // replaces the creator but keeps the type listed once, at its first position.
    if (componentFactory.find (guiType) == componentFactory.end())
        registeredTypes.add (guiType);
    componentFactory[guiType] = std::move (creator);
}

std::unique_ptr<XmlComponentInterface> EditorParameterStore::createWrapper (const juce::String& guiType) const
{
    const auto creator = componentFactory.find (guiType);
    // A type registered with an empty creator counts as unregistered and also yields null.
    return creator != componentFactory.end() && creator->second != nullptr ? creator->second() : nullptr;
}

bool EditorParameterStore::build (const juce::String& documentText)
{
    // The parsed tree is released when this statement ends, after both passes have run over it.
    return build (parseXmlSafely (documentText).get());
}

bool EditorParameterStore::build (const juce::XmlElement* root)
{
    if (root == nullptr)
    {
        logError ("EditorParameterStore", "The GUI description document does not parse; no editor was built");
        sendNotice ("The interface description could not be read.");
        return false;
    }

    EditorDocumentBuilder (*this).build (*root);
    return true;
}

// Keeps both directions of the key index. Entering "a" at 3 and then at 7 makes indexOfKey["a"] 7,
// while keyOfIndex keeps "a" at both 3 and 7.
void EditorParameterStore::enterKey (int index, const juce::String& key)
{
    keyOfIndex[index] = key;
    indexOfKey[key] = index;
}

//=== sending ==================================================================================
void EditorParameterStore::sendMessageFromEditor (const PMsg& message)
{
    // Notices never reach the processor's store or any listener; with no handler set, the text is
    // only logged.
    if (message.kind == PMsg::notice)
    {
        if (errorHandler != nullptr)
            errorHandler->handleMessage (message);
        else
            logError ("sendMessageFromEditor",
                      "ERRORS: (a) No error handler AND (b) This shit just happened: " + message.getString());
        return;
    }

    // A message may be both a parameter and an XML entry, and each part is then applied.
    const auto parameter = parameterOfIndex.find (message.keyIndex);
    const auto* entry = message.isXml() ? message.getXml() : nullptr;
    // A preset's name changes with the preset, or when it is saved: no step of its own.
    const bool isStep = message.kind == PMsg::change && editHistory != nullptr
                        && (parameter != parameterOfIndex.end()
                            || (entry != nullptr && ! entry->getTagName().startsWith ("preset_name_")));
    // The step object lives to the end of this method, so whatever it records spans the processor
    // write and the dispatch below.
    const EditHistory::ScopedStep step (isStep ? editHistory : nullptr,
                                        isStep ? EditHistory::describe (parameterStore, getKey (message.keyIndex))
                                               : juce::String());

    // The float travels as the parameter's plain value; normalising happens only on the way to the
    // host.
    if (parameter != parameterOfIndex.end())
        sendParameterToProcessor (parameter->second, message.getFloat());

    // The entry is in the processor's store before the listeners dispatched below are called.
    if (entry != nullptr)
        parameterStore.setNonParameterData (*entry);

    // Listeners hear the change even when the key is neither a parameter nor an entry, as with a
    // plain string.
    dispatch (message);
}

void EditorParameterStore::sendParameterToProcessor (int n, float value)
{
    const auto slot = parameterStore.getSlotOfParameter (n);
    // A negative slot means the parameter has no host slot.
    if (slot < 0)
    {
        // Hidden parameters are the editor's own business: the host never hears of them.
        parameterStore.setValue (n, value);
        return;
    }

    // The host's setValueNotifyingHost expects the 0 to 1 range.
    const auto normalised = parameterStore.toNormalised (n, value);
    auto* hostParameter = processor != nullptr ? processor->getParameters()[slot] : nullptr;
    // With no processor, or no host parameter at that slot (a JUCE Array returns null out of
    // range), the value goes into the store's slot without telling the host.
    if (hostParameter == nullptr)
    {
        parameterStore.setParameter (slot, normalised);
        return;
    }

    // A lone change (not inside a knob's drag) is its own gesture, so hosts record it.
    const bool lone = ! isGestureActive (n);
    if (lone)
        hostParameter->beginChangeGesture();
    hostParameter->setValueNotifyingHost (normalised);
    if (lone)
        hostParameter->endChangeGesture();
}

void EditorParameterStore::sendString (int keyIndex, const juce::String& text)
{
    sendMessageFromEditor (PMsgString (PMsg::change, keyIndex, text));
}

void EditorParameterStore::sendNotice (const juce::String& text, int kind)
{
    // Every notice travels on key index 0; passing another kind sends the text as that kind of
    // message on key 0 instead.
    sendMessageFromEditor (PMsgString (kind, 0, text));
}

void EditorParameterStore::sendXml (const juce::XmlElement& element)
{
    const auto& tag = element.getTagName();
    // The tag must match a key exactly, whereas the non-parameter store looks entries up without
    // regard to case.
    const auto found = indexOfKey.find (tag);
    if (found == indexOfKey.end())
    {
        logError ("sendMessage", "ERROR: Unexpected key in message. Check key_map? (" + tag + ")");
        return;
    }
    // The element is only borrowed for the duration of this send.
    sendMessageFromEditor (PMsgXmlElement (PMsg::change, found->second, &element));
}

void EditorParameterStore::beginGesture (int keyIndex)
{
    const auto n = getParameterNumber (keyIndex);
    // A key that is no parameter has no gesture.
    if (n < 0)
        return;
    // A repeated begin opens no second history step, but the host still gets another
    // beginChangeGesture.
    if (! gestureActive[(size_t) n] && editHistory != nullptr)
        editHistory->beginStep (EditHistory::describe (parameterStore, getKey (keyIndex)));
    gestureActive[(size_t) n] = true;
    // A hidden parameter has no slot, so its gesture exists for the history alone.
    if (const auto slot = parameterStore.getSlotOfParameter (n); slot >= 0 && processor != nullptr)
        if (auto* hostParameter = processor->getParameters()[slot])
            hostParameter->beginChangeGesture();
}

void EditorParameterStore::endGesture (int keyIndex)
{
    const auto n = getParameterNumber (keyIndex);
    if (n < 0)
        return;
    // An end without a begin closes no history step, although the host still gets
    // endChangeGesture.
    const bool wasActive = gestureActive[(size_t) n];
    gestureActive[(size_t) n] = false;
    if (const auto slot = parameterStore.getSlotOfParameter (n); slot >= 0 && processor != nullptr)
        if (auto* hostParameter = processor->getParameters()[slot])
            hostParameter->endChangeGesture();
    if (wasActive && editHistory != nullptr)
        editHistory->endStep();
}

//=== receiving ================================================================================
void EditorParameterStore::dispatch (const PMsg& message)
{
    const auto found = listeners.find (message.keyIndex);
    if (found == listeners.end())
        return;

    // A copy: a receiver may not change the bindings, but it must not be able to break
    // this loop either.
    const auto receivers = found->second;
    // Listener lists hold key indexes, not wrappers; an index with no wrapper is passed over.
    for (const auto index : receivers)
        if (auto* wrapper = getWrapper (index))
            wrapper->handleMessage (message);
}

void EditorParameterStore::restoreXmlStates()
{
    // Works on a copy, so the entries stay fixed while the widgets react to them.
    const auto data = parameterStore.getAllNonParameterDataCopy();
    if (data == nullptr)
        return;

    logDebug ("restoreXmlStates", "EditorParameterStore::restoreXmlStates()");
    // Writing out embedded samples costs time; only an enabled log gets them.
    if (auto* logs = PluginLogs::getInstance(); logs != nullptr && logs->isEnabled())
    {
        juce::StringArray lines;
        lines.addLines (data->toString());
        for (const auto& line : lines)
            logDebug ("restoreXmlStates", line.substring (0, longestLoggedLine));
    }

    for (const auto* entry : data->getChildIterator())
    {
        if (entry->isTextElement())
            continue;

        const auto& tag = entry->getTagName();
        const auto found = indexOfKey.find (tag);
        if (found == indexOfKey.end())
        {
            // An entry whose tag is no key of this document is left alone.
            logDebug ("restoreXmlStates", "Unhandled key found in NPD store " + tag);
            continue;
        }

        // Each entry goes first to its key's own wrapper and then to its listeners as a refresh.
        // It bypasses sendMessageFromEditor, so it opens no history step and writes nothing back
        // to the processor.
        const PMsgXmlElement message (PMsg::refresh, found->second, entry);
        if (auto* wrapper = getWrapper (found->second))
            wrapper->handleMessage (message);
        dispatch (message);
    }
}

//=== look-ups =================================================================================
int EditorParameterStore::getKeyIndex (const juce::String& key) const
{
    const auto found = indexOfKey.find (key);
    // Missing keys report unbound rather than -1, because -1 to -3 are the fixed indexes of the
    // MIDI trigger, the level indicator and the tempo.
    return found == indexOfKey.end() ? unbound : found->second;
}

juce::String EditorParameterStore::getKey (int keyIndex) const
{
    const auto found = keyOfIndex.find (keyIndex);
    return found == keyOfIndex.end() ? juce::String() : found->second;
}

XmlComponentInterface* EditorParameterStore::getWrapper (int keyIndex) const
{
    const auto found = wrapperOfIndex.find (keyIndex);
    return found == wrapperOfIndex.end() ? nullptr : found->second.get();
}

XmlComponentInterface* EditorParameterStore::getWrapper (const juce::String& key) const
{
    const auto found = indexOfKey.find (key);
    return found == indexOfKey.end() ? nullptr : getWrapper (found->second);
}

int EditorParameterStore::getParameterNumber (int keyIndex) const
{
    const auto found = parameterOfIndex.find (keyIndex);
    return found == parameterOfIndex.end() ? -1 : found->second;
}

int EditorParameterStore::getKeyIndexOfParameter (int parameterNumber) const
{
    const auto found = indexOfParameter.find (parameterNumber);
    return found == indexOfParameter.end() ? -1 : found->second;
}

juce::Component* EditorParameterStore::getComponentForKey (const juce::String& key) const
{
    auto* wrapper = getWrapper (key);
    return wrapper != nullptr ? wrapper->getComponent() : nullptr;
}

juce::StringArray EditorParameterStore::getKeysOfGroup (const juce::String& group) const
{
    return groups.getKeysOfGroup (group);
}

const std::vector<int>& EditorParameterStore::getListeners (int keyIndex) const
{
    // A static empty list keeps the returned reference valid for a key that has no listeners.
    static const std::vector<int> none;
    const auto found = listeners.find (keyIndex);
    return found == listeners.end() ? none : found->second;
}

bool EditorParameterStore::isGestureActive (int parameterNumber) const
{
    // Numbers outside the flag vector, negative ones included, read as having no gesture.
    return parameterNumber >= 0 && parameterNumber < (int) gestureActive.size()
           && gestureActive[(size_t) parameterNumber];
}

void EditorParameterStore::forEachWrapper (const std::function<void (XmlComponentInterface&)>& visit) const
{
    // The std::map is ordered by key index, which is what gives forEachWrapper its order; entries
    // already reset are skipped.
    for (const auto& [index, wrapper] : wrapperOfIndex)
        if (wrapper != nullptr)
            visit (*wrapper);
}
