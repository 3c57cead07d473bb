#include "params/EditorParameterStore.h"

#include "core/EditHistory.h"
#include "params/ProcessorParameterStore.h"
#include "support/PluginLogs.h"
#include "support/XmlParsing.h"
#include "xmlgui/XmlComponentInterface.h"

namespace
{
// Logged lines are cut to this many characters (embedded samples are one very long line).
constexpr int longestLoggedLine = 200;

const juce::String containerTag ("container");
const juce::String parameterTag ("parameter");

struct PseudoKey
{
    int index;
    const char* key;
};
constexpr PseudoKey pseudoKeys[]{ { EditorParameterStore::midiTriggerKeyIndex, "*miditrigger" },
                                  { EditorParameterStore::levelIndicatorKeyIndex, "*levelindicator" },
                                  { EditorParameterStore::tempoKeyIndex, "*tempo" } };

int tourStepKind (const juce::String& tag)
{
    if (tag == "show")
        return PluginTour::show;
    if (tag == "reveal")
        return PluginTour::reveal;
    if (tag == "hide")
        return PluginTour::hide;
    if (tag == "info")
        return PluginTour::info;
    return -1;
}
} // namespace

EditorParameterStore::EditorParameterStore (ProcessorParameterStore& parameterStoreToUse,
                                            juce::AudioProcessor* processorToUse,
                                            PresetTranslatorThudmor* translatorToUse)
    : resources (std::make_unique<EditorResources>())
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
    for (auto& [index, wrapper] : wrapperOfIndex)
        wrapper.reset();
}

//=== building =================================================================================
void EditorParameterStore::registerComponent (const juce::String& guiType, Creator creator)
{
    if (componentFactory.find (guiType) == componentFactory.end())
        registeredTypes.add (guiType);
    componentFactory[guiType] = std::move (creator);
}

std::unique_ptr<XmlComponentInterface> EditorParameterStore::createWrapper (const juce::String& guiType) const
{
    const auto creator = componentFactory.find (guiType);
    return creator != componentFactory.end() && creator->second != nullptr ? creator->second() : nullptr;
}

bool EditorParameterStore::build (const juce::String& documentText)
{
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

    XmlDecoder decoder (*this);
    decoder.walk (*root, 0);
    decoder.walk (*root, 1);
    indexOfElement.clear();
    return true;
}

bool EditorParameterStore::isContainer (const juce::XmlElement& element)
{
    return element.getTagName().equalsIgnoreCase (containerTag);
}

void EditorParameterStore::handleElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber,
                                          int pass)
{
    if (pass == 0)
        buildElement (element, key, parameterNumber);
    else if (pass == 1)
        bindElement (element);
}

void EditorParameterStore::buildElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber)
{
    if (skippedDepth > 0)
    {
        if (isContainer (element))
            ++skippedDepth;
        return;
    }

    const auto guiType = element.getStringAttribute ("gui");
    auto wrapper = createWrapper (guiType);
    if (wrapper == nullptr)
    {
        // The element and everything inside it are left out; the rest of the editor builds.
        const auto text = "Unknown interface element type \"" + guiType + "\" for " + key + "; it is left out.";
        logError ("EditorParameterStore", text);
        sendNotice (text);
        if (isContainer (element))
            skippedDepth = 1;
        return;
    }

    const auto index = keyCounter;
    wrapper->setKeyIndex (index);
    wrapper->setStore (this);

    if (indexOfKey.find (key) != indexOfKey.end())
        logError ("checkDupeTag", "Duplicate key found " + key);

    wrapper->setKey (key);

    if (element.getTagName().equalsIgnoreCase (parameterTag))
    {
        parameterOfIndex[index] = parameterNumber;
        indexOfParameter[parameterNumber] = index;
        if ((int) gestureActive.size() <= parameterNumber)
            gestureActive.resize ((size_t) parameterNumber + 1, false);
    }

    enterKey (index, key);
    auto* built = wrapper.get();
    wrapperOfIndex[index] = std::move (wrapper);
    indexOfElement[&element] = index;

    const auto groupText = groups.addKey (key, PresetGroups::ownGroupText (element));

    auto* parent = parentStack.empty() ? nullptr : parentStack.back();
    built->configure (element, parent);

    if (isContainer (element))
    {
        parentStack.push_back (built->getComponent());
        groups.enterContainer (groupText);
    }

    ++keyCounter;
}

void EditorParameterStore::endContainer (const juce::XmlElement& element, int pass)
{
    if (pass != 0 || ! isContainer (element))
        return;

    if (skippedDepth > 0)
    {
        --skippedDepth;
        return;
    }

    if (! parentStack.empty())
        parentStack.pop_back();
    groups.leaveContainer();
}

void EditorParameterStore::enterKey (int index, const juce::String& key)
{
    keyOfIndex[index] = key;
    indexOfKey[key] = index;
}

void EditorParameterStore::handleKeyMap (const juce::XmlElement& element)
{
    for (const auto* entry : element.getChildIterator())
    {
        if (entry->isTextElement())
            continue;

        const auto key = entry->getStringAttribute ("name");
        if (indexOfKey.find (key) != indexOfKey.end())
            logError ("checkDupeTag", "Duplicate key found " + key);
        enterKey (keyCounter, key);
        groups.addKey (key, PresetGroups::ownGroupText (*entry));
        ++keyCounter;
    }

    for (const auto& pseudo : pseudoKeys)
        enterKey (pseudo.index, pseudo.key);
}

void EditorParameterStore::bindElement (const juce::XmlElement& element)
{
    const auto found = indexOfElement.find (&element);
    if (found == indexOfElement.end())
        return; // left out in the build pass

    const auto index = found->second;
    auto* wrapper = getWrapper (index);
    for (const auto* bind : element.getChildIterator())
    {
        if (! bind->getTagName().equalsIgnoreCase ("bind"))
            continue;

        const auto source = indexOfKey.find (bind->getStringAttribute ("src"));
        if (source == indexOfKey.end())
            continue;

        if (wrapper != nullptr)
            wrapper->addBinding (bind->getStringAttribute ("name"), source->second);
        listeners[source->second].push_back (index);
    }
}

void EditorParameterStore::handleTour (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        const auto kind = tourStepKind (child->getTagName());
        if (kind < 0)
        {
            logError ("handleTour", "Unknown tour step <" + child->getTagName() + "> left out");
            continue;
        }

        PluginTour::Step step;
        step.kind = kind;
        step.title = "Tour";
        step.text = child->getAllSubText();
        if (kind != PluginTour::info)
        {
            const auto target = child->getStringAttribute ("tag");
            step.target = getComponentForKey (target);
            if (step.target == nullptr)
                logError ("handleTour", "Tour step names no element: " + target);
        }
        tour.addStep (std::move (step));
    }
}

//=== sending ==================================================================================
void EditorParameterStore::sendMessageFromEditor (const PMsg& message)
{
    if (message.kind == PMsg::notice)
    {
        if (errorHandler != nullptr)
            errorHandler->handleMessage (message);
        else
            logError ("sendMessageFromEditor",
                      "ERRORS: (a) No error handler AND (b) This shit just happened: " + message.getString());
        return;
    }

    const auto parameter = parameterOfIndex.find (message.keyIndex);
    const auto* entry = message.isXml() ? message.getXml() : nullptr;
    // A preset's name changes with the preset, or when it is saved: no step of its own.
    const bool isStep = message.kind == PMsg::change && editHistory != nullptr
                        && (parameter != parameterOfIndex.end()
                            || (entry != nullptr && ! entry->getTagName().startsWith ("preset_name_")));
    const EditHistory::ScopedStep step (isStep ? editHistory : nullptr,
                                        isStep ? EditHistory::describe (parameterStore, getKey (message.keyIndex))
                                               : juce::String());

    if (parameter != parameterOfIndex.end())
        sendParameterToProcessor (parameter->second, message.getFloat());

    if (entry != nullptr)
        parameterStore.setNonParameterData (*entry);

    dispatch (message);
}

void EditorParameterStore::sendParameterToProcessor (int n, float value)
{
    const auto slot = parameterStore.getSlotOfParameter (n);
    if (slot < 0)
    {
        // Hidden parameters are the editor's own business: the host never hears of them.
        parameterStore.setValue (n, value);
        return;
    }

    const auto lo = parameterStore.getMinimum (n);
    const auto hi = parameterStore.getMaximum (n);
    const auto skew = parameterStore.getSkew (n);
    auto normalised = (value - lo) / (hi - lo);
    if (skew != 1.0f)
        normalised = std::pow (normalised, skew);

    auto* hostParameter = processor != nullptr ? processor->getParameters()[slot] : nullptr;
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
    sendMessageFromEditor (PMsgString (kind, 0, text));
}

void EditorParameterStore::sendXml (const juce::XmlElement& element)
{
    const auto& tag = element.getTagName();
    const auto found = indexOfKey.find (tag);
    if (found == indexOfKey.end())
    {
        logError ("sendMessage", "ERROR: Unexpected key in message. Check key_map? (" + tag + ")");
        return;
    }
    sendMessageFromEditor (PMsgXmlElement (PMsg::change, found->second, &element));
}

void EditorParameterStore::beginGesture (int keyIndex)
{
    const auto n = getParameterNumber (keyIndex);
    if (n < 0)
        return;
    if (! gestureActive[(size_t) n] && editHistory != nullptr)
        editHistory->beginStep (EditHistory::describe (parameterStore, getKey (keyIndex)));
    gestureActive[(size_t) n] = true;
    if (const auto slot = parameterStore.getSlotOfParameter (n); slot >= 0 && processor != nullptr)
        if (auto* hostParameter = processor->getParameters()[slot])
            hostParameter->beginChangeGesture();
}

void EditorParameterStore::endGesture (int keyIndex)
{
    const auto n = getParameterNumber (keyIndex);
    if (n < 0)
        return;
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
    for (const auto index : receivers)
        if (auto* wrapper = getWrapper (index))
            wrapper->handleMessage (message);
}

void EditorParameterStore::restoreXmlStates()
{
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
            logDebug ("restoreXmlStates", "Unhandled key found in NPD store " + tag);
            continue;
        }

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
    static const std::vector<int> none;
    const auto found = listeners.find (keyIndex);
    return found == listeners.end() ? none : found->second;
}

bool EditorParameterStore::isGestureActive (int parameterNumber) const
{
    return parameterNumber >= 0 && parameterNumber < (int) gestureActive.size()
           && gestureActive[(size_t) parameterNumber];
}

void EditorParameterStore::forEachWrapper (const std::function<void (XmlComponentInterface&)>& visit) const
{
    for (const auto& [index, wrapper] : wrapperOfIndex)
        if (wrapper != nullptr)
            visit (*wrapper);
}
