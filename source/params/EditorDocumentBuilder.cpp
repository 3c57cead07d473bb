/*
 * Builds the editor from an XML tree in two walks. The first walk creates a wrapper for each
 * element, gives it the next key index and records keys, parameter links and groups, nesting
 * containers through the store's parent stack. The second walk attaches each built element's bind
 * children to the indices of their source keys. Elements whose gui type the store cannot create
 * are left out along with any containers inside them, tracked by skippedDepth. indexOfElement
 * links the two walks.
 */
#include "params/EditorDocumentBuilder.h"

#include "browsers/PluginTour.h"
#include "params/EditorParameterStore.h"
#include "support/PluginLogs.h"
#include "xmlgui/XmlComponentInterface.h"

namespace
{
const juce::String containerTag ("container");
const juce::String parameterTag ("parameter");

struct PseudoKey
{
    int index;
    const char* key;
};
// These keys take fixed indices from the store rather than from keyCounter.
constexpr PseudoKey pseudoKeys[]{ { EditorParameterStore::midiTriggerKeyIndex, "*miditrigger" },
                                  { EditorParameterStore::levelIndicatorKeyIndex, "*levelindicator" },
                                  { EditorParameterStore::tempoKeyIndex, "*tempo" } };

bool isContainer (const juce::XmlElement& element) { return element.getTagName().equalsIgnoreCase (containerTag); }
} // namespace

EditorDocumentBuilder::EditorDocumentBuilder (EditorParameterStore& storeToBuild)
    : store (storeToBuild)
{
}

void EditorDocumentBuilder::build (const juce::XmlElement& root)
{
    // The order matters: binding looks up indices that only the build walk stores.
    XmlDecoder decoder (*this);
    decoder.walk (root, 0);
    decoder.walk (root, 1);
}

void EditorDocumentBuilder::handleElement (const juce::XmlElement& element, const juce::String& key,
                                           int parameterNumber, int pass)
{
    if (pass == 0)
        buildElement (element, key, parameterNumber);
    else if (pass == 1)
        bindElement (element);
}

void EditorDocumentBuilder::buildElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber)
{
    // An unknown container sets the depth to 1. A container inside it makes the depth 2, that
    // container's end brings it back to 1, and the outer end brings it to 0, so building resumes
    // after the skipped subtree.
    if (skippedDepth > 0)
    {
        if (isContainer (element))
            ++skippedDepth;
        return;
    }

    const auto guiType = element.getStringAttribute ("gui");
    auto wrapper = store.createWrapper (guiType);
    if (wrapper == nullptr)
    {
        // The element and everything inside it are left out; the rest of the editor builds.
        const auto text = "Unknown interface element type \"" + guiType + "\" for " + key + "; it is left out.";
        logError ("EditorParameterStore", text);
        store.sendNotice (text);
        if (isContainer (element))
            skippedDepth = 1;
        return;
    }

    // The counter advances only at the end, once the element is fully entered under this index.
    const auto index = store.keyCounter;
    wrapper->setKeyIndex (index);
    wrapper->setStore (&store);

    // A duplicate is only logged; the element is still built and entered.
    if (store.indexOfKey.find (key) != store.indexOfKey.end())
        logError ("checkDupeTag", "Duplicate key found " + key);

    wrapper->setKey (key);

    if (element.getTagName().equalsIgnoreCase (parameterTag))
    {
        store.parameterOfIndex[index] = parameterNumber;
        store.indexOfParameter[parameterNumber] = index;
        // The vector grows so that this parameter number can index it, and new entries start
        // false.
        if ((int) store.gestureActive.size() <= parameterNumber)
            store.gestureActive.resize ((size_t) parameterNumber + 1, false);
    }

    store.enterKey (index, key);
    // The raw pointer is taken before ownership moves into the store.
    auto* built = wrapper.get();
    store.wrapperOfIndex[index] = std::move (wrapper);
    indexOfElement[&element] = index;

    const auto groupText = store.groups.addKey (key, PresetGroups::ownGroupText (element));

    // The enclosing container's component is the parent, or null at the top level.
    auto* parent = store.parentStack.empty() ? nullptr : store.parentStack.back();
    built->configure (element, parent);

    // A container becomes parent and group for the elements inside it until endContainer pops
    // both.
    if (isContainer (element))
    {
        store.parentStack.push_back (built->getComponent());
        store.groups.enterContainer (groupText);
    }

    ++store.keyCounter;
}

void EditorDocumentBuilder::endContainer (const juce::XmlElement& element, int pass)
{
    if (pass != 0 || ! isContainer (element))
        return;

    if (skippedDepth > 0)
    {
        --skippedDepth;
        return;
    }

    if (! store.parentStack.empty())
        store.parentStack.pop_back();
    store.groups.leaveContainer();
}

void EditorDocumentBuilder::handleKeyMap (const juce::XmlElement& element)
{
    for (const auto* entry : element.getChildIterator())
    {
        if (entry->isTextElement())
            continue;

        const auto key = entry->getStringAttribute ("name");
        if (store.indexOfKey.find (key) != store.indexOfKey.end())
            logError ("checkDupeTag", "Duplicate key found " + key);
        // Key map entries share keyCounter with built elements but get no wrapper.
        store.enterKey (store.keyCounter, key);
        store.groups.addKey (key, PresetGroups::ownGroupText (*entry));
        ++store.keyCounter;
    }

    for (const auto& pseudo : pseudoKeys)
        store.enterKey (pseudo.index, pseudo.key);
}

void EditorDocumentBuilder::bindElement (const juce::XmlElement& element)
{
    const auto found = indexOfElement.find (&element);
    if (found == indexOfElement.end())
        return; // left out in the build pass

    const auto index = found->second;
    auto* wrapper = store.getWrapper (index);
    for (const auto* bind : element.getChildIterator())
    {
        if (! bind->getTagName().equalsIgnoreCase ("bind"))
            continue;

        // A bind naming an unknown src key is ignored.
        const auto source = store.indexOfKey.find (bind->getStringAttribute ("src"));
        if (source == store.indexOfKey.end())
            continue;

        // The listener is recorded even if the index has no wrapper.
        if (wrapper != nullptr)
            wrapper->addBinding (bind->getStringAttribute ("name"), source->second);
        store.listeners[source->second].push_back (index);
    }
}

void EditorDocumentBuilder::handleTour (const juce::XmlElement& element)
{
    store.getTour().readSteps (element, [this] (const juce::String& key) { return store.getComponentForKey (key); });
}
