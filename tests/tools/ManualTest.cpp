#include "ToolProcess.h"
#include "common/GuiTestSupport.h"
#include "params/ShippedDocument.h"
#include "support/WebPages.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <regex>
#include <set>

namespace
{
const juce::File manualFolder = juce::File (THUDMOR_FACTORY_DIR).getChildFile ("Manual");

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

    int links = 0;
    for (const auto& target : matches (html, std::regex ("\\s(?:href|src)=\"([^\"]*)\"")))
    {
        ++links;
        const juce::String link (target);
        if (link.startsWith ("#"))
            EXPECT_EQ (ids.count (link.substring (1).toStdString()), 1u) << "no anchor for " << target;
        else if (link.startsWith ("http"))
            EXPECT_EQ (link, juce::String (WebPages::feedbackAddress)) << "an address outside the manual";
        else
            EXPECT_TRUE (manualFolder.getChildFile (link.upToFirstOccurrenceOf ("#", false, false)).existsAsFile())
                << "no file for " << target;
    }
    EXPECT_GT (links, 30);
}

// The manual explains every control of the shipped layout under the name the editor shows,
// every choice of every selector, and the INFO page's and the welcome screen's buttons.
TEST (Manual, NamesEveryControlOfTheShippedLayout)
{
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
        const auto name = element.element->getStringAttribute ("name");
        EXPECT_TRUE (text.contains (name)) << element.key << " (" << name << ")";
        for (const auto* option : element.element->getChildWithTagNameIterator ("option"))
            EXPECT_TRUE (text.contains (option->getAllSubText().trim()))
                << element.key << " option " << option->getAllSubText();
    }
    EXPECT_GT (named, 40);

    for (const auto* label :
         { "PREV", "NEXT", "LOAD SAMPLE", "SEND FEEDBACK", "READ THE MANUAL", "INSTALL ADD-ON PACKS",
           "Show wizard when loaded", "Show tooltips", "Compatibility Mode", "Run Tour", "Run Wizard", "Get Started",
           "Show this screen on startup", "Install Additional Content", "END TOUR" })
        EXPECT_TRUE (text.contains (label)) << label;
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

// The map of the editor is drawn by the page itself (SVG), so it is as exact as the layout
// it is copied from; drawn here, it can be looked at beside the editor's own picture.
TEST (Manual, TheEditorMapDraws)
{
    const auto html = manualText();
    const auto svg = html.fromFirstOccurrenceOf ("<svg", true, false).upToFirstOccurrenceOf ("</svg>", true, false);
    const auto xml = juce::parseXML (svg);
    ASSERT_NE (xml, nullptr);
    const auto map = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (map, nullptr);

    struct Picture final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
        juce::Drawable* drawable = nullptr;
    } picture;
    picture.drawable = map.get();
    picture.setSize (222, 750);
    const auto image = writeSnapshot (picture, "manual-editor-map", 2.0f);
    // The panels, the knobs and the labels are there.
    EXPECT_TRUE (hasDrawing (image, { 20, 20, 400, 300 }));
    EXPECT_TRUE (hasDrawing (image, { 20, 514, 400, 566 }));
    EXPECT_TRUE (hasDrawing (image, { 20, 1090, 400, 280 }));
}
