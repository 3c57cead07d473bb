/*
 * Tests for panels that the editor parameter store builds from one XML document: an autosized
 * panel wrapping and following its children, a floating panel shown and hidden through the button
 * bound to its tag and through its own X, bringing a shown panel to the front, and the width and
 * drawing of the name tab. Each test builds a fresh rig from the document, looks widgets up by
 * their lowercased name or tag, and drives them with synthetic clicks or store messages.
 */
#include "common/GuiTestSupport.h"
#include "xmlgui/AttackEnableButton.h"
#include "xmlgui/WidgetFont.h"
#include "xmlgui/WidgetTestRig.h"
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/XmlPanel.h"
#include "xmlgui/XmlPanelEnableButton.h"
#include "xmlgui/XmlPanelSample.h"

namespace
{
// EDIT is keyed by its tag "tweaks", and its visibility is bound to the opener; the opener's
// inactive binding and the spy's closed binding both listen to "tweaks".
const char* const panels = R"(
<root>
  <object name="errordialog" gui="rec"/>
  <container name="MAIN" gui="panel">
    <location x="10" y="257"/>
    <thudmorbodyrender/>
    <hidelabel/>
    <autosize/>
    <object name="corner" gui="rec"><location x="150" y="200"/><size width="51" height="66"/></object>
    <object name="wide" gui="rec"><location x="0" y="20"/><size width="120" height="10"/></object>
  </container>
  <container name="EDIT" tag="tweaks" gui="panel">
    <location x="10" y="257"/>
    <floating/>
    <thudmoreditrender/>
    <autosize/>
    <bind name="visible" src="opener"/>
    <object name="inside" gui="rec"><location x="10" y="20"/><size width="140" height="100"/></object>
  </container>
  <object name="OPENER" gui="button" picture="1">
    <bind name="inactive" src="tweaks"/>
  </object>
  <container name="LABELLED" gui="panel">
    <location x="0" y="0"/>
    <size width="100" height="50"/>
  </container>
  <container name="HIDDEN LABEL" tag="unlabelled" gui="panel">
    <location x="0" y="60"/>
    <size width="100" height="50"/>
    <hidelabel/>
  </container>
  <object name="spy" gui="rec">
    <bind name="closed" src="tweaks"/>
  </object>
</root>)";

XmlPanel& panelOf (WidgetTestRig& rig, const juce::String& key) { return rig.get<XmlPanel> (key); }

juce::Button& openerOf (WidgetTestRig& rig) { return *rig.get<XmlButtonVM> ("opener").getButton(); }

bool fullyShown (XmlPanel& panel)
{
    // Showing fades the panel in, so this pumps the message loop for up to 3000 ms until it is
    // visible at full alpha, and returns false if that never happens.
    return runMessageLoopUntil ([&] { return panel.isVisible() && panel.getAlpha() >= 1.0f; }, 3000);
}
} // namespace

TEST (Panels, AnAutosizedPanelWrapsItsChildren)
{
    WidgetTestRig rig (panels);
    auto& main = panelOf (rig, "main");
    // Children reach x 201 and y 266: the panel leaves 4 pixels below them.
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (10, 257, 201, 270));
    EXPECT_TRUE (main.isVisible());
    EXPECT_EQ (main.getRenderMode(), XmlPanel::RenderMode::body);
    EXPECT_FALSE (main.isFloating());

    // It follows children that move.
    rig.recorder ("main_corner").setBounds (150, 200, 80, 66);
    // Widening the corner to 80 puts its right edge at 150 + 80 = 230; the bottom stays 266 + 4 =
    // 270.
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (10, 257, 230, 270));
    rig.recorder ("main_corner").setBounds (0, 0, 10, 10);
    // With the corner at 10 by 10, the wide child decides both sides: its right edge is 0 + 120,
    // and its bottom 20 + 10 = 30, plus the 4 pixel margin gives 34.
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (10, 257, 120, 34));
}

TEST (Panels, AFloatingPanelOpensFromItsButtonAndClosesFromItsX)
{
    WidgetTestRig rig (panels);
    auto& edit = panelOf (rig, "tweaks");
    auto& opener = openerOf (rig);
    auto& spy = rig.recorder ("spy");
    ASSERT_TRUE (edit.isFloating());
    EXPECT_FALSE (edit.isVisible());
    // Autosized like MAIN: the width is the inside child's right edge, 10 + 140, and the height
    // its bottom, 20 + 100, plus 4.
    EXPECT_EQ (edit.getBounds(), juce::Rectangle<int> (10, 257, 150, 124));
    EXPECT_EQ (edit.getCloseButton().getBounds(), juce::Rectangle<int> (5, 4, 9, 9));

    SyntheticMouse mouse;
    mouse.click (opener, SyntheticMouse::centreOf (opener));
    EXPECT_TRUE (opener.getToggleState());
    // It fades in, in front of everything else in its parent.
    EXPECT_TRUE (edit.isVisible());
    EXPECT_LT (edit.getAlpha(), 1.0f);
    EXPECT_TRUE (fullyShown (edit));
    // The last child index is the frontmost one.
    EXPECT_EQ (rig.content.getIndexOfChildComponent (&edit), rig.content.getNumChildComponents() - 1);

    // Its X hides it at once and tells the opener, which switches off without a reply.
    mouse.click (edit.getCloseButton(), SyntheticMouse::centreOf (edit.getCloseButton()));
    EXPECT_FALSE (edit.isVisible());
    EXPECT_FALSE (opener.getToggleState());
    // The X reaches the spy as exactly one change message carrying "Closed", sent under the
    // panel's key.
    ASSERT_EQ (spy.received.size(), 1u);
    EXPECT_EQ (spy.received[0].text, "Closed");
    EXPECT_EQ (spy.received[0].keyIndex, rig.store.getKeyIndex ("tweaks"));
    EXPECT_EQ (spy.received[0].kind, PMsg::change);

    // Opened again, then switched off from its button.
    mouse.click (opener, SyntheticMouse::centreOf (opener));
    EXPECT_TRUE (fullyShown (edit));
    mouse.click (opener, SyntheticMouse::centreOf (opener));
    EXPECT_FALSE (edit.isVisible());
    EXPECT_FALSE (opener.getToggleState());
}

TEST (Panels, ShowingAShownPanelOnlyBringsItToTheFront)
{
    WidgetTestRig rig (panels);
    auto& edit = panelOf (rig, "tweaks");
    const auto opener = rig.store.getKeyIndex ("opener");
    // A change of 1.0 sent under the opener's key shows the panel just as a click on the opener
    // does.
    rig.store.sendMessageFromEditor (PMsgFloat (PMsg::change, opener, 1.0f));
    ASSERT_TRUE (fullyShown (edit));

    panelOf (rig, "main").toFront (false);
    ASSERT_NE (rig.content.getIndexOfChildComponent (&edit), rig.content.getNumChildComponents() - 1);
    rig.store.sendMessageFromEditor (PMsgFloat (PMsg::change, opener, 1.0f));
    // Already shown, the panel starts no new fade: its alpha stays at 1 and nothing animates it.
    EXPECT_EQ (edit.getAlpha(), 1.0f);
    EXPECT_FALSE (edit.getAnimator().isAnimating (&edit));
    EXPECT_EQ (rig.content.getIndexOfChildComponent (&edit), rig.content.getNumChildComponents() - 1);

    // A refresh that changes nothing leaves it where it is; any text hides it.
    panelOf (rig, "main").toFront (false);
    rig.store.sendMessageFromEditor (PMsgFloat (PMsg::refresh, opener, 1.0f));
    EXPECT_NE (rig.content.getIndexOfChildComponent (&edit), rig.content.getNumChildComponents() - 1);
    rig.store.sendString (opener, "anything");
    EXPECT_FALSE (edit.isVisible());
}

TEST (Panels, ATabShowsTheNameUnlessTheLabelIsHidden)
{
    WidgetTestRig rig (panels);
    auto& labelled = panelOf (rig, "labelled");
    auto& unlabelled = panelOf (rig, "unlabelled");
    EXPECT_GT (labelled.getTabWidth(), 10);
    EXPECT_EQ (unlabelled.getTabWidth(), 0);
    // Floating tabs leave room for the X.
    auto& edit = panelOf (rig, "tweaks");
    // The tab must fit the name, measured in the 12 point widget font, to the right of the close
    // button.
    EXPECT_GE (edit.getTabWidth(),
               edit.getCloseButton().getRight() + (int) widgetFont (12.0f).getStringWidthFloat ("EDIT"));

    const auto withTab = writeSnapshot (labelled, "panel-with-tab");
    const auto withoutTab = writeSnapshot (unlabelled, "panel-without-tab");
    // Pixel (2, 12) lies on the tab: grey where a label is drawn, fully transparent when the label
    // is hidden.
    EXPECT_EQ (withTab.getPixelAt (2, 12), juce::Colour (0xff888888));
    EXPECT_EQ (withoutTab.getPixelAt (2, 12).getAlpha(), 0);
}
