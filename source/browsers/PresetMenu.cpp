/*
 * The preset manager panel: a factory tree and a user tree, a control row, and the selected
 * preset's name, picture and blurb. The constructor prepares both stores and wires each browser's
 * callbacks back to this panel. showFactory switches currentBrowser between the two trees, and
 * selection, loading and the edit check all go through that pointer. Picking a file shows its
 * information and, with auto-load on, loads it as one undoable step, tells the host, and publishes
 * the name under "preset_name_" plus the group. step moves NEXT or PREV from whichever store
 * loaded last.
 */
#include "browsers/PresetMenu.h"

#include "browsers/PresetListing.h"
#include "browsers/PresetWalk.h"
#include "core/EditHistory.h"
#include "core/HostValueSync.h"
#include "params/EditorParameterStore.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetFile.h"
#include "presets/PresetStore.h"
#include "presets/PresetStoreList.h"
#include "xmlgui/EditorResources.h"
#include "xmlgui/KeyboardFocusOrder.h"
#include "xmlgui/LookAndFeelVM.h"
#include "xmlgui/XmlPanel.h"

namespace
{
const juce::Colour darkGrey (0xff555555);
const juce::Colour lightGrey (0xffd3d3d3);
constexpr int titleHeight = 15;
constexpr int spaceKey = 32;
} // namespace

PresetMenu::PresetMenu (EditorParameterStore& storeToUse, PresetStoreList& storeList, int keyIndex,
                        Settings settingsToUse, PresetConverter* converterToUse)
    : store (storeToUse)
    , stores (storeList)
    , ownKeyIndex (keyIndex)
    , settings (std::move (settingsToUse))
    , converter (converterToUse)
    , picture (storeToUse.getTranslator())
    , blurb (storeToUse.getTranslator())
{
    setLookAndFeel (store.getResources().lookAndFeel.get());

    // The user store (false) and the factory store (true) each get the group and both parameter
    // stores before any browser is built on them. A start-up error is reported, and construction
    // carries on.
    auto* userStore = getPresetStore (stores, settings.folder, false);
    auto* factoryStore = getPresetStore (stores, settings.folder, true);
    for (auto* presetStore : { userStore, factoryStore })
        setUpStore (*presetStore);

    userBrowser = std::make_unique<PresetBrowser> (*userStore, store.getTranslator(), settings.presetGroup, converter,
                                                   *this, this);
    factoryBrowser = std::make_unique<PresetBrowser> (*factoryStore, store.getTranslator(), settings.presetGroup,
                                                      converter, *this, this);
    connect (*userBrowser);
    connect (*factoryBrowser);
    addChildComponent (*userBrowser);
    // The factory tree starts out visible and current, and the user tree is added hidden until
    // showFactory switches to it.
    addAndMakeVisible (*factoryBrowser);
    currentBrowser = factoryBrowser.get();

    controlRow.onAutoLoadChanged = [this] (bool on) { autoLoad = on; };
    controlRow.onViewChanged = [this] (bool factory) { showFactory (factory); };

    // While it is open the keyboard works in it; Escape closes it, so Tab passes its X by.
    KeyboardFocusOrder::markAsView (*this);
    closeButton.setWantsKeyboardFocus (false);
    closeButton.addListener (this);
    for (auto* c : std::initializer_list<juce::Component*>{ &controlRow, &nameDisplay, &blurb, &picture, &closeButton })
        addAndMakeVisible (c);
    shadower.setOwner (this);
}

PresetMenu::~PresetMenu()
{
    // Pending blurb text is saved before the panel is torn down, so an edit still being typed is
    // not dropped.
    animator.cancelAllAnimations (false);
    blurb.savePendingText();
    closeButton.removeListener (this);
    setLookAndFeel (nullptr);
}

void PresetMenu::setUpStore (PresetStore& presetStore)
{
    presetStore.setPresetGroup (settings.presetGroup);
    presetStore.setParameterStore (&store.getParameterStore());
    presetStore.setEditorStore (&store);
    if (auto [failed, text] = presetStore.takeError(); failed)
        reportError ("Error starting the presetStore: " + text);
}

void PresetMenu::connect (PresetBrowser& browser)
{
    // The blurb is saved before a browser changes files, while its preset is still at the path it
    // was shown from.
    browser.onFilesWillChange = [this] { blurb.savePendingText(); };
    browser.onPresetRewritten = [this] (const juce::File& preset) { presetRewritten (preset); };
    browser.onItemRenamed = [this] (const juce::File& from, const juce::File& to) { presetRenamed (from, to); };
    browser.onRefreshed = [this]
    {
        // If the shown preset was deleted or moved away during the refresh, its information is
        // cleared so the picture and blurb no longer point at a missing file.
        if (lastShownFile != juce::File() && ! lastShownFile.exists())
            forgetShownPreset();
    };
}

void PresetMenu::setTitle (const juce::String& newTitle)
{
    settings.title = newTitle;
    repaint();
}

//=== showing and hiding ======================================================================
void PresetMenu::showManager()
{
    XmlPanel::fadeInToFront (*this, animator, fadeInMs);

    userBrowser->setActive (true);
    factoryBrowser->setActive (true);
    refreshUserBrowser();
    // Auto-load is switched off on every opening. The synchronous notification updates autoLoad
    // through onAutoLoadChanged before this returns.
    controlRow.getAutoLoadToggle().setToggleState (false, juce::sendNotificationSync);
}

void PresetMenu::hideManager()
{
    blurb.savePendingText();
    if (isVisible())
    {
        // A fade-in that is still running is stopped first, so it cannot bring the manager back
        // while it fades out.
        animator.cancelAnimation (this, false);
        // The framework fades a picture of the manager while the manager itself is hidden.
        animator.fadeOut (this, fadeOutMs);
        setVisible (false);
    }
    userBrowser->setActive (false);
    factoryBrowser->setActive (false);
}

void PresetMenu::refreshUserBrowser() { userBrowser->refresh(); }

std::unique_ptr<juce::ComponentTraverser> PresetMenu::createKeyboardFocusTraverser()
{
    return std::make_unique<ReadingOrderTraverser>();
}

void PresetMenu::buttonClicked (juce::Button*)
{
    hideManager();
    controlRow.resetLastAction();
    // The button's key receives "Closed" once the manager is hidden.
    store.sendString (ownKeyIndex, "Closed");
}

void PresetMenu::showFactory (bool factory)
{
    currentBrowser = factory ? factoryBrowser.get() : userBrowser.get();
    userBrowser->setVisible (! factory);
    factoryBrowser->setVisible (factory);
}

//=== preset info =============================================================================
juce::String PresetMenu::displayNameOf (const juce::File& preset)
{
    return LookAndFeelVM::fileRowDisplayName (preset.getFileName());
}

bool PresetMenu::canChange (const juce::File& preset) const
{
    // Factory presets can never be changed. A user preset needs write access to both the file and
    // its folder.
    return ! currentBrowser->isFactory() && preset.hasWriteAccess() && preset.getParentDirectory().hasWriteAccess();
}

void PresetMenu::selectionChanged()
{
    auto& tree = currentBrowser->getTree();
    // A quiet selection shows the preset without loading it, even with auto-load on.
    showPresetInfo (tree.getSelectedFile (0), ! tree.isSelectingQuietly());
}

void PresetMenu::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        // A right click only shows the preset. With auto-load on, this leaves shownWithoutLoading
        // set, so a later left click on the same file loads it.
        showPresetInfo (file, false);
        return;
    }

    // A left click on the preset a right click selected is the user picking it after all.
    if (autoLoad && shownWithoutLoading && file == lastShownFile)
    {
        shownWithoutLoading = false;
        loadSelectedPreset();
        return;
    }
    showPresetInfo (file);
}

void PresetMenu::fileDoubleClicked (const juce::File& file)
{
    showPresetInfo (file);
    // The load acts on the tree's selection rather than on `file`, and a selected folder is never
    // loaded.
    if (! currentBrowser->getTree().getSelectedFile (0).isDirectory())
        loadSelectedPreset();
}

bool PresetMenu::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Other keys return false so they are handled elsewhere.
    if (key.getKeyCode() != spaceKey)
        return false;
    loadSelectedPreset();
    return true;
}

void PresetMenu::forgetShownPreset()
{
    lastShownFile = juce::File();
    picture.clear();
    blurb.clear();
    nameDisplay.setText ({}, juce::dontSendNotification);
}

void PresetMenu::showPresetInfo (const juce::File& file, bool mayLoad)
{
    // A path already shown (compared ignoring case) is neither read nor loaded again.
    // presetRewritten clears lastShownFile to get past this check.
    if (file.getFullPathName().equalsIgnoreCase (lastShownFile.getFullPathName()))
        return;
    lastShownFile = file;
    shownWithoutLoading = false;

    if (file.isDirectory())
    {
        currentFolder = file;
        picture.clear();
        blurb.clear();
        nameDisplay.setText ({}, juce::dontSendNotification);
        return;
    }
    // A path that is neither a folder nor a file still becomes lastShownFile, but the information
    // already shown is left as it is.
    if (! file.existsAsFile())
        return;

    nameDisplay.setText (displayNameOf (file), juce::dontSendNotification);
    currentFolder = file.getParentDirectory();

    PresetFile preset (store.getTranslator());
    if (! preset.read (file.getFullPathName()))
    {
        // A damaged preset shows why; its file is never rewritten from here.
        picture.clear();
        blurb.showPreset (file, "This preset cannot be read: " + preset.getError(), false);
    }
    else
    {
        const auto editable = canChange (file);
        picture.showPreset (file, preset.getImage(), editable);
        blurb.showPreset (file, preset.getBlurb(), editable);
    }

    if (autoLoad && mayLoad)
        loadSelectedPreset();
    // With auto-load on and mayLoad false (a right click), this becomes true and arms the
    // left-click load in fileClicked. After an automatic load it is false.
    shownWithoutLoading = autoLoad && ! mayLoad;
}

void PresetMenu::presetRewritten (const juce::File& preset)
{
    if (preset != lastShownFile)
        return;
    // Clearing lastShownFile forces the rewritten file to be read again. mayLoad is false so a
    // rewrite never triggers a load.
    lastShownFile = juce::File();
    showPresetInfo (preset, false);
}

void PresetMenu::presetRenamed (const juce::File& from, const juce::File& to)
{
    // The preset that is loaded keeps being the one NEXT and PREV start from, and the name
    // shown for it is its new one.
    bool wasLoaded = false;
    for (auto* presetStore : stores.stores)
        wasLoaded = presetStore->followMove (from, to) || wasLoaded;

    const auto key = "preset_name_" + settings.presetGroup;
    const auto shown = store.getParameterStore().getNonParameterDataCopy (key);
    // The name is republished only when a store had the preset loaded and the displayed name is
    // still its old one.
    if (wasLoaded && shown != nullptr && shown->getAllSubText() == displayNameOf (from))
        publishName (displayNameOf (to));
}

//=== loading =================================================================================
void PresetMenu::reportError (const juce::String& text) { store.sendNotice (text); }

void PresetMenu::publishName (const juce::String& name)
{
    juce::XmlElement entry ("preset_name_" + settings.presetGroup);
    entry.addTextElement (name);
    store.sendXml (entry);
}

void PresetMenu::loadSelectedPreset()
{
    const auto selected = currentBrowser->getTree().getSelectedFile (0);
    if (selected.isDirectory())
        return;
    if (! selected.existsAsFile())
    {
        reportError ("No file selected. " + selected.getFullPathName());
        return;
    }

    auto& presetStore = currentBrowser->prepareStore();
    // The step scope and HostValueSync are set up before the load so the whole load becomes one
    // undoable step named after the folder. On failure the function returns before tellHost and
    // publishName, so the host is not told and the name does not change.
    const EditHistory::ScopedStep editStep (store.getEditHistory(), PresetListing::loadStepName (settings.folder));
    HostValueSync host (store.getProcessor());
    presetStore.load (selected.getFullPathName(), converter);
    if (auto [failed, text] = presetStore.takeError(); failed)
    {
        reportError ("Code 0PLCP: Error reading file " + text);
        return;
    }
    host.tellHost();
    publishName (displayNameOf (selected));
}

void PresetMenu::step (int direction)
{
    auto* last = stores.lastLoadedStore;
    if (last == nullptr)
        return;

    const juce::File current (last->getCurrentFile());
    if (current == juce::File())
        return;

    // The walk resumes past a target that failed to load. For example, NEXT from A fails on B,
    // storing failedStep B and failedStepFrom A. The store is still at A, so the next NEXT walks
    // from B to C instead of retrying B. Once the current file is no longer A, the walk starts
    // from it again.
    const auto from = failedStep != juce::File() && failedStepFrom == current.getFullPathName() ? failedStep : current;
    const juce::File root (last->getRoot());
    const auto target = direction > 0 ? PresetWalk::next (from, root) : PresetWalk::previous (from, root);
    if (target == juce::File())
    {
        // At the end of the walk nothing loads, and the current name is only published again.
        publishName (displayNameOf (current));
        return;
    }

    // The menu's group is given only to a store of this menu's folder.
    if (last->getFolder() == settings.folder)
        last->setPresetGroup (settings.presetGroup);
    const EditHistory::ScopedStep editStep (store.getEditHistory(), PresetListing::loadStepName (last->getFolder()));
    HostValueSync host (store.getProcessor());
    last->load (target.getFullPathName());
    if (auto [failed, text] = last->takeError(); failed)
    {
        failedStep = target;
        failedStepFrom = current.getFullPathName();
        reportError ("Error reading file " + text);
        return;
    }

    failedStep = juce::File();
    failedStepFrom.clear();
    host.tellHost();
    publishName (displayNameOf (juce::File (last->getCurrentFile())));
}

//=== layout and painting =====================================================================
void PresetMenu::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    closeButton.setBounds (5, 3, 9, 9);
    controlRow.setBounds (5, 18, w - 10, 28);
    nameDisplay.setBounds (6, h - 24, w - 12, 18);
    blurb.setBounds (62, h - 82, w - 67, 54);
    picture.setBounds (5, h - 82, 54, 54);
    // treesBottom is shared with paint, which shades the area below it and draws the separator
    // there. The trees run from y 49 down to 5 pixels above it.
    treesBottom = h - 88;
    for (auto* browser : { userBrowser.get(), factoryBrowser.get() })
        browser->setBounds (5, 49, w - 10, treesBottom - 54);
}

void PresetMenu::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Nearly opaque: the editor's controls showing through would clutter the trees.
    g.setColour (juce::Colours::black.withAlpha (0.93f));
    // The top titleHeight pixels are left for the title bar drawn below.
    g.fillRect (0.0f, (float) titleHeight, w, h - (float) titleHeight);
    g.setColour (darkGrey.withAlpha (0.1f));
    g.fillRect (0.0f, (float) treesBottom, w, h - (float) treesBottom);

    g.setColour (darkGrey);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 8.0f, 2.0f);
    g.drawHorizontalLine (treesBottom, 0.0f, w);

    g.setColour (lightGrey);
    g.fillRoundedRectangle (0.0f, 0.0f, w, (float) titleHeight, 4.0f);
    // The title bar is rounded on all corners. This rectangle covers its lower 10 pixels so only
    // the top corners show rounded.
    g.fillRect (0.0f, 5.0f, w, 10.0f);
    g.setColour (juce::Colours::black);
    g.setFont (LookAndFeelVM::getOffsetFont (-3.0f));
    g.drawText (settings.title, juce::Rectangle<float> (0.0f, 1.0f, w, 13.0f), juce::Justification::centred, true);
}
