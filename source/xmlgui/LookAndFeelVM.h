#pragma once

#include "xmlgui/LookAndFeelResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's dark style for every framework widget. Every plain font draws in the primary
// typeface (Roboto Medium), whatever name it asks for; popup menus use the secondary one (Open
// Sans). Each instance holds a share of the process-wide resources.
class LookAndFeelVM : public juce::LookAndFeel_V2
{
public:
    LookAndFeelVM();
    ~LookAndFeelVM() override;

    // Makes this the framework's default look and feel. Fonts looked up before keep the
    // typeface they found in the framework's typeface cache, so the cache is cleared too.
    void makeDefault();

    // A font on the primary typeface at 14 + offset points. Needs no look and feel.
    [[nodiscard]] static juce::Font getOffsetFont (float offset);

    // The name a file list shows for a file: a preset without its ".preset" extension, any
    // other file as it is.
    [[nodiscard]] static juce::String fileRowDisplayName (const juce::String& fileName);

    // The tooltip text as tooltips show it: 12 points, left-justified, wrapped at 300 pixels.
    [[nodiscard]] juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour) const;

    [[nodiscard]] LookAndFeelResources& getResources() const { return resources.get(); }

    //=== fonts ================================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    //=== buttons ==============================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    //=== alert boxes and tooltips (LookAndFeelVMDialogs.cpp) ==================================
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override;
    // The alert box for an alert of the given size and icon, in the colours `colours` finds;
    // `crowded` when the alert has extra components or more than two buttons.
    void drawAlertBoxFor (juce::Graphics&, juce::Rectangle<int> alertBounds, juce::MessageBoxIconType icon,
                          bool crowded, const juce::Rectangle<int>& textArea, juce::TextLayout&,
                          const juce::Component& colours);
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    // Flat, without the framework's glassy shine, so that its white text stays readable over
    // the bar and the ground alike.
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    //=== menus and combo boxes ================================================================
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isMouseButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    //=== sliders ==============================================================================
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                                juce::Slider&) override
    {
    }
    int getSliderThumbRadius (juce::Slider&) override { return 1; }
    // The value boxes of knobs and compact sliders (SliderValueBoxes.h).
    juce::Label* createSliderTextBox (juce::Slider&) override;

    //=== keyboard focus =======================================================================
    // The ring round the control that has the keyboard focus, while rings show (FocusRing).
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    // Drawn just inside the control's bounds, so that a neighbour or the edge of a panel
    // never cuts it: a bright line with a dark one inside, seen on light faces and dark ground.
    static void drawFocusRing (juce::Graphics&, juce::Rectangle<float> area);
    static constexpr juce::uint32 focusRingColour = 0xff4fc3f7;

    //=== lists, trees, tables, property panels (LookAndFeelVMLists.cpp) =======================
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen, int width,
                                         int height) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;

protected:
    // Fonts on the primary typeface, so that this look and feel draws the same whether or not
    // it is the default one.
    [[nodiscard]] juce::Font primaryFont (float height) const { return getResources().getPrimaryFont (height); }
    [[nodiscard]] juce::Font defaultFont (float height) const
    {
        return getResources().getDefaultFont().withHeight (height);
    }

    // Where an alert with an icon shows the maker's logo: inside its top-right corner, clear
    // of the icon and of the lines of text beside it, shrunk where they leave less room; empty
    // when less than half of it would fit.
    [[nodiscard]] juce::Rectangle<float> getAlertLogoArea (juce::Rectangle<int> alertBounds,
                                                           juce::Rectangle<int> iconSquare,
                                                           juce::Rectangle<float> textArea,
                                                           const juce::TextLayout&) const;

private:
    LookAndFeelResources::Share resources;
};
