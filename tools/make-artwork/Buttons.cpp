// Button faces, the lamp and the sample browser's buttons. Buttons draw their own text on the
// upper part of a face, so the faces carry no lettering; they are drawn at half size.

#include "Artwork.h"
#include "Palette.h"

namespace
{
// The square face's lamp socket, in face pixels: the lamp picture, drawn at half size, lands
// on it (see EditorResources::lampAreaOnSquareFace).
const juce::Rectangle<float> lampSocket (20.0f, 40.0f, 40.0f, 40.0f);

void drawFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    const float corner = 6.0f;
    g.setColour (palette::faceEdge);
    g.fillRoundedRectangle (area, corner);

    const auto body = area.reduced (2.0f);
    g.setGradientFill (juce::ColourGradient::vertical (top, body.getY(), bottom, body.getBottom()));
    g.fillRoundedRectangle (body, corner - 1.5f);

    // A lit top rim and a darker foot make the face read as raised at any size.
    juce::Path rim;
    rim.addRoundedRectangle (body.reduced (1.0f), corner - 2.0f);
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (body.withHeight (body.getHeight() * 0.5f).toNearestInt());
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.16f), body.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), body.getCentreY()));
    g.strokePath (rim, juce::PathStrokeType (2.0f));
}

void drawSocket (juce::Graphics& g, juce::Point<float> centre)
{
    const auto socket = juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillEllipse (socket.translated (0.0f, 1.5f));
    g.setColour (juce::Colour (0xff0d0d0f));
    g.fillEllipse (socket);

    // The unlit lamp: a dim dome with a small reflection.
    const auto dome = socket.reduced (4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3828), dome.getCentreX(), dome.getY(),
                                             juce::Colour (0xff1a1a14), dome.getCentreX(), dome.getBottom(), false));
    g.fillEllipse (dome);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillEllipse (juce::Rectangle<float> (4.0f, 2.5f).withCentre ({ dome.getCentreX(), dome.getY() + 3.0f }));
}
} // namespace

void drawButtonFace (juce::Image& image, bool withLampSocket)
{
    juce::Graphics g (image);
    drawFace (g, image.getBounds().toFloat(), palette::faceTop, palette::faceBottom);
    if (withLampSocket)
        drawSocket (g, lampSocket.getCentre());
}

void drawBrowserButton (juce::Image& image)
{
    // A shade darker than the main faces: these sit inside the sample panel, beside its knobs.
    juce::Graphics g (image);
    drawFace (g, image.getBounds().toFloat(), palette::faceTop.darker (0.15f), palette::faceBottom.darker (0.15f));
}

void drawLamp (juce::Image& image)
{
    juce::Graphics g (image);
    const auto centre = image.getBounds().toFloat().getCentre();

    juce::ColourGradient glow (palette::lampYellow.withAlpha (0.55f), centre.x, centre.y,
                               palette::lampYellow.withAlpha (0.0f), centre.x + 20.0f, centre.y, true);
    glow.addColour (0.4, palette::lampYellow.withAlpha (0.25f));
    g.setGradientFill (glow);
    g.fillEllipse (image.getBounds().toFloat());

    const auto dome = juce::Rectangle<float> (12.0f, 12.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffffff0), centre.x, centre.y - 2.0f,
                                             juce::Colour (0xffe8d800), centre.x, dome.getBottom(), true));
    g.fillEllipse (dome);
    g.setColour (juce::Colour (0xff9a8c00));
    g.drawEllipse (dome, 1.0f);
}
