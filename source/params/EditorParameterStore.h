#pragma once

#include "params/PMsg.h"
#include "params/PresetGroups.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class EditHistory;
class PluginTour;
struct EditorResources;
class PresetTranslatorThudmor;
class ProcessorParameterStore;
class XmlComponentInterface;

// The editor's side of the parameter system, one per open editor. Built from the GUI
// description document by an EditorDocumentBuilder, it holds the key index and the wrappers,
// routes messages between widgets and writes the widgets' changes into the processor's
// store, telling the host about automatable ones. Message thread only.
class EditorParameterStore final
{
public:
    using Creator = std::function<std::unique_ptr<XmlComponentInterface>()>;

    static constexpr int midiTriggerKeyIndex = -1;
    static constexpr int levelIndicatorKeyIndex = -2;
    static constexpr int tempoKeyIndex = -3;
    static constexpr int unbound = -50000;

    // `processor` may be null where no host is involved (tests of the routing alone); the
    // parameter store and translator are the processor's. The resources the widgets draw with
    // and the tour the document describes belong to the editor and outlive the store.
    EditorParameterStore (ProcessorParameterStore& parameterStore, juce::AudioProcessor* processor,
                          PresetTranslatorThudmor* translator, EditorResources& resources, PluginTour& tour);
    ~EditorParameterStore();

    EditorParameterStore (const EditorParameterStore&) = delete;
    EditorParameterStore& operator= (const EditorParameterStore&) = delete;

    //=== building ============================================================================
    // Registers a `gui` type; the lookup is exact text.
    void registerComponent (const juce::String& guiType, Creator creator);
    [[nodiscard]] const juce::StringArray& getRegisteredTypes() const noexcept { return registeredTypes; }
    // A new wrapper of a registered type, or null for a type nobody registered.
    [[nodiscard]] std::unique_ptr<XmlComponentInterface> createWrapper (const juce::String& guiType) const;

    void pushParent (juce::Component* parent) { parentStack.push_back (parent); }

    // Runs the build pass and the binding pass over the document. Returns false when the
    // text does not parse (nothing is built; the reason is logged and shown).
    bool build (const juce::String& documentText);
    // The same over a parsed document (null: it did not parse).
    bool build (const juce::XmlElement* root);

    //=== sending (message thread) ============================================================
    void sendMessageFromEditor (const PMsg& message);
    void sendString (int keyIndex, const juce::String& text);
    void sendNotice (const juce::String& text, int kind = PMsg::notice);
    void sendXml (const juce::XmlElement& element);
    void beginGesture (int keyIndex);
    void endGesture (int keyIndex);

    //=== receiving ===========================================================================
    void dispatch (const PMsg& message);
    void restoreXmlStates();

    //=== look-ups ============================================================================
    [[nodiscard]] int getKeyIndex (const juce::String& key) const;
    [[nodiscard]] juce::String getKey (int keyIndex) const;
    [[nodiscard]] XmlComponentInterface* getWrapper (int keyIndex) const;
    [[nodiscard]] XmlComponentInterface* getWrapper (const juce::String& key) const;
    [[nodiscard]] int getParameterNumber (int keyIndex) const;            // -1 for a key that is no parameter
    [[nodiscard]] int getKeyIndexOfParameter (int parameterNumber) const; // -1 when unknown
    [[nodiscard]] juce::Component* getComponentForKey (const juce::String& key) const;
    [[nodiscard]] juce::StringArray getKeysOfGroup (const juce::String& group) const;
    [[nodiscard]] const std::vector<int>& getListeners (int keyIndex) const;
    [[nodiscard]] int getKeyCount() const noexcept { return keyCounter; }
    [[nodiscard]] bool isGestureActive (int parameterNumber) const;

    // Visits every wrapper in increasing key index order.
    void forEachWrapper (const std::function<void (XmlComponentInterface&)>& visit) const;

    [[nodiscard]] ProcessorParameterStore& getParameterStore() const noexcept { return parameterStore; }
    [[nodiscard]] juce::AudioProcessor* getProcessor() const noexcept { return processor; }
    [[nodiscard]] PresetTranslatorThudmor* getTranslator() const noexcept { return translator; }
    [[nodiscard]] juce::Value& getDesignerMode() noexcept { return designerMode; }
    [[nodiscard]] PluginTour& getTour() noexcept { return tour; }
    [[nodiscard]] EditorResources& getResources() noexcept { return resources; }

    // Where the user's changes are recorded as steps that can be undone (none: not recorded).
    // A change of a parameter or of an entry (a sample) is one step, a knob's gesture is one
    // step, and anything inside an open step belongs to it.
    void setEditHistory (EditHistory* history) noexcept { editHistory = history; }
    [[nodiscard]] EditHistory* getEditHistory() const noexcept { return editHistory; }

    void setErrorHandler (XmlComponentInterface* handler) noexcept { errorHandler = handler; }
    [[nodiscard]] XmlComponentInterface* getErrorHandler() const noexcept { return errorHandler; }

private:
    // The build half of the store: it fills the key index, the wrappers and the bindings.
    friend class EditorDocumentBuilder;

    void enterKey (int index, const juce::String& key);
    void sendParameterToProcessor (int parameterNumber, float value);

    EditorResources& resources;
    PluginTour& tour;
    int keyCounter = 0;
    std::vector<juce::Component*> parentStack;
    PresetGroups groups;
    std::map<int, juce::String> keyOfIndex;
    std::map<int, std::unique_ptr<XmlComponentInterface>> wrapperOfIndex;
    std::map<juce::String, int> indexOfKey;
    std::map<int, int> parameterOfIndex;
    std::map<int, int> indexOfParameter;
    std::map<int, std::vector<int>> listeners;
    std::vector<bool> gestureActive;
    XmlComponentInterface* errorHandler = nullptr;
    EditHistory* editHistory = nullptr;
    std::map<juce::String, Creator> componentFactory;
    juce::StringArray registeredTypes;
    ProcessorParameterStore& parameterStore;
    juce::AudioProcessor* processor;
    PresetTranslatorThudmor* translator;
    juce::Value designerMode{ juce::var (false) };
};
