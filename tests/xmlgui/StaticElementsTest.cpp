/*
 * Tests the display-only elements: lines, fixed-size images and a read-only text pane. It also
 * checks how the information page in the full editor shows them. StaticRig registers factories for
 * the three element types and builds a small document into a plain component. The editor tests
 * instead open the real editor and find the page's elements through its store by key. Lines are
 * checked for pixel-exact drawing and for sitting behind existing children, images for sizing to
 * their registered picture, and the pane for its text layout and build lines.
 */
#include "browsers/PluginTour.h"
#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "xmlgui/BuildInfo.h"
#include "xmlgui/EditorResources.h"
#include "xmlgui/LookAndFeelResources.h"
#include "xmlgui/XmlImage.h"
#include "xmlgui/XmlLine.h"
#include "xmlgui/XmlTextPane.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
// Builds a small document of display-only elements into a plain content component.
struct StaticRig
{
    // Order matters here: factories must be registered before build, and the control is added
    // first so the test can check that lines are placed behind children the parent already held.
    // pushParent makes content the parent of every built component.
    explicit StaticRig (const juce::String& document)
    {
        store.registerComponent ("line", [] { return std::make_unique<XmlLine>(); });
        store.registerComponent ("image", [] { return std::make_unique<XmlImage>(); });
        store.registerComponent ("textpane", [] { return std::make_unique<XmlTextPane>(); });
        content.setSize (222, 750);
        content.addAndMakeVisible (control);
        store.pushParent (&content);
        EXPECT_TRUE (store.build (document));
    }

    template <typename Wrapper>
    Wrapper& get (const juce::String& key)
    {
        // Casts the stored wrapper to the type the test expects.
        auto* wrapper = dynamic_cast<Wrapper*> (store.getWrapper (key));
        EXPECT_NE (wrapper, nullptr) << key;
        return *wrapper;
    }

    // Members are initialised in declaration order, so processor, resources and tour are all
    // constructed before store, which takes references to them.
    VellmarkKick7702AudioProcessor processor;
    juce::Component content;
    juce::Component control; // a control the lines connect, there before them
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store{ processor.getParameterStore(), &processor, &processor.getTranslator(), resources,
                                tour };
};

std::unique_ptr<VellmarkKick7702AudioProcessorEditor> openEditor (VellmarkKick7702AudioProcessor& processor)
{
    // createEditor returns a raw pointer, whose ownership passes to the unique_ptr. The cast gives
    // null if the editor is of another type.
    return std::unique_ptr<VellmarkKick7702AudioProcessorEditor> (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
}

// A square picture of one colour, as PNG data.
juce::MemoryBlock pngOf (juce::Colour colour, int width, int height)
{
    // The image starts cleared and is then filled with one colour before being encoded as PNG.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics (image).fillAll (colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}
} // namespace

TEST (XmlLine, ReadsItsPointsOntoPixelCentres)
{
    struct Case
    {
        const char* text;
        juce::Point<float> point;
    };
    // parsePoint adds 0.5 to each coordinate so one-pixel lines fall on pixel centres. A missing
    // coordinate counts as 0: "12" gives (12.5, 0.5) and "" gives (0.5, 0.5). Fractions are kept,
    // so 10.25 becomes 10.75.
    for (const auto& c :
         { Case{ "57,265", { 57.5f, 265.5f } }, Case{ "88, 90", { 88.5f, 90.5f } }, Case{ "10.25,3", { 10.75f, 3.5f } },
           Case{ "12", { 12.5f, 0.5f } }, Case{ "", { 0.5f, 0.5f } } })
        EXPECT_EQ (XmlLine::parsePoint (c.text), c.point) << c.text;
}

TEST (XmlLine, DrawsItsLinesWhereTheDocumentSaysBehindTheControls)
{
    StaticRig rig (R"(<root>
        <object name="AmpLine" gui="line">
          <location x="0" y="0"/><size width="160" height="266"/>
          <colour>darkgrey</colour>
          <line from="57,265" to="88,265"/>
          <line from="10,50" to="10,90"/>
        </object>
        <object name="Thick" gui="line">
          <size width="40" height="40"/><linewidth>3</linewidth>
          <line from="0,20" to="39,20"/>
        </object></root>)");

    auto& line = rig.get<XmlLine> ("ampline");
    ASSERT_EQ (line.getLines().size(), 2u);
    // The document's integer endpoints come back shifted onto pixel centres.
    EXPECT_EQ (line.getLines()[0], juce::Line<float> (57.5f, 265.5f, 88.5f, 265.5f));
    EXPECT_EQ (line.getColour(), juce::Colours::darkgrey);
    // Thick has no colour element, so it is expected to use the fallback colour.
    EXPECT_EQ (rig.get<XmlLine> ("thick").getColour(), juce::Colour (0xff808080));
    EXPECT_EQ (rig.get<XmlLine> ("thick").getLineWidth(), 3.0f);

    // Behind everything the parent already held, and never in the way of a click.
    EXPECT_LT (rig.content.getIndexOfChildComponent (&line), rig.content.getIndexOfChildComponent (&rig.control));
    // Each line is inserted at the back: AmpLine sits behind the control, and Thick, built after
    // it, ends up at index 0.
    EXPECT_EQ (rig.content.getIndexOfChildComponent (&rig.get<XmlLine> ("thick")), 0);
    bool takesClicks = true, childrenTakeClicks = true;
    // getInterceptsMouseClicks reports through its two reference arguments, which start true so a
    // false result shows it was really set.
    line.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    const auto image = line.createComponentSnapshot (line.getLocalBounds());
    const auto drawn = [&image] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 0; };
    // A one-pixel line on the y = 265.5 centre fills exactly row 265 at full colour and leaves row
    // 264 untouched.
    EXPECT_EQ (image.getPixelAt (70, 265), juce::Colours::darkgrey); // a sharp one-pixel row
    EXPECT_FALSE (drawn (70, 264));
    EXPECT_TRUE (drawn (57, 265) || drawn (58, 265));
    EXPECT_TRUE (drawn (88, 265));
    // The line ends at 88.5, so x = 90 stays clear. The vertical line at x = 10.5 likewise leaves
    // x = 12 clear.
    EXPECT_FALSE (drawn (90, 265));
    EXPECT_TRUE (drawn (10, 70));
    EXPECT_FALSE (drawn (12, 70));
    EXPECT_FALSE (drawn (120, 100));

    // A width-3 line centred on y = 20.5 covers rows 19 to 21, so row 24 stays clear.
    const auto thick = rig.get<XmlLine> ("thick").createComponentSnapshot ({ 0, 0, 40, 40 });
    EXPECT_GT (thick.getPixelAt (20, 19).getAlpha(), 0);
    EXPECT_GT (thick.getPixelAt (20, 21).getAlpha(), 0);
    EXPECT_EQ (thick.getPixelAt (20, 24).getAlpha(), 0);
}

TEST (XmlImage, ShowsTheCachedPictureOfItsNameAtItsPixelSize)
{
    // The Share gives access to the shared look-and-feel resources, where the picture is
    // registered under the element's name.
    const LookAndFeelResources::Share share;
    const auto png = pngOf (juce::Colours::orange, 30, 12);
    ASSERT_TRUE (share.get().registerImage ("TestPicture", png.getData(), png.getSize()));

    StaticRig rig (R"(<root>
        <object name="TestPicture" gui="image"><location x="15" y="30"/><size width="100" height="100"/></object>
        <object name="NobodyRegisteredThis" gui="image"><location x="5" y="5"/></object>
        <object gui="image" tag="unnamed"/></root>)");

    auto& picture = rig.get<XmlImage> ("testpicture");
    // The element's size follows the 30 by 12 PNG, not the document's 100 by 100.
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (15, 30, 30, 12));
    EXPECT_EQ (picture.getName(), "TestPicture");
    picture.setSize (50, 50); // a designer cannot stretch it
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (15, 30, 30, 12));
    // The bottom-right pixel is orange, so the picture is drawn at its own size without scaling.
    EXPECT_EQ (picture.createComponentSnapshot ({ 0, 0, 30, 12 }).getPixelAt (29, 11), juce::Colours::orange);

    // A name with no registered picture gives a zero-sized element at its location.
    EXPECT_EQ (rig.get<XmlImage> ("nobodyregisteredthis").getBounds(), juce::Rectangle<int> (5, 5, 0, 0));
    // An element without a name falls back to the cache key built from the placeholder name.
    EXPECT_EQ (rig.get<XmlImage> ("unnamed").getCacheKey(), LookAndFeelResources::imageCacheKey ("nonametagfound"));
}

TEST (XmlImage, TheInformationPageShowsBothLogos)
{
    VellmarkKick7702AudioProcessor processor;
    const auto editor = openEditor (processor);
    auto& store = editor->getPluginEditor().getStore();

    // Page elements are keyed with the page name as prefix; each logo must have its picture's size
    // and draw something.
    for (const auto& [key, width, height] :
         { std::tuple{ "options_whitethudmor", 172, 49 }, std::tuple{ "options_whitevellmark", 172, 47 } })
    {
        auto* logo = store.getComponentForKey (key);
        ASSERT_NE (logo, nullptr) << key;
        EXPECT_EQ (logo->getWidth(), width) << key;
        EXPECT_EQ (logo->getHeight(), height) << key;
        const auto image = logo->createComponentSnapshot (logo->getLocalBounds());
        EXPECT_TRUE (hasDrawing (image, image.getBounds())) << key;
    }
}

TEST (XmlTextPane, ShowsTheAboutTextFlushLeftWithTheVersionAndBuild)
{
    StaticRig rig (R"(<root>
        <object name="readme" gui="textpane">
          <location x="10" y="450"/><size width="180" height="130"/>
          <content>
            Thudmor
               A kick drum synthesiser.

            Thank you.
          </content>
        </object></root>)");

    auto& pane = rig.get<XmlTextPane> ("readme");
    EXPECT_EQ (pane.getBounds(), juce::Rectangle<int> (10, 450, 180, 130));
    EXPECT_TRUE (pane.isReadOnly());
    EXPECT_TRUE (pane.isMultiLine());
    EXPECT_TRUE (pane.isVisible());
    EXPECT_EQ (pane.getParentComponent(), &rig.content);
    // The text is drawn in the expected light colour over a fully transparent background, so the
    // page behind shows through.
    EXPECT_EQ (pane.findColour (juce::TextEditor::textColourId), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (pane.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_EQ (pane.getFont().getHeight(), 12.0f);

    // Expected text: each content line trimmed flush left and the blank line kept, framed by
    // newlines. After it come the version line and a build section heading.
    const auto expectedStart = juce::String ("\nThudmor\nA kick drum synthesiser.\n\nThank you.\n"
                                             "\nVersion: 1.9.7\n\n\nBuild information\n");
    const auto text = pane.getText();
    ASSERT_TRUE (text.startsWith (expectedStart)) << text;

    EXPECT_TRUE (text.endsWith ("\n"));
    // What follows the expected start is split into lines, ignoring trailing whitespace.
    const auto build = juce::StringArray::fromLines (text.substring (expectedStart.length()).trimEnd());
    ASSERT_EQ (build.size(), 3); // date, time, revision
    // The date is a three-letter month, a day padded with a space or a digit, and a four-digit
    // year.
    EXPECT_TRUE (
        std::regex_match (build[0].toStdString(), std::regex ("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                              "[ 123][0-9] [0-9]{4}")))
        << build[0];
    // The time is two-digit hours, minutes and seconds.
    EXPECT_TRUE (std::regex_match (build[1].toStdString(), std::regex ("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << build[1];
    EXPECT_EQ (build[2], "Revision: " + BuildInfo::revision());
    EXPECT_TRUE (BuildInfo::revision().isNotEmpty());
}

TEST (XmlTextPane, InformationPageSnapshot)
{
    VellmarkKick7702AudioProcessor processor;
    const auto editor = openEditor (processor);
    auto& store = editor->getPluginEditor().getStore();
    auto* page = store.getComponentForKey ("options");
    ASSERT_NE (page, nullptr);

    // The page over the texture its floating panel draws, with the page's own elements only.
    struct Backdrop final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            // Stretches the shared texture over the whole backdrop, the way the page's floating
            // panel shows it.
            g.drawImage (share.get().getTexture(), getLocalBounds().toFloat(),
                         juce::RectanglePlacement::fillDestination);
        }
        LookAndFeelResources::Share share;
    } backdrop;
    backdrop.setSize (page->getWidth(), page->getHeight());
    for (const auto* key : { "options_readme", "options_whitethudmor", "options_whitevellmark" })
    {
        auto* element = store.getComponentForKey (key);
        ASSERT_NE (element, nullptr) << key;
        // Adding the elements takes them from the editor's page into the backdrop, so only these
        // three appear over the texture.
        backdrop.addAndMakeVisible (element);
    }

    const auto image = writeSnapshot (backdrop, "information-page");
    // The readme pane's area must show drawn text.
    EXPECT_TRUE (hasDrawing (image, { 10, 450, 180, 130 }));
    writeSnapshot (backdrop, "information-page-x2", 2.0f);
}
