/*
 * Builds the preset popup menu for one button and carries out its picks. The menu holds Save,
 * Browse/Manage, a Factory submenu and the user's own folders and presets; the "main" folder's
 * button also gets undo, redo and randomise. File items are numbered from firstFileItem in listing
 * order, and `files` keeps their paths in the same order, so a picked id minus firstFileItem
 * indexes `files`. Menu picks and questions are answered later through weak references, so a
 * dropdown or button deleted meanwhile is ignored. Loading, saving and randomising end by
 * publishing the preset name or telling the host.
 */
#include "browsers/PresetDropDown.h"
#include "xmlgui/EditorResources.h"

#include "browsers/PresetListing.h"
#include "browsers/PresetSaveName.h"
#include "core/EditHistory.h"
#include "core/HostValueSync.h"
#include "core/KickRandomiser.h"
#include "params/EditorParameterStore.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetStore.h"
#include "support/PluginLogs.h"
#include "xmlgui/LookAndFeelVM.h"
#include "xmlgui/UserQuestions.h"

#include <filesystem>

namespace
{
const juce::String failedTitle = "Failed";

// A folder's submenu stays enabled even when the folder is empty, so that it is seen.
void addFolderMenu (juce::PopupMenu& target, const juce::String& name, juce::PopupMenu folderMenu)
{
    juce::PopupMenu::Item item (name);
    item.subMenu = std::make_unique<juce::PopupMenu> (std::move (folderMenu));
    item.isEnabled = true;
    target.addItem (std::move (item));
}
} // namespace

PresetDropDown::PresetDropDown (EditorParameterStore& storeToUse, int buttonKeyIndex, juce::String folderName,
                                juce::String group, PresetConverter* converterToUse)
    : store (storeToUse)
    , keyIndex (buttonKeyIndex)
    , folder (std::move (folderName))
    , presetGroup (std::move (group))
    , converter (converterToUse)
{
    // Without a list of stores both pointers stay null: the Factory submenu is empty and saving or
    // loading does nothing.
    if (auto* list = store.getParameterStore().getPresetStores())
    {
        userStore = getPresetStore (*list, folder, false);
        factoryStore = getPresetStore (*list, folder, true);
    }

    for (auto* presetStore : { userStore, factoryStore })
    {
        if (presetStore == nullptr)
            continue;
        prepare (*presetStore);
        // A store's setup error is only reported as a notice; the store is still used.
        if (const auto [failed, text] = presetStore->takeError(); failed)
            store.sendNotice ("Error starting the presetStore: " + text);
    }

    menu.setLookAndFeel (store.getResources().lookAndFeel.get());
    rebuild();
}

PresetDropDown::~PresetDropDown() = default;

void PresetDropDown::prepare (PresetStore& presetStore)
{
    // The attack stores serve both layers' buttons, so the group is set again before each use.
    presetStore.setPresetGroup (presetGroup);
    presetStore.setParameterStore (&store.getParameterStore());
    presetStore.setEditorStore (&store);
}

//=== building =================================================================================
void PresetDropDown::rebuild()
{
    // The ids start again from firstFileItem and `files` is emptied, so that item ids and paths
    // stay matched after every rebuild.
    menu.clear();
    files.clearQuick();
    nextItemId = firstFileItem;

    menu.addItem (saveItem, "Save...");
    menu.addItem (manageItem, "Browse/Manage...");
    menu.addSeparator();

    juce::PopupMenu factoryMenu;
    if (factoryStore != nullptr)
        fillMenu (factoryMenu, juce::File (factoryStore->getRoot()), false);
    // The Factory submenu is added even when there is no factory store.
    addFolderMenu (menu, "Factory", std::move (factoryMenu));
    menu.addSeparator();

    if (userStore != nullptr)
        fillMenu (menu, juce::File (userStore->getRoot()), true);
}

void PresetDropDown::fillMenu (juce::PopupMenu& target, const juce::File& folderToList, bool isUserRoot)
{
    // A linked folder that leads back up its own tree would otherwise be listed for ever.
    std::error_code error;
    // openFolders holds the chain of folders being listed now and is popped at the end, so the
    // same folder may appear in sibling branches but never inside itself.
    const auto realPath = std::filesystem::canonical (folderToList.getFullPathName().toStdString(), error).string();
    if (std::find (openFolders.begin(), openFolders.end(), realPath) != openFolders.end())
        return;
    openFolders.push_back (realPath);

    auto folders = PresetListing::listPresetFolders (folderToList);

    // Installed packs lead the user's own folders.
    if (isUserRoot)
    {
        const auto packs = folderToList.getChildFile (PresetListing::addOnPacksFolderName);
        // The packs folder is taken out of `folders` so that it is listed once, in its own submenu
        // ahead of the others.
        if (folders.contains (packs))
        {
            folders.removeFirstMatchingValue (packs);
            juce::PopupMenu packsMenu;
            fillMenu (packsMenu, packs, false);
            addFolderMenu (target, PresetListing::displayName (packs), std::move (packsMenu));
            target.addSeparator();
        }
    }

    for (const auto& subFolder : folders)
    {
        juce::PopupMenu subMenu;
        fillMenu (subMenu, subFolder, false);
        addFolderMenu (target, PresetListing::displayName (subFolder), std::move (subMenu));
    }

    for (const auto& file : PresetListing::listPresetFiles (folderToList))
    {
        // Ids and paths are added in one step, so for a file item, itemId - firstFileItem is its
        // index in `files`.
        target.addItem (nextItemId++, PresetListing::displayName (file));
        files.add (file.getFullPathName());
    }
    openFolders.pop_back();
}

//=== showing and picking ======================================================================
juce::PopupMenu PresetDropDown::createMenuToShow() const
{
    // A copy is extended, so undo and redo names and their enabled state are current at each
    // showing and the stored menu is left unchanged.
    auto shown = menu;
    const auto* history = store.getEditHistory();
    if (folder != "main" || history == nullptr)
        return shown;

    shown.addSeparator();
    const auto undoName = history->getUndoName();
    const auto redoName = history->getRedoName();
    shown.addItem (undoItem, undoName.isEmpty() ? "Undo" : "Undo " + undoName, history->canUndo());
    shown.addItem (redoItem, redoName.isEmpty() ? "Redo" : "Redo " + redoName, history->canRedo());

    juce::PopupMenu randomiseMenu;
    randomiseMenu.addItem (randomiseBodyItem, "Body");
    randomiseMenu.addItem (randomiseAttackLayersItem, "Attack Layers");
    randomiseMenu.addItem (randomiseEverythingItem, "Everything");
    shown.addSubMenu ("Randomise", randomiseMenu);
    return shown;
}

void PresetDropDown::show (juce::Component& button)
{
    // Once the manager has been opened, the menu is rebuilt at every showing, because the manager
    // may have changed the folders.
    if (rebuildOnOpen)
        rebuild();

    // The pick arrives after the menu closes: a deleted dropdown turns it into a no-op, and a
    // deleted button reaches handlePick as null.
    const juce::WeakReference<PresetDropDown> self (this);
    const juce::Component::SafePointer<juce::Component> target (&button);
    createMenuToShow().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button),
                                      [self, target] (int itemId)
                                      {
                                          if (auto* dropDown = self.get())
                                              dropDown->handlePick (itemId, target.getComponent());
                                      });
}

void PresetDropDown::handlePick (int itemId, juce::Component* button)
{
    if (itemId == manageItem)
    {
        // The manager may change the folders at any time from now on.
        rebuildOnOpen = true;
        store.sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, 1.0f));
    }
    else if (itemId == saveItem)
    {
        askForName (button, currentPresetName());
    }
    else if (itemId >= firstFileItem)
    {
        load (itemId - firstFileItem);
    }
    else if (auto* history = store.getEditHistory(); history != nullptr && itemId == undoItem)
    {
        history->undo();
    }
    else if (history != nullptr && itemId == redoItem)
    {
        history->redo();
    }
    else if (itemId >= randomiseBodyItem && itemId <= randomiseEverythingItem)
    {
        randomise (itemId);
    }
}

void PresetDropDown::randomise (int itemId)
{
    // Any id in the randomise range other than body or attack layers is treated as everything.
    const auto kind = itemId == randomiseBodyItem           ? KickRandomiser::Kind::body
                      : itemId == randomiseAttackLayersItem ? KickRandomiser::Kind::attackLayers
                                                            : KickRandomiser::Kind::everything;
    juce::Array<juce::File> samples;
    // Bank samples are looked up only when attack layers are changed; body randomising uses none.
    if (auto* list = store.getParameterStore().getPresetStores(); list != nullptr && kind != KickRandomiser::Kind::body)
        samples = KickRandomiser::findBankSamples (*list);

    // The step spans the whole randomisation, so it is undone as one; the host is told only after
    // the values are applied.
    const EditHistory::ScopedStep step (store.getEditHistory(), KickRandomiser::stepName (kind));
    HostValueSync host (store.getProcessor());
    KickRandomiser::apply (KickRandomiser::propose (kind, random, samples), store.getParameterStore());
    host.tellHost();
}

void PresetDropDown::load (int fileIndex)
{
    // A pick outside `files` or without a user store is ignored. Factory paths are also loaded
    // through the user store.
    if (userStore == nullptr || ! juce::isPositiveAndBelow (fileIndex, files.size()))
        return;

    const auto path = files[fileIndex];
    prepare (*userStore);
    const EditHistory::ScopedStep step (store.getEditHistory(), PresetListing::loadStepName (folder));
    HostValueSync host (store.getProcessor());
    userStore->load (path, converter);
    // On a failed read the host is not told and the name is not published.
    if (const auto [failed, text] = userStore->takeError(); failed)
    {
        store.sendNotice ("Error reading file " + text);
        return;
    }
    host.tellHost();

    lastLoadedName = PresetListing::displayName (juce::File (path));
    publishName (lastLoadedName);
}

//=== saving ===================================================================================
void PresetDropDown::askForName (juce::Component* button, const juce::String& initialText)
{
    const juce::WeakReference<PresetDropDown> self (this);
    const juce::Component::SafePointer<juce::Component> target (button);
    UserQuestions::get().askText (
        "Save Preset", "Enter Preset Name", initialText,
        [self, target] (std::optional<juce::String> name)
        {
            if (auto* dropDown = self.get(); dropDown != nullptr && name.has_value())
                dropDown->saveUnder (*name, target.getComponent());
        },
        button);
}

void PresetDropDown::saveUnder (const juce::String& typed, juce::Component* button)
{
    if (userStore == nullptr)
        return;

    const juce::WeakReference<PresetDropDown> self (this);
    const juce::Component::SafePointer<juce::Component> target (button);
    // resolve checks the typed name against the user root and gives either an error or the file,
    // store name and display name to save under.
    const auto name = PresetSaveName::resolve (typed, juce::File (userStore->getRoot()));
    if (name.error.isNotEmpty())
    {
        // The typed text comes back in the prompt, to be corrected rather than typed again.
        UserQuestions::get().ask (
            juce::MessageBoxIconType::WarningIcon, failedTitle, name.error, {},
            [self, target, typed] (int)
            {
                if (auto* dropDown = self.get())
                    dropDown->askForName (target.getComponent(), typed.trim());
            },
            button);
        return;
    }

    // A name that no file has yet is saved without asking.
    if (! name.file.existsAsFile())
    {
        writePreset (name.storeName, name.displayName, button);
        return;
    }

    UserQuestions::get().ask (
        juce::MessageBoxIconType::WarningIcon, "Overwrite existing preset?",
        "A preset with this name already exists. Do you want to overwrite it?", { "Yes", "No" },
        [self, target, name] (int answer)
        {
            // Answer 0 is "Yes"; "No" or a deleted dropdown leaves the file alone.
            if (auto* dropDown = self.get(); dropDown != nullptr && answer == 0)
                dropDown->writePreset (name.storeName, name.displayName, target.getComponent());
        },
        button);
}

void PresetDropDown::writePreset (const juce::String& storeName, const juce::String& displayName,
                                  juce::Component* button)
{
    prepare (*userStore);
    userStore->saveCurrentPreset (storeName, converter);
    if (const auto [failed, text] = userStore->takeError(); failed)
    {
        UserQuestions::get().tell (juce::MessageBoxIconType::WarningIcon, failedTitle, text, button);
        return;
    }

    publishName (displayName);
    // Buttons listening on this key are told to refresh, and this menu is rebuilt so the new
    // preset appears in it.
    store.sendString (keyIndex, "refresh");
    rebuild();
}

//=== the preset name ==========================================================================
juce::String PresetDropDown::currentPresetName() const
{
    // With no entry the name is empty, so the save prompt starts blank.
    const auto entry = store.getParameterStore().getNonParameterDataCopy (getPresetNameKey());
    return entry != nullptr ? entry->getAllSubText() : juce::String();
}

void PresetDropDown::publishName (const juce::String& name)
{
    const auto key = getPresetNameKey();
    // The second layer's banks have no name entry in the document: nothing shows it.
    if (store.getKeyIndex (key) == EditorParameterStore::unbound)
    {
        logDebug ("publishName", "No element keeps the preset name of group " + presetGroup);
        return;
    }

    // The element is named by the key and carries the name as its text.
    juce::XmlElement entry (key);
    entry.addTextElement (name);
    store.sendXml (entry);
}
