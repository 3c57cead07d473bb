#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ComponentDesigner;
class EditorParameterStore;
class PMsg;

// The base of every element the editor builds from the GUI description document. A
// wrapper either is the component that shows its element or owns it; the editor's store
// owns the wrappers, creates them through its component factory, configures them in the
// build pass and hands them their `bind`s in the binding pass.
class XmlComponentInterface
{
public:
    XmlComponentInterface();
    virtual ~XmlComponentInterface();

    XmlComponentInterface (const XmlComponentInterface&) = delete;
    XmlComponentInterface& operator= (const XmlComponentInterface&) = delete;

    // The user switched the attack layer being edited: 0 first layer, 1 second.
    virtual void layerSelected (int /*layer*/) {}

    // A message for the element's own key or for a key it is bound to.
    virtual void handleMessage (const PMsg& /*message*/) {}

    // Reads the document element, sets up the component and adds it to `parent`.
    virtual void configure (const juce::XmlElement& element, juce::Component* parent) = 0;

    // One `bind` of the element: listen to the source key in the given role.
    virtual void addBinding (const juce::String& /*role*/, int /*sourceKeyIndex*/) {}

    // The component that shows the element (the parent of nested elements for containers).
    [[nodiscard]] virtual juce::Component* getComponent() { return component; }

    // Set by the store as it builds the element.
    void setKeyIndex (int index) noexcept { keyIndex = index; }
    void setKey (const juce::String& newKey) { key = newKey; }
    void setStore (EditorParameterStore* newStore) noexcept { store = newStore; }

    [[nodiscard]] int getKeyIndex() const noexcept { return keyIndex; }
    [[nodiscard]] const juce::String& getKey() const noexcept { return key; }
    [[nodiscard]] EditorParameterStore* getStore() const noexcept { return store; }
    [[nodiscard]] ComponentDesigner* getDesigner() const noexcept { return designer.get(); }

protected:
    // What every wrapper's configure does first: location, size and tooltip from the
    // element's children, the name, and the element's designer overlay.
    void configureCommon (juce::Component* c, const juce::XmlElement& element);

    juce::Component* component = nullptr;
    std::unique_ptr<ComponentDesigner> designer;
    int keyIndex = -1;
    juce::String key;
    EditorParameterStore* store = nullptr;
};
