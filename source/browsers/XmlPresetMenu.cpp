/*
 * Builds a floating preset manager from a `presets` element and routes the editor's messages to
 * it. configure reads the settings, finds the processor's preset stores through the store and adds
 * the menu, hidden, under the parent. Without stores it logs and creates no menu, so getComponent
 * returns null and handleMessage ignores everything. addBinding records the keys that step, and
 * handleMessage tells those keys apart from the strings and floats that rescan, show or hide the
 * menu.
 */
#include "browsers/XmlPresetMenu.h"

#include "browsers/PresetMenu.h"
#include "core/VellmarkProcessor.h"
#include "params/EditorParameterStore.h"
#include "presets/AttackPresetConverter.h"
#include "presets/PresetStoreList.h"
#include "support/PluginLogs.h"

XmlPresetMenu::XmlPresetMenu() = default;

XmlPresetMenu::~XmlPresetMenu()
{
    // The menu's browsers refer to the converter.
    menu.reset();
    converter.reset();
}

void XmlPresetMenu::configure (const juce::XmlElement& element, juce::Component* parent)
{
    PresetMenu::Settings settings;
    bool enablePackBuilder = false;
    // Tags match ignoring case, and a repeated tag overwrites the earlier one. Only the title is
    // trimmed. An enablepackbuilder child turns the builder on by its presence alone, whatever its
    // text.
    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("presetgroup"))
            settings.presetGroup = child->getAllSubText();
        else if (tag.equalsIgnoreCase ("folder"))
            settings.folder = child->getAllSubText();
        else if (tag.equalsIgnoreCase ("title"))
            settings.title = child->getAllSubText().trim();
        else if (tag.equalsIgnoreCase ("enablepackbuilder"))
            enablePackBuilder = true;
    }

    auto* processor = store != nullptr ? dynamic_cast<VellmarkProcessor*> (store->getProcessor()) : nullptr;
    if (processor == nullptr || processor->getPresetStores().stores.empty())
    {
        logError ("configure", "no preset stores for the preset manager " + element.getStringAttribute ("name"));
        return;
    }

    // Any other channel, or none, leaves the converter null, and the menu receives it as null.
    if (element.getStringAttribute ("channel") == "2")
        converter = std::make_unique<AttackPresetConverter> (true);

    menu = std::make_unique<PresetMenu> (*store, processor->getPresetStores(), keyIndex, settings, converter.get());
    menu->getUserBrowser().getTree().setEnablePackBuilder (enablePackBuilder);
    configureCommon (menu.get(), element);
    // Hidden and added with addChildComponent, the menu takes no part in the editor until a float
    // message shows it.
    menu->setVisible (false);
    if (parent != nullptr)
        parent->addChildComponent (*menu);
}

juce::Component* XmlPresetMenu::getComponent() { return menu.get(); }

void XmlPresetMenu::addBinding (const juce::String& role, int sourceKeyIndex)
{
    // Roles other than next and prev are ignored; without a binding the indexes stay -1.
    if (role == "next")
        nextKeyIndex = sourceKeyIndex;
    else if (role == "prev")
        prevKeyIndex = sourceKeyIndex;
}

void XmlPresetMenu::handleMessage (const PMsg& message)
{
    if (menu == nullptr || message.isXml())
        return;

    // NEXT and PREV step on a press; the editor's poll never presses them.
    if (message.keyIndex == nextKeyIndex || message.keyIndex == prevKeyIndex)
    {
        // Only a change steps, so a refresh on these keys is dropped rather than read as a show or
        // hide float.
        if (message.kind == PMsg::change)
            menu->step (message.keyIndex == nextKeyIndex ? +1 : -1);
        return;
    }

    if (message.isString())
    {
        if (message.getString() == "refresh")
            menu->refreshUserBrowser();
        return;
    }

    if (! message.isFloat())
        return;
    // A change always calls showManager or hideManager, even when the menu is already in that
    // state.
    const auto show = message.getBool();
    // A refresh that matches what is shown changes nothing.
    if (message.kind == PMsg::refresh && show == menu->isVisible())
        return;
    if (show)
        menu->showManager();
    else
        menu->hideManager();
}
