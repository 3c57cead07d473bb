#include "ToolProcess.h"
#include "browsers/PluginTour.h"
#include "browsers/PresetDropDown.h"
#include "browsers/VmfDragFileTreeComp.h"
#include "common/GuiTestSupport.h"
#include "common/TestEnvironment.h"
#include "content/ThudmorPackCreationWizard.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "params/ShippedDocument.h"
#include "render-manual-pictures/EditorPictures.h"
#include "support/Folders.h"
#include "support/WebPages.h"
#include "xmlgui/AttackEnableButton.h"
#include "xmlgui/XmlLowkeyMenu.h"
#include "xmlgui/XmlPanel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <regex>
#include <set>

namespace
{
const juce::File manualFolder = juce::File (THUDMOR_FACTORY_DIR).getChildFile ("Manual");
// The pictures the build draws of the editor; the installs put them beside the page.
const juce::File pictureFolder (THUDMOR_MANUAL_PICTURE_DIR);

juce::String manualText() { return manualFolder.getChildFile ("index.html").loadFileAsString(); }

std::vector<std::string> matches (const juce::String& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    const auto subject = text.toStdString();
    for (std::sregex_iterator it (subject.begin(), subject.end(), pattern), end; it != end; ++it)
        found.push_back ((*it)[1].str());
    return found;
}

// What the page says, without its mark-up and with entities and line breaks made plain.
juce::String visibleText (const juce::String& html)
{
    const auto stripped = std::regex_replace (html.toStdString(), std::regex ("<[^>]*>"), " ");
    return juce::String (stripped)
        .replace ("&nbsp;", " ")
        .replace ("&amp;", "&")
        .replace ("&ldquo;", "\"")
        .replace ("&rdquo;", "\"")
        .replace ("\n", " ")
        .replace ("  ", " ");
}

// The names a piece of the interface shows: its buttons, labels, lists, settings rows and the
// titles of its panels.
void collectShownNames (juce::Component& component, std::set<juce::String>& names)
{
    if (auto* panel = dynamic_cast<XmlPanel*> (&component); panel != nullptr && panel->showsLabel())
        names.insert (panel->getName());
    if (auto* noteMenu = dynamic_cast<XmlLowkeyMenu*> (&component))
        names.insert (noteMenu->getName());
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        names.insert (button->getButtonText());
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        names.insert (label->getText());
    if (auto* list = dynamic_cast<juce::ComboBox*> (&component))
        for (int i = 0; i < list->getNumItems(); ++i)
            names.insert (list->getItemText (i));
    if (auto* row = dynamic_cast<juce::PropertyComponent*> (&component))
        names.insert (row->getName());
    for (auto* child : component.getChildren())
        collectShownNames (*child, names);
}

void collectMenuItems (const juce::PopupMenu& menu, std::set<juce::String>& names)
{
    for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
        names.insert (item.getItem().text);
}

// What the page marks as a name of the interface: <b class="KIND">NAME</b>.
std::set<juce::String> markedNames (const juce::String& html, const char* kind)
{
    std::set<juce::String> names;
    for (const auto& name : matches (html, std::regex (std::string ("<b class=\"") + kind + "\">([^<]*)</b>")))
        names.insert (juce::String (std::regex_replace (name, std::regex ("\\s+"), " ")).replace ("&amp;", "&").trim());
    return names;
}

template <typename Type>
Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& matches)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child); found != nullptr && matches (*found))
            return found;
        if (auto* deeper = findChild<Type> (*child, matches))
            return deeper;
    }
    return nullptr;
}

juce::StringArray optionsOf (const juce::String& help)
{
    juce::StringArray options;
    for (const auto& option : matches (help, std::regex ("(--[a-z][a-z0-9-]*)")))
        options.addIfNotAlreadyThere (option);
    return options;
}
} // namespace

// Every link of the manual leads somewhere: anchors to a section of the page, files to files
// beside it, and the only page outside it is the feedback page.
TEST (Manual, EveryLinkAndAnchorResolves)
{
    const auto html = manualText();
    ASSERT_TRUE (html.startsWith ("<!DOCTYPE html>"));

    std::set<std::string> ids;
    for (const auto& id : matches (html, std::regex ("\\sid=\"([^\"]+)\"")))
        EXPECT_TRUE (ids.insert (id).second) << "the anchor " << id << " appears twice";
    EXPECT_EQ (ids.count ("packs"), 1u) << "the pack builder's help link points at #packs";

    auto targets = matches (html, std::regex ("\\s(?:href|src)=\"([^\"]*)\""));
    for (const auto& set : matches (html, std::regex ("\\ssrcset=\"([^\"]*)\"")))
        for (const auto& candidate : juce::StringArray::fromTokens (set, ",", {}))
            targets.push_back (candidate.trim().upToFirstOccurrenceOf (" ", false, false).toStdString());

    int links = 0;
    for (const auto& target : targets)
    {
        ++links;
        const juce::String link (target);
        if (link.startsWith ("#"))
            EXPECT_EQ (ids.count (link.substring (1).toStdString()), 1u) << "no anchor for " << target;
        else if (link.startsWith ("http"))
            EXPECT_EQ (link, juce::String (WebPages::feedbackAddress)) << "an address outside the manual";
        else
        {
            const auto name = link.upToFirstOccurrenceOf ("#", false, false);
            EXPECT_TRUE (manualFolder.getChildFile (name).existsAsFile()
                         || pictureFolder.getChildFile (name).existsAsFile())
                << "no file for " << target;
        }
    }
    EXPECT_GT (links, 30);
}

namespace
{
// The editor as a new user first opens it, with the names it shows.
class ManualAndEditor : public testing::Test
{
protected:
    ManualAndEditor()
    {
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        if (editor == nullptr)
            return;
        collectShownNames (*editor, shown);
        // The tour shows its own button while it runs.
        store().getTour().start();
        collectShownNames (store().getTour(), shown);
        store().getTour().end();
    }

    EditorParameterStore& store() { return editor->getPluginEditor().getStore(); }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    std::set<juce::String> shown;
};
} // namespace

// The manual explains every control of the shipped layout under the name the editor shows,
// every choice of every selector, and the INFO page's and the welcome screen's buttons.
TEST_F (ManualAndEditor, NamesEveryControlOfTheShippedLayout)
{
    ASSERT_NE (editor, nullptr);
    const auto text = visibleText (manualText());
    const ShippedDocument document;
    ASSERT_TRUE (document.parsed());

    const std::set<juce::String> controls{ "knob",       "button",     "panelenable",       "multicompact",
                                           "multipopup", "lowkeymenu", "AttackEnableButton" };
    int named = 0;
    for (const auto& element : document.getElements())
    {
        const auto gui = element.element->getStringAttribute ("gui");
        if (controls.count (gui) == 0)
            continue;
        ++named;
        // A layer's tab shows the layer's name, not the element's.
        auto name = element.element->getStringAttribute ("name");
        if (auto* tab = dynamic_cast<AttackEnableButton*> (store().getWrapper (element.key)))
            name = tab->getSelectButton().getButtonText();
        EXPECT_EQ (shown.count (name), 1u) << element.key << " (" << name << ") is not shown";
        EXPECT_TRUE (text.contains (name)) << element.key << " (" << name << ")";
        for (const auto* option : element.element->getChildWithTagNameIterator ("option"))
            EXPECT_TRUE (text.contains (option->getAllSubText().trim()))
                << element.key << " option " << option->getAllSubText();
    }
    EXPECT_GT (named, 40);

    for (const auto* label : { "PREV", "NEXT", "LOAD SAMPLE", "SEND FEEDBACK", "READ THE MANUAL",
                               "INSTALL ADD-ON PACKS", "Show wizard when loaded", "Show tooltips", "Compatibility Mode",
                               "Run Tour", "Run Wizard", "Get Started", "Show this screen on startup",
                               "Install Additional Content", "END TOUR", "FACTORY", "USER", "AUTO-LOAD SELECTION" })
        EXPECT_TRUE (text.contains (label)) << label;
}

// Every control and menu item the page names is one the editor shows under that very name:
// the editor's own buttons, labels, lists, settings rows and panel titles (with the welcome
// screen, the preset managers and the tour), the choices of its selectors, the pack builder's
// fields, the items of the preset menus and of the preset tree's context menu.
TEST_F (ManualAndEditor, NamesOnlyWhatTheEditorShows)
{
    ASSERT_NE (editor, nullptr);
    const auto html = manualText();
    const auto controls = markedNames (html, "control");
    const auto menuItems = markedNames (html, "menu");
    EXPECT_GT (controls.size(), 60u);
    EXPECT_GT (menuItems.size(), 10u);

    const ShippedDocument document;
    for (const auto& element : document.getElements())
        for (const auto* option : element.element->getChildWithTagNameIterator ("option"))
            shown.insert (option->getAllSubText().trim());
    const ScopedTestFolder packSource ("manual-pack-source");
    ThudmorPackCreationWizard packBuilder (packSource.get());
    collectShownNames (packBuilder, shown);

    // The menus over a user folder that holds installed packs, a folder and a preset.
    const auto userMain = getUserDataFolder().getChildFile ("Presets/main");
    const auto packs = userMain.getChildFile ("Add-On Packs.preset");
    const auto folder = userMain.getChildFile ("Mine.preset");
    ASSERT_TRUE (packs.createDirectory() && folder.createDirectory());
    const juce::ScopeGuard removeFolders (
        [&]
        {
            packs.deleteRecursively();
            folder.deleteRecursively();
        });
    folder.getChildFile ("Kick.preset").replaceWithText ("<VELLMARK/>");

    std::set<juce::String> items;
    PresetDropDown fileMenu (store(), store().getKeyIndex ("master_file"), "main", "all", nullptr);
    fileMenu.rebuild();
    collectMenuItems (fileMenu.createMenuToShow(), items);
    auto* tree = findChild<VmfDragFileTreeComp> (*editor, [&] (auto& t) { return t.getRootFolder() == userMain; });
    ASSERT_NE (tree, nullptr);
    collectMenuItems (tree->createContextMenu (folder), items);
    collectMenuItems (tree->createContextMenu (folder.getChildFile ("Kick.preset")), items);

    for (const auto& name : controls)
        EXPECT_EQ (shown.count (name), 1u) << "the editor shows no control named \"" << name << "\"";
    for (const auto& name : menuItems)
        EXPECT_EQ (items.count (name), 1u) << "no menu has an item \"" << name << "\"";
}

// The command-line section lists every option the tools themselves list.
TEST (Manual, ListsEveryOptionOfTheCommandLineTools)
{
    const auto text = visibleText (manualText());
    for (const auto* tool : { THUDMOR_RENDER_TOOL, THUDMOR_PACK_TOOL })
    {
        SCOPED_TRACE (tool);
        const auto run = runTool (tool, { "--help" }, juce::ChildProcess::wantStdOut);
        ASSERT_TRUE (run.finished);
        ASSERT_EQ (run.exitCode, 0);
        const auto options = optionsOf (run.output);
        EXPECT_GE (options.size(), 4);
        for (const auto& option : options)
            EXPECT_TRUE (text.contains (option)) << option;
    }
}

// The page shows every view of the editor the build draws, at zoom 1 and for screens of twice
// the density at zoom 2. The build's pictures are those a fresh run draws now, byte for byte:
// drawn from the current editor, and the same on every run.
TEST (Manual, ShowsTheEditorAsTheBuildDrawsItTheSameOnEveryRun)
{
    const ScopedTestFolder fresh ("manual-pictures");
    const auto run =
        runTool (THUDMOR_MANUAL_PICTURE_TOOL, { fresh.get().getFullPathName(), "--factory-dir", THUDMOR_FACTORY_DIR },
                 juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto html = manualText();
    for (const auto& view : EditorPictures::getViews())
    {
        SCOPED_TRACE (view.name);
        const auto one = EditorPictures::fileNameFor (view, 1.0f);
        const auto two = EditorPictures::fileNameFor (view, 2.0f);
        EXPECT_TRUE (html.contains ("src=\"" + one + "\" srcset=\"" + two + " 2x\"")) << "the page does not show it";

        std::array<juce::Image, 2> pictures;
        for (size_t i = 0; i < 2; ++i)
        {
            const auto name = i == 0 ? one : two;
            const auto built = pictureFolder.getChildFile (name);
            juce::MemoryBlock builtBytes, freshBytes;
            ASSERT_TRUE (built.loadFileAsData (builtBytes)) << name << " was not built";
            ASSERT_TRUE (fresh.get().getChildFile (name).loadFileAsData (freshBytes)) << name;
            EXPECT_TRUE (builtBytes == freshBytes) << name << " differs from a fresh drawing";
            pictures[i] = juce::ImageFileFormat::loadFrom (built);
            ASSERT_TRUE (pictures[i].isValid()) << name;
        }
        EXPECT_EQ (pictures[1].getWidth(), 2 * pictures[0].getWidth());
        EXPECT_EQ (pictures[1].getHeight(), 2 * pictures[0].getHeight());
        EXPECT_TRUE (hasDrawing (pictures[0], pictures[0].getBounds().reduced (8)));
    }
    // The main view is the whole editor.
    const auto editor = juce::ImageFileFormat::loadFrom (pictureFolder.getChildFile ("editor.png"));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (222, 750));
}

// The install script's factory step puts the manual and the pictures the build drew of the
// editor into one folder, so that the page shows them once installed.
TEST (Manual, IsInstalledWithItsPictures)
{
    const ScopedTestFolder destination ("installed-factory");
    const juce::StringArray command{ "THUDMOR_BUILD_DIR=" + juce::String (THUDMOR_BUILD_DIR),
                                     "bash",
                                     "-c",
                                     "source \"$0/scripts/common.sh\" && thudmor_install_factory_content \"$1\"",
                                     THUDMOR_SOURCE_DIR,
                                     destination.get().getFullPathName() };
    const auto run = runTool ("/usr/bin/env", command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto installed = destination.get().getChildFile ("Manual");
    EXPECT_EQ (installed.getChildFile ("index.html").loadFileAsString(), manualText());
    EXPECT_TRUE (destination.get().getChildFile ("Presets/main/Default.preset").existsAsFile());
    for (const auto& view : EditorPictures::getViews())
        for (const auto zoom : { 1.0f, 2.0f })
            EXPECT_TRUE (installed.getChildFile (EditorPictures::fileNameFor (view, zoom)).existsAsFile())
                << EditorPictures::fileNameFor (view, zoom);
}
