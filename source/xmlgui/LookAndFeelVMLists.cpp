// File lists, tree boxes, table headers and property panels.

#include "xmlgui/LookAndFeelVM.h"

namespace
{
// `lightGrey` colours the table column names; `detailGrey` colours file sizes and dates on
// unselected rows.
const juce::Colour lightGrey (0xffd3d3d3);
const juce::Colour detailGrey (0xffa0a0a0);
// Names start at x 22, just right of the icon column, which spans x 2 to 20.
constexpr int fileRowTextX = 22;
// Only rows wider than this show size and date columns, and only for files.
constexpr int widestRowWithoutDetails = 450;
// Property labels take the first 150 pixels; the property's content starts here.
constexpr int propertyLabelWidth = 150;
} // namespace

juce::String LookAndFeelVM::fileRowDisplayName (const juce::String& fileName)
{
    // The match is case-sensitive and cuts at the last dot: "Lead.preset" gives "Lead",
    // "a.b.preset" gives "a.b", and "x.wav" and "Lead.PRESET" stay as they are.
    return fileName.endsWith (".preset") ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

void LookAndFeelVM::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                              bool isOpen, bool)
{
    // Takes the smaller of 16 and the area's sides, times 0.7, then forces the result odd so the
    // 1-pixel bars have a middle row. For example, 20x20 gives 11, and 12x12 gives 8.4 → 8 → 9.
    const auto side = juce::roundToInt (juce::jmin (16.0f, area.getWidth(), area.getHeight()) * 0.7f) | 1;
    // Whole-pixel position centred in the area, so the 1-pixel lines stay sharp.
    const auto x = ((int) area.getWidth() - side) / 2 + (int) area.getX();
    const auto y = ((int) area.getHeight() - side) / 2 + (int) area.getY();
    const juce::Rectangle<float> box ((float) x, (float) y, (float) side, (float) side);

    // The box uses this look and feel's own popup-menu colours; the background colour passed in is
    // ignored.
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (box);
    g.setColour (findColour (juce::PopupMenu::textColourId));
    g.drawRect (box);

    // For side 9, the bar is 5.5 long and `centre` is 4, the middle of rows 0 to 8.
    const auto bar = (float) side * 0.5f + 1.0f;
    const auto centre = (float) (side / 2);
    g.fillRect ((float) x + ((float) side - bar) * 0.5f, (float) y + centre, bar, 1.0f);
    // A closed item adds the vertical bar, turning the minus into a plus.
    if (! isOpen)
        g.fillRect ((float) x + centre, (float) y + ((float) side - bar) * 0.5f, 1.0f, bar);
}

void LookAndFeelVM::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                        const juce::String& filename, juce::Image* icon,
                                        const juce::String& fileSizeDescription,
                                        const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                                        int, juce::DirectoryContentsDisplayComponent&)
{
    if (isItemSelected)
        g.fillAll (findColour (juce::PopupMenu::highlightedBackgroundColourId));

    const auto h = (float) height;
    // A valid icon is centred in an 18-pixel column at x 2 and is only ever shrunk, never
    // enlarged.
    if (icon != nullptr && icon->isValid())
    {
        g.drawImageWithin (*icon, 2, 2, 18, height - 4,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }
    else
    {
        g.setColour (findColour (juce::PopupMenu::textColourId));
        // Without an icon, the symbol's position follows the row height: h = 20 gives a 7x7 square
        // at (6.5, 6.5) for a folder, or a 6-pixel dot for a file.
        if (isDirectory)
            g.drawRect (juce::Rectangle<float> (16.5f - h / 2.0f, h / 2.0f - 3.5f, 7.0f, 7.0f), 1.0f);
        else
            g.fillEllipse (17.0f - h / 2.0f, h / 2.0f - 3.0f, 6.0f, 6.0f);
    }

    // The name uses the highlighted text colour whether or not the row is selected.
    g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    g.setFont (primaryFont (0.7f * h));
    const auto name = fileRowDisplayName (filename);

    // Other rows, and every folder row, give the name the full width from x 22.
    if (width > widestRowWithoutDetails && ! isDirectory)
    {
        // Splits the row into columns: the name runs to 70%, the size to 80% minus 8, and the date
        // to the width minus 8. For a width of 600, sizes fill 420–472 and dates 480–592.
        const auto sizeX = juce::roundToInt (0.7f * (float) width);
        const auto dateX = juce::roundToInt (0.8f * (float) width);
        g.drawFittedText (name, fileRowTextX, 0, sizeX - fileRowTextX, height, juce::Justification::centredLeft, 1);

        // The details in a grey that stays readable on the list's black, white on a selection.
        g.setColour (isItemSelected ? findColour (juce::PopupMenu::highlightedTextColourId) : detailGrey);
        g.setFont (primaryFont (0.5f * h));
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight,
                          1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height, juce::Justification::centredRight,
                          1);
    }
    else
    {
        g.drawFittedText (name, fileRowTextX, 0, width - fileRowTextX, height, juce::Justification::centredLeft, 1);
    }
}

void LookAndFeelVM::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // Fills with dark grey before the dividers are drawn.
    g.fillAll (juce::Colour (0xff202020));

    // The column dividers take whatever colour the context has: black at the start of a paint.
    for (int i = header.getNumColumns (true); --i >= 0;)
        g.fillRect (header.getColumnPosition (i).removeFromRight (1).withHeight (header.getHeight() - 1));
}

void LookAndFeelVM::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                           const juce::String& columnName, int, int width, int height, bool isMouseOver,
                                           bool isMouseDown, int columnFlags)
{
    // A blue tint while pressed, and a fainter one while the mouse is over.
    if (isMouseDown)
        g.fillAll (juce::Colour (0x8899aadd));
    else if (isMouseOver)
        g.fillAll (juce::Colour (0x5599aadd));

    // 4 pixels of padding on the left and right.
    auto area = juce::Rectangle<int> (width, height).reduced (4, 0);

    // Either sort direction shows an arrow.
    constexpr int sorted = juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards;
    if ((columnFlags & sorted) != 0)
    {
        juce::Path arrow;
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        // A unit triangle that points up for forwards and down for backwards. `removeFromRight`
        // takes the arrow's square from `area`, so the name never runs under it.
        arrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (arrow,
                    arrow.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    // The column name is drawn in light grey at half the header height, fitted to one line.
    g.setColour (lightGrey);
    g.setFont (primaryFont (0.5f * (float) height));
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}

void LookAndFeelVM::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen, int width,
                                                    int height)
{
    const auto h = (float) height;
    // A square with a one-eighth margin: a 24-high header puts the box area at (3, 3), 18 across.
    drawTreeviewPlusMinusBox (g, { 0.125f * h, 0.125f * h, 0.75f * h, 0.75f * h }, juce::Colours::black, isOpen, false);

    g.setColour (juce::Colours::black);
    g.setFont (primaryFont (0.7f * h));
    // The name starts just right of the box, keeps a 4-pixel right margin, and ends in an ellipsis
    // if it is too long.
    g.drawText (name, height + 2, 0, width - (height + 2) - 4, height, juce::Justification::centredLeft, true);
}

void LookAndFeelVM::drawPropertyComponentLabel (juce::Graphics& g, int, int, juce::PropertyComponent& component)
{
    // A disabled property's label is drawn at 60% of its colour's alpha.
    g.setColour (component.findColour (juce::PropertyComponent::labelTextColourId)
                     .withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.6f));
    g.setFont (defaultFont (11.0f));

    // The label takes up to two lines between x 3 and 5 pixels short of the content, that is x 3
    // to 148, matching the content's rows.
    const auto content = getPropertyComponentContentPosition (component);
    g.drawFittedText (component.getName(), 3, content.getY(), content.getX() - 5, content.getHeight(),
                      juce::Justification::centredLeft, 2);
}

juce::Rectangle<int> LookAndFeelVM::getPropertyComponentContentPosition (juce::PropertyComponent& component)
{
    // For example, a 400x25 property gives content at (150, 1), 249x22.
    return { propertyLabelWidth, 1, component.getWidth() - propertyLabelWidth - 1, component.getHeight() - 3 };
}
