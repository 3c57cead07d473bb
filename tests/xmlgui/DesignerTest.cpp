/*
 * Tests for designer mode, in which each layout element gets a ComponentDesigner overlay. Two
 * local element types stand in for real widgets: a plain component that takes clicks itself, and a
 * bar slider whose value box covers it. The fixture registers both types before building the
 * layout, and toggles the store's designer-mode flag with a short message loop so that overlays
 * attach or detach. The tests check where the overlays sit and what clicks hit, dragging, the one
 * shared properties window, which typed properties take effect, and the overlay's hover drawing.
 */
#include "common/GuiTestSupport.h"
#include "xmlgui/ComponentDesigner.h"
#include "xmlgui/ComponentPropertiesEditor.h"
#include "xmlgui/ComponentPropertiesWindow.h"
#include "xmlgui/DialogTestRig.h"
#include "xmlgui/XmlComponentInterface.h"

namespace
{
// An element that takes clicks itself, as most widgets do.
class ClickableElement final : public juce::Component, public XmlComponentInterface
{
public:
    // Shared configuration comes from configureCommon. The element then adds itself to the given
    // parent, so the parent must not be null.
    void configure (const juce::XmlElement& element, juce::Component* parent) override
    {
        configureCommon (this, element);
        parent->addAndMakeVisible (this);
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff606060));
        g.fillEllipse (getLocalBounds().toFloat().reduced (4.0f));
    }
};

// A compact knob: its value box fills it and takes every click.
class BarSliderElement final : public juce::Slider, public XmlComponentInterface
{
public:
    // In the vertical bar style with the text box below, the value box covers the slider, which is
    // why the overlay has to go above that child.
    BarSliderElement()
        : juce::Slider (juce::Slider::LinearBarVertical, juce::Slider::TextBoxBelow)
    {
    }

    void configure (const juce::XmlElement& element, juce::Component* parent) override
    {
        configureCommon (this, element);
        parent->addAndMakeVisible (this);
    }
};

// Level and Drive share the left edge x 100. Drive starts at y 100, inside Level's span of 60 to
// 120, which gives the aligned neighbour that the hover test looks for.
const char* const layout = R"(
<root>
  <object name="Pitch" gui="clickable"><location x="20" y="60"/><size width="60" height="60"/></object>
  <object name="Decay" gui="clickable"><location x="20" y="140"/><size width="60" height="60"/></object>
  <object name="Level" gui="clickable"><location x="100" y="60"/><size width="60" height="60"/></object>
  <object name="Drive" gui="clickable"><location x="100" y="100"/><size width="60" height="60"/></object>
  <object name="Width" gui="bar"><location x="100" y="220"/><size width="30" height="80"/></object>
</root>)";

class DesignerTest : public testing::Test
{
protected:
    DesignerTest()
    {
        // Both types must be registered before build, or the layout's gui names would have no
        // factory.
        rig.store.registerComponent ("clickable", [] { return std::make_unique<ClickableElement>(); });
        rig.store.registerComponent ("bar", [] { return std::make_unique<BarSliderElement>(); });
        // Set before build, so the content is built with its controls off.
        rig.content.showControls = false;
        rig.build (layout);
    }

    // The properties window is a single shared instance, so it is closed after each test to keep
    // it from carrying over.
    ~DesignerTest() override { ComponentPropertiesWindow::close(); }

    void setDesignerMode (bool on)
    {
        rig.store.getDesignerMode() = on;
        // The 50 ms loop lets the overlays respond to the change of flag before the test checks
        // them.
        runMessageLoopFor (50);
    }

    XmlComponentInterface& element (const char* key) { return *rig.store.getWrapper (key); }
    juce::Component& componentOf (const char* key) { return *element (key).getComponent(); }
    ComponentDesigner& designerOf (const char* key) { return *element (key).getDesigner(); }

    DialogTestRig rig;
};

// Whether a click at the point lands on the element itself (or on a part of it, such as a
// bar slider's value box) rather than on anything laid over it.
bool clickReaches (juce::Component& content, juce::Component& element, juce::Point<int> point)
{
    auto* hit = content.getComponentAt (point);
    // A hit on a child of the element still counts, as with the slider's value box, unless that
    // child is the element's own designer overlay.
    return hit == &element || (element.isParentOf (hit) && dynamic_cast<ComponentDesigner*> (hit) == nullptr);
}

juce::TextPropertyComponent* findField (juce::Component& root, const juce::String& name)
{
    // A depth-first search that returns the first text property field with the given name anywhere
    // below root.
    for (auto* child : root.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextPropertyComponent*> (child);
            field != nullptr && field->getName() == name)
            return field;
        if (auto* found = findField (*child, name))
            return found;
    }
    return nullptr;
}
} // namespace

TEST_F (DesignerTest, OffByDefaultOverlaysAreDetachedAndClicksReachTheElements)
{
    for (const auto* key : { "pitch", "decay", "level", "drive", "width" })
    {
        SCOPED_TRACE (key);
        auto& designer = designerOf (key);
        // Each overlay is named after its element with "-designer" added.
        EXPECT_EQ (designer.getName(), componentOf (key).getName() + "-designer");
        EXPECT_FALSE (designer.isVisible());
        EXPECT_EQ (designer.getParentComponent(), nullptr);
        EXPECT_TRUE (clickReaches (rig.content, componentOf (key), componentOf (key).getBounds().getCentre()));
    }
}

TEST_F (DesignerTest, ModeOnLaysEveryOverlayOverItsElementAndOffTakesThemAway)
{
    setDesignerMode (true);
    for (const auto* key : { "pitch", "drive", "width" })
    {
        SCOPED_TRACE (key);
        auto& designer = designerOf (key);
        EXPECT_TRUE (designer.isVisible());
        EXPECT_EQ (designer.getParentComponent(), &componentOf (key));
        // The overlay is a child of its element and covers the element's whole local area, so a
        // click at the centre lands on it.
        EXPECT_EQ (designer.getBounds(), componentOf (key).getLocalBounds());
        EXPECT_EQ (rig.content.getComponentAt (componentOf (key).getBounds().getCentre()), &designer);
    }
    // Under the bar slider's value box it would never be clicked: there it goes on top.
    EXPECT_EQ (componentOf ("width").getChildren().getLast(), &designerOf ("width"));

    setDesignerMode (false);
    for (const auto* key : { "pitch", "drive", "width" })
    {
        SCOPED_TRACE (key);
        EXPECT_FALSE (designerOf (key).isVisible());
        EXPECT_EQ (designerOf (key).getParentComponent(), nullptr);
        EXPECT_TRUE (clickReaches (rig.content, componentOf (key), componentOf (key).getBounds().getCentre()));
    }
}

TEST_F (DesignerTest, DraggingMovesTheElementAndPressingOpensItsProperties)
{
    setDesignerMode (true);
    auto& designer = designerOf ("decay");
    auto& decay = componentOf ("decay");

    SyntheticMouse mouse;
    // Pressing on an overlay opens the properties window at once, before any drag.
    mouse.down (designer, { 10.0f, 10.0f });
    auto* window = ComponentPropertiesWindow::getInstance();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Properties");
    auto* properties = dynamic_cast<ComponentPropertiesEditor*> (window->getContentComponent());
    ASSERT_NE (properties, nullptr);
    EXPECT_EQ (properties->getElement(), &decay);

    mouse.drag (designer, { 25.0f, 3.0f });
    // Dragging moves the element by the drag's offset from the press point (10, 10): to (25, 3) is
    // +15 and -7, so the element moves from (20, 140) to (35, 133).
    EXPECT_EQ (decay.getBounds(), juce::Rectangle<int> (35, 133, 60, 60));
    mouse.drag (designer, { 12.4f, 14.6f });
    // The offset is taken from the original press and not from the last drag: +2.4 and +4.6 give
    // 22.4 and 144.6, rounded to (22, 145).
    EXPECT_EQ (decay.getBounds(), juce::Rectangle<int> (22, 145, 60, 60));
    mouse.up (designer, { 12.4f, 14.6f });

    // Pressing another element gives the one window that element's properties.
    mouse.down (designerOf ("level"), { 5.0f, 5.0f });
    mouse.up (designerOf ("level"), { 5.0f, 5.0f });
    // The same window is reused, with its content switched to the newly pressed element.
    EXPECT_EQ (ComponentPropertiesWindow::getInstance(), window);
    properties = dynamic_cast<ComponentPropertiesEditor*> (window->getContentComponent());
    ASSERT_NE (properties, nullptr);
    EXPECT_EQ (properties->getElement(), &componentOf ("level"));
}

TEST_F (DesignerTest, TypedWidthAndHeightResizeAtOncePositionAndNameOnlyShow)
{
    auto& decay = componentOf ("decay");
    // The editor is built directly, with no window, and shows the element's name and bounds as
    // text.
    ComponentPropertiesEditor properties (element ("decay"), decay);

    struct Field
    {
        const char* name;
        const char* shown;
    };
    for (const auto& field : { Field{ "Name", "Decay" }, Field{ "Width", "60" }, Field{ "Height", "60" },
                               Field{ "X", "20" }, Field{ "Y", "140" } })
    {
        auto* editor = findField (properties, field.name);
        ASSERT_NE (editor, nullptr) << field.name;
        EXPECT_EQ (editor->getText(), field.shown) << field.name;
    }

    findField (properties, "Width")->setText ("84");
    // Width and height take effect asynchronously, so each one is waited for separately.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return decay.getWidth() == 84; }, 500));
    findField (properties, "Height")->setText ("33");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return decay.getHeight() == 33; }, 500));

    findField (properties, "X")->setText ("5");
    findField (properties, "Y")->setText ("7");
    findField (properties, "Name")->setText ("Renamed");
    runMessageLoopFor (100);
    // After 100 ms, X, Y and Name have changed nothing. Only the typed size has reached the
    // element.
    EXPECT_EQ (decay.getBounds(), juce::Rectangle<int> (20, 140, 84, 33));
    EXPECT_EQ (decay.getName(), "Decay");
}

TEST_F (DesignerTest, OverlayNamesItsElementWhileHoveredAndMarksAlignedNeighbours)
{
    setDesignerMode (true);
    auto& designer = designerOf ("level");
    const auto before = designer.createComponentSnapshot (designer.getLocalBounds());

    SyntheticMouse mouse;
    mouse.enter (designer, { 30.0f, 30.0f });
    const auto hovered = designer.createComponentSnapshot (designer.getLocalBounds());
    // The band across the middle of the 60 by 60 overlay where the hovered element's name is
    // drawn.
    const auto nameArea = juce::Rectangle<int> (8, 24, 44, 12);
    EXPECT_FALSE (hasDrawing (before, nameArea));
    EXPECT_TRUE (hasDrawing (hovered, nameArea));

    // Drive shares Level's left edge and overlaps its lower part: its outline shows in green.
    const auto guide = before.getPixelAt (30, 40);
    EXPECT_GT (guide.getGreen(), 100);
    EXPECT_LT (guide.getRed(), 40);
    // Drive's top edge is at Level's local y 100 - 60 = 40. Row 40 shows green and row 38 has
    // none.
    EXPECT_EQ (before.getPixelAt (30, 38).getGreen(), 0);

    writeSnapshot (rig.content, "designer-overlay", 2.0f);
    // Moving the mouse out ends the hover before the test finishes.
    mouse.exit (designer, { 70.0f, 30.0f });
}
