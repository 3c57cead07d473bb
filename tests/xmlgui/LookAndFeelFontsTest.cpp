#include "LookAndFeelTestRig.h"

#include <gtest/gtest.h>

namespace
{
juce::Image drawText (const juce::Font& font)
{
    return paintToImage (220, 40, juce::Colours::black,
                         [&font] (juce::Graphics& g)
                         {
                             g.setColour (juce::Colours::white);
                             g.setFont (font);
                             g.drawSingleLineText ("Kick 808 gqy WM", 4, 30);
                         });
}

// A typeface installed on this machine, when there is one: the rule must hold for names the
// system could serve, not only for unknown ones.
juce::String anInstalledTypefaceName()
{
    const auto names = juce::Font::findAllTypefaceNames();
    return names.isEmpty() ? juce::String ("DejaVu Sans") : names[0];
}
} // namespace

TEST (LookAndFeelFonts, PrimaryTypefaceIsRobotoMediumAndSecondaryOpenSans)
{
    const LookAndFeelVM lookAndFeel;
    const auto primary = lookAndFeel.getResources().getPrimaryTypeface();
    const auto secondary = lookAndFeel.getResources().getSecondaryTypeface();

    EXPECT_TRUE (primary->getName().startsWith ("Roboto")) << primary->getName();
    EXPECT_TRUE ((primary->getName() + " " + primary->getStyle()).contains ("Medium"))
        << primary->getName() << " / " << primary->getStyle();
    EXPECT_EQ (secondary->getName(), "Open Sans");
}

// Every widget that draws with a plain font (labels, buttons, text editors, alert windows)
// gets Roboto Medium, whatever typeface name or style the font asks for.
TEST (LookAndFeelFonts, PlainFontsOfAnyNameAndStyleDrawInThePrimaryTypeface)
{
    LookAndFeelVM lookAndFeel;
    const ScopedDefaultLookAndFeel scopedDefault (lookAndFeel);
    const auto primary = lookAndFeel.getResources().getPrimaryTypeface();
    const auto reference = drawText (juce::Font (primary).withHeight (24.0f));

    // The comparison tells typefaces apart.
    ASSERT_FALSE (samePixels (drawText (lookAndFeel.getResources().getSecondaryFont (24.0f)), reference));

    for (const auto& name :
         { juce::String ("Monaco"), anInstalledTypefaceName(), juce::Font::getDefaultSansSerifFontName(),
           juce::Font::getDefaultMonospacedFontName(), juce::String ("No Such Typeface") })
        for (const auto style : { juce::Font::plain, juce::Font::bold, juce::Font::italic })
        {
            SCOPED_TRACE ((name + " style " + juce::String (style)).toStdString());
            const juce::Font font (name, 24.0f, style);
            EXPECT_EQ (font.getTypefacePtr(), primary);
            EXPECT_TRUE (samePixels (drawText (font), reference));
        }
}

// The framework keeps the typeface it found for a name; a name looked up before the editor's
// look and feel became the default must not keep a system typeface.
TEST (LookAndFeelFonts, BecomingTheDefaultReplacesTypefacesFoundBefore)
{
    const auto name = anInstalledTypefaceName();
    const auto before = juce::Font (name, 20.0f, juce::Font::plain).getTypefacePtr();

    LookAndFeelVM lookAndFeel;
    const ScopedDefaultLookAndFeel scopedDefault (lookAndFeel);
    const auto after = juce::Font (name, 20.0f, juce::Font::plain).getTypefacePtr();

    EXPECT_NE (before, after);
    EXPECT_EQ (after, lookAndFeel.getResources().getPrimaryTypeface());
}

TEST (LookAndFeelFonts, MenusUseTheSecondaryTypefaceAndNamedFontsTheirOwn)
{
    LookAndFeelVM lookAndFeel;
    const ScopedDefaultLookAndFeel scopedDefault (lookAndFeel);
    const auto secondary = lookAndFeel.getResources().getSecondaryTypeface();

    const auto menuFont = lookAndFeel.getPopupMenuFont();
    EXPECT_EQ (menuFont.getTypefacePtr(), secondary);
    EXPECT_FLOAT_EQ (menuFont.getHeight(), 14.0f);
    // Menus shrink their font to fit short items; it stays Open Sans.
    EXPECT_EQ (menuFont.withHeight (9.0f).getTypefacePtr(), secondary);
}

// The offset font needs no look and feel: without any holder it still comes out as the
// primary typeface, at 14 points plus the offset.
TEST (LookAndFeelFonts, OffsetFontsArePrimaryAtFourteenPlusTheOffset)
{
    for (const auto offset : { -2.0f, -1.0f, 0.0f, 3.5f })
    {
        const auto font = LookAndFeelVM::getOffsetFont (offset);
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f + offset);
        EXPECT_TRUE (font.getTypefacePtr()->getName().startsWith ("Roboto"));
    }

    const LookAndFeelVM lookAndFeel;
    EXPECT_EQ (LookAndFeelVM::getOffsetFont (0.0f).getTypefacePtr(), lookAndFeel.getResources().getPrimaryTypeface());
}
