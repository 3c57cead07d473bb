/*
 * Gives the plug-in's windows a dark palette and its own drawing of buttons, toggles, popup menus,
 * combo boxes, compact vertical sliders and the keyboard focus ring. The constructor registers
 * colours that some drawing methods read back through findColour. Fonts come from the shared
 * LookAndFeelResources, through getResources or a Share held for one call. The focus ring is drawn
 * by a static method, so the outline window, which may outlive this object, can use it.
 */
#include "xmlgui/LookAndFeelVM.h"

#include "xmlgui/FocusRing.h"
#include "xmlgui/SliderValueBoxes.h"

namespace
{
// Palette shared by the constructor and the drawing methods.
const juce::Colour lightGrey (0xffd3d3d3);
const juce::Colour grey (0xff808080);
// Text on the darkest grounds (combo boxes, file details): lighter than `grey`, which is too
// faint to read on a panel.
const juce::Colour textGrey (0xffa0a0a0);
const juce::Colour darkGrey (0xff555555);
const juce::Colour nearBlack (0xff202020);
const juce::Colour yellow (0xffffff00);
const juce::Colour panelGrey (0xff2e2e2e);
const juce::Colour highlightRed (0xff884c4f);
} // namespace

// drawComboBox reads these colours from the box, so a box's own setColour overrides them;
// drawPopupMenuBackground reads them from this look and feel.
LookAndFeelVM::LookAndFeelVM()
{
    setColour (juce::Label::textColourId, lightGrey);
    setColour (juce::Slider::rotarySliderFillColourId, yellow);
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xfff4a460));
    setColour (juce::ScrollBar::backgroundColourId, juce::Colours::black);
    setColour (juce::ScrollBar::trackColourId, darkGrey);
    setColour (juce::ScrollBar::thumbColourId, lightGrey);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x80101010));
    setColour (juce::ComboBox::textColourId, textGrey);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
    setColour (juce::PopupMenu::textColourId, lightGrey);
    setColour (juce::PopupMenu::headerTextColourId, lightGrey);
    // highlightRed is the one selection colour: menu highlight, text selection, tree and file-list
    // selection and the progress bar all use it, with white text where text sits on it.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightRed);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::AlertWindow::backgroundColourId, panelGrey);
    setColour (juce::AlertWindow::outlineColourId, lightGrey);
    setColour (juce::AlertWindow::textColourId, lightGrey);
    setColour (juce::TextEditor::backgroundColourId, panelGrey);
    setColour (juce::TextEditor::textColourId, lightGrey);
    // Light grey on the selection's red is too faint to read.
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextEditor::focusedOutlineColourId, lightGrey);
    setColour (juce::TextEditor::highlightColourId, highlightRed);
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0x4c000000));

    // The framework's own windows (the file chooser where the desktop has none, lists, trees,
    // progress bars) are light by default, which the light text above cannot be read on.
    setColour (juce::ResizableWindow::backgroundColourId, panelGrey);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    setColour (juce::ListBox::outlineColourId, darkGrey);
    setColour (juce::ListBox::textColourId, lightGrey);
    setColour (juce::TreeView::backgroundColourId, juce::Colours::black);
    setColour (juce::TreeView::linesColourId, darkGrey);
    setColour (juce::TreeView::selectedItemBackgroundColourId, highlightRed);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, highlightRed);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, lightGrey);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colours::white);
    setColour (juce::FileChooserDialogBox::titleTextColourId, lightGrey);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, juce::Colours::black);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, lightGrey);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, grey);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, juce::Colours::black);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, lightGrey);
    setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    setColour (juce::ProgressBar::foregroundColourId, highlightRed);
}

LookAndFeelVM::~LookAndFeelVM() = default;

void LookAndFeelVM::makeDefault()
{
    // Clearing the typeface cache afterwards makes fonts already resolved ask getTypefaceForFont
    // again.
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

juce::Font LookAndFeelVM::getOffsetFont (float offset)
{
    // A Share made for this call alone keeps the resources alive during it and makes them on first
    // use. An offset of -3 gives an 11-point primary font, an offset of 2 a 16-point one.
    const LookAndFeelResources::Share share;
    return share.get().getPrimaryFont (14.0f + offset);
}

//=== fonts ====================================================================================
juce::Typeface::Ptr LookAndFeelVM::getTypefaceForFont (const juce::Font&)
{
    // Every font this look and feel is asked about, whatever its name or style, gets the primary
    // typeface.
    return getResources().getPrimaryTypeface();
}

juce::Font LookAndFeelVM::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // 80% of the button height, capped at 15: a 30-pixel button gets 15, a 12-pixel one 9.6.
    return primaryFont (juce::jmin (0.8f * (float) buttonHeight, 15.0f));
}

juce::Font LookAndFeelVM::getAlertWindowMessageFont() { return defaultFont (15.0f); }

juce::Font LookAndFeelVM::getAlertWindowFont() { return defaultFont (12.0f); }

// Menus use the secondary typeface at a fixed 14, which getIdealPopupMenuItemSize also measures
// with.
juce::Font LookAndFeelVM::getPopupMenuFont() { return getResources().getSecondaryFont (14.0f); }

juce::Font LookAndFeelVM::getComboBoxFont (juce::ComboBox& box)
{
    // 90% of the box height, kept between 0.1 and 15: a 20-pixel box gets 15, a 10-pixel one 9,
    // and a zero-height box 0.1, so the height is never zero.
    return defaultFont (juce::jmax (0.1f, juce::jmin (0.9f * (float) box.getHeight(), 15.0f)));
}

//=== buttons ==================================================================================
void LookAndFeelVM::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool shouldDrawButtonAsHighlighted, bool)
{
    // The colour argument is ignored; the body is inset 2 pixels on each side, so a 100-pixel
    // button fills x 2 to 98 at full height.
    const auto area = juce::Rectangle<float> (2.0f, 0.0f, (float) button.getWidth() - 4.0f, (float) button.getHeight());
    g.setColour (shouldDrawButtonAsHighlighted ? lightGrey : grey);
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (darkGrey);
    // Inset by half the 1-pixel stroke so the outline lies within the filled shape.
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
}

void LookAndFeelVM::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (bounds);
    }

    // On: yellow with a light grey border; off: dark grey with a near-black border. The text is
    // black either way, at half opacity when disabled.
    const bool on = button.getToggleState();
    g.setColour (on ? yellow : darkGrey);
    g.fillRect (bounds);
    g.setColour (on ? lightGrey : nearBlack);
    g.drawRect (bounds);

    g.setColour (juce::Colours::black.withAlpha (button.isEnabled() ? 1.0f : 0.5f));
    // 75% of the height, capped at 15, fitted over up to 10 lines.
    g.setFont (primaryFont (juce::jmin (0.75f * (float) button.getHeight(), 15.0f)));
    g.drawFittedText (button.getButtonText(), bounds, juce::Justification::centred, 10);
}

//=== menus and combo boxes ====================================================================
void LookAndFeelVM::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    g.fillAll (background);

    g.setColour (background.withMultipliedBrightness (0.9f));
    for (int y = 0; y < height; y += 3)
        g.fillRect (0, y, width, 1);

    // A faint border in the menu's text colour at alpha 0x33.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x33));
    g.drawRect (0, 0, width, height);
}

void LookAndFeelVM::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators are 50 wide and half the standard item height, or 10 when the menu gives no
        // positive standard height.
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
    }
    else
    {
        auto font = getPopupMenuFont();
        // The font shrinks so 1.3 times its height fits the standard item: with items 13 high the
        // 14-point font drops to 10.
        if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
            font.setHeight ((float) standardMenuItemHeight / 1.3f);

        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.3f);
        // One item height of margin on each side: text 60.2 pixels wide in a 20-pixel item gives
        // 61 + 40 = 101.
        idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
    }
    // Applies to separators too: a standard height of 24 gives a separator of 12, raised to 16.
    idealHeight = juce::jmax (idealHeight, 16);
}

void LookAndFeelVM::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW,
                                  int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    const auto outline = box.findColour (juce::ComboBox::outlineColourId);
    // A focused, enabled box gets a brighter outline two pixels thick; otherwise one pixel in the
    // plain outline colour.
    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (outline.withMultipliedBrightness (1.3f));
        g.drawRect (0, 0, width, height, 2);
    }
    else
    {
        g.setColour (outline);
        g.drawRect (0, 0, width, height, 1);
    }

    // Only enabled boxes get the arrow: a downward triangle over 80% of the button width, tip at
    // 40%, from 3 pixels below its top to 4 above its bottom; a 20-wide button spans x to x+16
    // with the tip at x+8.
    if (box.isEnabled())
    {
        const auto x = (float) buttonX;
        const auto y = (float) buttonY;
        const auto w = (float) buttonW;
        juce::Path arrow;
        arrow.addTriangle (x, y + 3.0f, x + 0.8f * w, y + 3.0f, x + 0.4f * w, y + (float) buttonH - 4.0f);
        g.setColour (grey);
        g.fillPath (arrow);
    }
}

void LookAndFeelVM::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Width is the box width minus its height plus 3: a 100 by 20 box gives a label 83 by 18 at
    // (1, 1), leaving the right end to the arrow.
    label.setBounds (1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//=== sliders ==================================================================================
void LookAndFeelVM::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                      juce::Slider& slider)
{
    // Vertical bars draw only the sunken field below; every other style draws as LookAndFeel_V2
    // does.
    if (style == juce::Slider::LinearBarVertical)
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    else
        LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void LookAndFeelVM::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                                juce::Slider& slider)
{
    if (style != juce::Slider::LinearBarVertical)
    {
        LookAndFeel_V2::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                    style, slider);
        return;
    }

    // A compact slider is a sunken field the value box sits in, not a bar.
    const auto body = slider.getLocalBounds();
    // Covers the slider's whole local bounds, not the x, y, width and height passed in, in dark
    // grey brought to 10% brightness.
    g.setColour (darkGrey.withBrightness (0.1f));
    g.fillRect (body);

    // Dark top and left edges with light bottom and right edges make the field look pressed in.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillRect (body.getX(), body.getY(), body.getWidth(), 1);
    g.fillRect (body.getX(), body.getY(), 1, body.getHeight());
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.fillRect (body.getX(), body.getBottom() - 1, body.getWidth(), 1);
    g.fillRect (body.getRight() - 1, body.getY(), 1, body.getHeight());
}

juce::Label* LookAndFeelVM::createSliderTextBox (juce::Slider& slider)
{
    // Value boxes use the resources' default font, whatever the slider's size.
    return createSliderValueBox (slider, getResources().getDefaultFont());
}

//=== keyboard focus ===========================================================================
std::unique_ptr<juce::FocusOutline> LookAndFeelVM::createFocusOutlineForComponent (juce::Component&)
{
    // Holds nothing of this look and feel: the outline may outlive it.
    struct Ring final : public juce::FocusOutline::OutlineWindowProperties
    {
        juce::Rectangle<int> getOutlineBounds (juce::Component& focused) override
        {
            // A pixel inside, so that rounding at a fractional zoom never makes the ring
            // reach past the control (an autosized panel would grow by it).
            return focused.getScreenBounds().reduced (1);
        }

        void drawOutline (juce::Graphics& g, int width, int height) override
        {
            // Draws nothing while FocusRing::isShowing() is false, so the ring can be hidden
            // without removing the outline.
            if (FocusRing::isShowing())
                drawFocusRing (g, juce::Rectangle<int> (width, height).toFloat());
        }
    };
    // The framework owns the outline and its Ring; drawFocusRing is static, so Ring reaches it
    // without a pointer to this object.
    return std::make_unique<juce::FocusOutline> (std::make_unique<Ring>());
}

void LookAndFeelVM::drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Corner radius is a third of the height, at most 4: a ring 9 pixels high gets 3. The
    // 1.5-pixel coloured stroke, inset 0.75, stays within the area; the inner black line uses a
    // radius one smaller, never below zero.
    const auto corner = juce::jmin (4.0f, area.getHeight() / 3.0f);
    g.setColour (juce::Colour (focusRingColour));
    g.drawRoundedRectangle (area.reduced (0.75f), corner, 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (area.reduced (2.0f), juce::jmax (0.0f, corner - 1.0f), 1.0f);
}
