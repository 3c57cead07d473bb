/*
 * Draws a rotary knob in three layers. The first is a prebuilt image of everything that does not
 * move: drop shadow, scale ticks, body and cap. Over it, the value arc, end dots and pointer are
 * drawn live on each paint. A second prebuilt highlight image goes on top. Both images are made
 * once per GeometryKey at the screen's physical pixel scale. Each KnobLaf keeps the last one it
 * used, and KnobLaf instances with equal keys share one drawing through a static map of weak
 * pointers. getSliderLayout lets a bar slider's text box cover the whole bar.
 */
#include "xmlgui/KnobLaf.h"

#include "xmlgui/Knob.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace
{
// Radii as parts of the scale's outer radius.
constexpr float tickInner = 0.91f;
// The value arc's radius and stroke width, body radius and tick width below are shares of the
// scale's outer radius, except the tick width, which is in radians.
constexpr float arcRadius = 0.77f;
constexpr float arcThickness = 0.06f;
constexpr float bodyRadius = 0.66f;
constexpr float tickWidthRadians = 0.02f;
// Angles run clockwise from twelve o'clock, so the band goes from lower left, round past the left
// and top, to the upper right.
constexpr float highlightStart = juce::MathConstants<float>::pi * 1.25f; // 225 degrees
constexpr float highlightEnd = juce::MathConstants<float>::pi * 2.25f;   // 405 degrees
// Each polyline segment of the band spans 0.05 radians. The half turn gives ceil(π / 0.05) = 63
// segments and 64 points per edge.
constexpr float highlightStep = 0.05f;

juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

// A toothed rim: `teeth` teeth standing a little out of the circle.
juce::Path gearPath (juce::Point<float> centre, float radius, int teeth)
{
    juce::Path path;
    // Fewer than three teeth would not enclose an area, so the count is raised to three.
    teeth = juce::jmax (3, teeth);
    // Each tooth uses four vertices: two on the full radius and two at 93 percent. Ten teeth make
    // 40 vertices 9 degrees apart.
    const auto step = juce::MathConstants<float>::twoPi / (float) (teeth * 4);
    for (int i = 0; i < teeth * 4; ++i)
    {
        const auto r = (i % 4) < 2 ? radius : radius * 0.93f;
        const auto p = onCircle (centre, r, (float) i * step);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    return path;
}

// The band between two concentric arcs, traced as polylines.
juce::Path bandPath (juce::Point<float> centre, float inner, float outer)
{
    juce::Path path;
    const auto steps = (int) std::ceil ((highlightEnd - highlightStart) / highlightStep);
    for (int i = 0; i <= steps; ++i)
    {
        // The last point is clamped so the band ends exactly at highlightEnd even though 63 steps
        // overshoot it.
        const auto a = juce::jmin (highlightEnd, highlightStart + (float) i * highlightStep);
        const auto p = onCircle (centre, outer, a);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    // The inner edge is traced backwards, so the outer and inner edges join into one closed
    // outline.
    for (int i = steps; i >= 0; --i)
        path.lineTo (onCircle (centre, inner, juce::jmin (highlightEnd, highlightStart + (float) i * highlightStep)));
    path.closeSubPath();
    return path;
}

// A separable blur with the weights 1, e^-2 and e^-4 either side, taps `spacing` pixels apart.
void blur (juce::Image& image, int spacing, int passes)
{
    // The five weights are divided by their sum, about 1.307, so the blur keeps overall
    // brightness; the centre weight comes out near 0.765.
    const float w0 = 1.0f, w1 = std::exp (-2.0f), w2 = std::exp (-4.0f);
    const float total = w0 + 2.0f * (w1 + w2);
    const std::array<float, 5> weights{ w2 / total, w1 / total, w0 / total, w1 / total, w2 / total };

    const auto width = image.getWidth();
    const auto height = image.getHeight();
    // One scratch line, as long as the longer side, serves rows and columns alike. Each line is
    // copied out before it is rewritten, so every output pixel reads unblurred input.
    std::vector<float> line ((size_t) juce::jmax (width, height));
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    // at(l, i) returns a pointer to the first byte of pixel i on line l. Only that byte is
    // blurred, which matches the single-channel mask it is used on here.
    const auto run = [&] (int count, int lines, auto&& at)
    {
        for (int l = 0; l < lines; ++l)
        {
            for (int i = 0; i < count; ++i)
                line[(size_t) i] = (float) *at (l, i);
            for (int i = 0; i < count; ++i)
            {
                float sum = 0.0f;
                for (int k = -2; k <= 2; ++k)
                {
                    // Taps beyond the ends repeat the edge pixel. With spacing 3 at i = 1, the
                    // taps −5, −2, 1, 4 and 7 read pixels 0, 0, 1, 4 and 7.
                    const auto j = juce::jlimit (0, count - 1, i + k * spacing);
                    sum += weights[(size_t) (k + 2)] * line[(size_t) j];
                }
                *at (l, i) = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (sum));
            }
        }
    };

    for (int pass = 0; pass < passes; ++pass)
    {
        // Rows are blurred first, then columns, in each pass.
        run (width, height, [&] (int row, int i) { return pixels.getPixelPointer (i, row); });
        run (height, width, [&] (int column, int i) { return pixels.getPixelPointer (column, i); });
    }
}
} // namespace

//==============================================================================
struct KnobLaf::Geometry
{
    juce::Point<float> centre; // in the area's own coordinates
    // A thirtieth of the scale's size, the unit for pointer thickness, cap offsets and the band's
    // inset.
    float unit = 0.0f;
    float outer = 0.0f;
    float dotDiameter = 0.0f;
    float dotRadius = 0.0f;
    float pointerLength = 0.0f;

    juce::Image below; // drop shadow, scale ticks, body, cap
    juce::Image above; // the highlight band, drawn over the pointer
};

// Everything a knob's cached drawing depends on.
struct KnobLaf::GeometryKey
{
    int width = 0, height = 0;
    float pixelScale = 0.0f, startAngle = 0.0f, endAngle = 0.0f;
    bool midpoint = false;
    float margin = 0.0f, shadowOffset = 0.0f, capSize = 0.0f, shadowScale = 0.0f;
    bool gearOutline = false, shadow = false;
    // Colours are stored as packed ARGB integers so that they compare and order like the other
    // fields.
    juce::uint32 body = 0, dot = 0;

    // Every field takes part in the comparison. A field left out here would let two different
    // looks share one cached drawing. Floats compare exactly, so any change in size or scale
    // builds anew.
    [[nodiscard]] auto tied() const
    {
        return std::tie (width, height, pixelScale, startAngle, endAngle, midpoint, margin, shadowOffset, capSize,
                         shadowScale, gearOutline, shadow, body, dot);
    }
    bool operator<(const GeometryKey& other) const { return tied() < other.tied(); }
    bool operator== (const GeometryKey& other) const { return tied() == other.tied(); }
};

namespace
{
using GeometryKey = KnobLaf::GeometryKey;

GeometryKey makeKey (juce::Rectangle<int> area, float pixelScale, float startAngle, float endAngle, bool midpoint,
                     const KnobLook& look)
{
    // Aggregate initialisation, so these values must follow the order in which GeometryKey
    // declares its fields.
    return { area.getWidth(),  area.getHeight(), pixelScale,          startAngle,        endAngle,
             midpoint,         look.margin,      look.shadowOffset,   look.capSize,      look.shadowScale,
             look.gearOutline, look.shadow,      look.body.getARGB(), look.dot.getARGB() };
}

// The editor's knobs come in a few sizes and looks, so knobs alike share one drawing: the
// first paint of an editor then builds a handful instead of one per knob. A drawing goes
// with the last knob that uses it. Message thread, where knobs paint.
std::map<GeometryKey, std::weak_ptr<const KnobLaf::Geometry>>& sharedGeometries()
{
    static std::map<GeometryKey, std::weak_ptr<const KnobLaf::Geometry>> geometries;
    return geometries;
}

// Counts only drawings actually built, not reuses of a shared one.
int geometriesBuiltInProcess = 0;
} // namespace

KnobLaf::KnobLaf() = default;
KnobLaf::~KnobLaf() = default;

int KnobLaf::getGeometriesBuiltInProcess() noexcept { return geometriesBuiltInProcess; }

const KnobLaf::Geometry& KnobLaf::geometryFor (juce::Rectangle<int> area, float pixelScale, float startAngle,
                                               float endAngle, bool midpoint, const KnobLook& look)
{
    const auto key = makeKey (area, pixelScale, startAngle, endAngle, midpoint, look);
    // The fast path: the same key as this KnobLaf's last paint reuses its drawing without touching
    // the shared map.
    if (geometry != nullptr && geometryKey != nullptr && *geometryKey == key)
        return *geometry;

    // geometryBuilds counts every miss of this KnobLaf's own cache, even when the shared map then
    // supplies an existing drawing.
    ++geometryBuilds;
    auto& shared = sharedGeometries();
    // lock gives null when the last KnobLaf holding that drawing has released it, and that case
    // falls through to a fresh build.
    if (const auto found = shared.find (key); found != shared.end())
        geometry = found->second.lock();
    else
        geometry.reset();

    if (geometry == nullptr)
    {
        // Dead entries are pruned only when something new is built, which keeps the map from
        // filling with expired keys.
        std::erase_if (shared, [] (const auto& entry) { return entry.second.expired(); });
        geometry = buildGeometry (area, pixelScale, startAngle, endAngle, midpoint, look);
        // The map holds the drawing weakly; this KnobLaf's shared pointer is what keeps it alive.
        shared[key] = geometry;
        ++geometriesBuiltInProcess;
    }
    geometryKey = std::make_unique<GeometryKey> (key);
    return *geometry;
}

std::shared_ptr<const KnobLaf::Geometry> KnobLaf::buildGeometry (juce::Rectangle<int> area, float pixelScale,
                                                                 float startAngle, float endAngle, bool midpoint,
                                                                 const KnobLook& look)
{
    auto built = std::make_shared<Geometry>();
    // The scale fits the shorter side minus the margin on both sides. For a 60×50 area with margin
    // 2, size is 46: unit 1.53, outer 23, dot diameter 4.6, dot radius 20.7, body 15.18 and
    // pointer length 13.05.
    const auto size = (float) juce::jmin (area.getWidth(), area.getHeight()) - 2.0f * look.margin;
    auto& g = *built;
    // The centre is in the area's own coordinates. The key holds only width and height, so moving
    // a knob never rebuilds its drawing.
    g.centre = { (float) area.getWidth() * 0.5f, (float) area.getHeight() * 0.5f };
    g.unit = size / 30.0f;
    g.outer = size * 0.5f;
    g.dotDiameter = size / 10.0f;
    g.dotRadius = g.outer - g.dotDiameter * 0.5f;
    const auto body = g.outer * bodyRadius;
    g.pointerLength = body * 0.86f;

    // The images are in physical pixels: a 60×50 area at scale 2 gives 120×100. Each side is at
    // least 1, so an empty area still yields a valid image.
    const auto imageWidth = juce::jmax (1, juce::roundToInt ((float) area.getWidth() * pixelScale));
    const auto imageHeight = juce::jmax (1, juce::roundToInt ((float) area.getHeight() * pixelScale));
    const auto toPixels = juce::AffineTransform::scale (pixelScale);

    // Drop shadow: the body's disc, blurred, offset down and a little right.
    g.below = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
    if (look.shadow)
    {
        juce::Image mask (juce::Image::SingleChannel, imageWidth, imageHeight, true);
        {
            juce::Graphics m (mask);
            m.addTransform (toPixels);
            // With the default look and size 46, reach is 46 × 0.5 × 1.2 × 0.14 ≈ 3.86. The disc
            // therefore sits about 1.55 right and 3.86 down.
            const auto reach = size * 0.5f * look.shadowScale * look.shadowOffset;
            m.setColour (juce::Colours::white);
            m.fillEllipse (juce::Rectangle<float> (body * 2.0f, body * 2.0f)
                               .withCentre (g.centre.translated (reach * 0.4f, reach)));
        }
        // The tap spacing is 0.6 of a unit in physical pixels: 1.53 × 2 × 0.6 ≈ 1.84, rounded to
        // 2.
        blur (mask, juce::jmax (1, juce::roundToInt (g.unit * pixelScale * 0.6f)), 2);
        juce::Graphics s (g.below);
        s.setColour (juce::Colours::black.withAlpha (0.75f));
        // The mask's alpha is filled with the current translucent black, turning the blurred disc
        // into a shadow.
        s.drawImageAt (mask, 0, 0, true);
    }

    juce::Graphics below (g.below);
    below.addTransform (toPixels);

    // The scale's ticks; the dots at the ends (and the middle) are drawn with the value.
    const auto scaleSquare = juce::Rectangle<float> (size, size).withCentre (g.centre);
    for (int i = 0; i < markCount; ++i)
    {
        // The end marks, and the middle one on a centred knob, are left out here because
        // drawRotarySlider draws them live, lit or dim by value.
        const bool isDot = i == 0 || i == markCount - 1 || (midpoint && i == markCount / 2);
        if (isDot)
            continue;
        const auto angle = startAngle + (float) i * (endAngle - startAngle) / (float) (markCount - 1);
        juce::Path tick;
        // Each tick is a thin pie slice from tickInner of the scale's radius out to its edge.
        tick.addPieSegment (scaleSquare, angle - tickWidthRadians * 0.5f, angle + tickWidthRadians * 0.5f, tickInner);
        // Even ticks are drawn at full strength and odd ones dimmed, so the scale alternates.
        below.setColour (i % 2 == 0 ? look.dot : look.dot.withAlpha ((juce::uint8) 0x80));
        below.fillPath (tick);
    }

    // The body with its rim.
    const auto bodyBounds = juce::Rectangle<float> (body * 2.0f, body * 2.0f).withCentre (g.centre);
    const auto rim = look.body.withMultipliedBrightness (0.2f);
    if (look.gearOutline)
    {
        below.setColour (rim);
        // One tooth per four units of size, so a size of 48 gets 12 teeth. The body is then filled
        // one unit inside, leaving the teeth as the rim.
        below.fillPath (gearPath (g.centre, body, juce::roundToInt (size / 4.0f)));
        below.setColour (look.body);
        below.fillEllipse (bodyBounds.reduced (g.unit));
    }
    else
    {
        below.setColour (look.body);
        below.fillEllipse (bodyBounds);
        below.setColour (rim);
        // Inset by half a pixel so the one-pixel rim stroke stays inside the body's bounds.
        below.drawEllipse (bodyBounds.reduced (0.5f), 1.0f);
    }

    // The cap the pointer turns on, lifted off the body by its shadow.
    const auto cap = body * look.capSize;
    const auto capBounds = juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (g.centre);
    // The cap's shadow is slightly larger than the cap and pushed down by 0.9 unit, and it fades
    // from top to bottom.
    const auto capShadow = capBounds.expanded (g.unit * 0.4f).translated (0.0f, g.unit * 0.9f);
    below.setGradientFill (juce::ColourGradient (juce::Colour (0x73000000), capShadow.getCentreX(), capShadow.getY(),
                                                 juce::Colour (0x20000000), capShadow.getCentreX(),
                                                 capShadow.getBottom(), false));
    below.fillEllipse (capShadow);
    // The cap is lit from the top left, brighter there and darker at the bottom right, matching
    // the button bevels.
    below.setGradientFill (juce::ColourGradient (look.body.withMultipliedBrightness (1.35f), capBounds.getX(),
                                                 capBounds.getY(), look.body.withMultipliedBrightness (0.85f),
                                                 capBounds.getRight(), capBounds.getBottom(), false));
    below.fillEllipse (capBounds);

    // The highlight on the upper left of the rim, over the pointer.
    g.above = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics above (g.above);
        above.addTransform (toPixels);
        // The band lies between 1.4 and 0.5 units inside the body's edge, and its gradient fades
        // out towards the lower right.
        const auto band = bandPath (g.centre, body - g.unit * 1.4f, body - g.unit * 0.5f);
        const auto from = g.centre.translated (-body * 0.7f, -body * 0.7f);
        const auto to = g.centre.translated (body * 0.35f, body * 0.35f);
        above.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x99), from,
                                                     juce::Colours::white.withAlpha (0.0f), to, false));
        above.setOpacity (0.75f);
        above.fillPath (band);
    }

    return built;
}

void KnobLaf::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                float startAngle, float endAngle, juce::Slider& slider)
{
    // Sliders that are not Knob instances are drawn with the default look and no midpoint.
    const auto* knob = dynamic_cast<const Knob*> (&slider);
    const auto look = knob != nullptr ? knob->look : KnobLook{};
    const bool midpoint = knob != nullptr && knob->hasMidpoint();
    // The floor keeps 1 / pixelScale finite below and keeps the cached images from shrinking to
    // nothing.
    const auto pixelScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());

    const auto area = juce::Rectangle<int> (x, y, width, height);
    const auto& geo = geometryFor (area, pixelScale, startAngle, endAngle, midpoint, look);

    const auto origin = area.getPosition().toFloat();
    // Maps image pixels back to logical units and onto the area's position, undoing the scale the
    // images were built at.
    const auto toArea = juce::AffineTransform::scale (1.0f / pixelScale).translated (origin);
    g.drawImageTransformed (geo.below, toArea);

    const auto centre = geo.centre + origin;
    const auto ring = slider.findColour (juce::Slider::rotarySliderFillColourId)
                          .withAlpha ((juce::uint8) (slider.isEnabled() ? 0xff : 0xcc));
    // A non-finite position draws as the start, and positions outside 0 to 1 are pinned to the
    // ends of the scale.
    position = juce::jlimit (0.0f, 1.0f, std::isfinite (position) ? position : 0.0f);
    const auto valueAngle = startAngle + position * (endAngle - startAngle);

    // The value arc over its dim track, from the start or, on a centred knob, from the middle.
    const auto arcR = geo.outer * arcRadius;
    const juce::PathStrokeType arcStroke (geo.outer * arcThickness, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::butt);
    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcR, arcR, 0.0f, startAngle, endAngle, true);
    g.setColour (ring.withMultipliedAlpha (0.22f));
    g.strokePath (track, arcStroke);

    const auto arcFrom = midpoint ? (startAngle + endAngle) * 0.5f : startAngle;
    // An arc of no length is skipped, as on a centred knob that sits at its middle.
    if (std::abs (valueAngle - arcFrom) > 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, arcR, arcR, 0.0f, arcFrom, valueAngle, true);
        g.setColour (ring);
        g.strokePath (arc, arcStroke);
    }

    // The round marks at the ends and the middle.
    const auto dim = look.dot.withAlpha ((juce::uint8) 0x80);
    // Dots use the same even spacing as the ticks, so they land on the positions the ticks
    // skipped.
    const auto drawDot = [&] (int index, bool lit)
    {
        const auto angle = startAngle + (float) index * (endAngle - startAngle) / (float) (markCount - 1);
        g.setColour (look.valueDotHighlight && lit ? ring : dim);
        g.fillEllipse (juce::Rectangle<float> (geo.dotDiameter, geo.dotDiameter)
                           .withCentre (onCircle (centre, geo.dotRadius, angle)));
    };
    // The start dot, and the middle one on centred knobs, are always lit. The end dot lights only
    // at full travel.
    drawDot (0, true);
    if (midpoint)
        drawDot (markCount / 2, true);
    drawDot (markCount - 1, position >= 1.0f);

    // The pointer, a light line with a darker groove down its middle.
    const auto thickness = geo.unit * look.pointerThickness;
    const auto tip = onCircle (centre, geo.pointerLength, valueAngle);
    const auto pointer = juce::Colour (pointerColour);
    g.setColour (pointer);
    g.drawLine ({ centre, tip }, thickness);
    g.setColour (pointer.withMultipliedBrightness (0.5f));
    // The groove stops 2 units short of the tip and is 45 percent as thick, so the light line
    // shows round it.
    g.drawLine ({ centre, onCircle (centre, juce::jmax (0.0f, geo.pointerLength - 2.0f), valueAngle) },
                thickness * 0.45f);

    // The highlight goes last so it glints over the pointer as well as the body.
    g.drawImageTransformed (geo.above, toArea);
}

juce::Slider::SliderLayout KnobLaf::getSliderLayout (juce::Slider& slider)
{
    auto layout = LookAndFeelVM::getSliderLayout (slider);
    // A bar slider with a text box gets a text box covering the whole slider less one pixel, so a
    // typed value fills the bar.
    if (slider.isBar() && slider.getTextBoxPosition() != juce::Slider::NoTextBox)
        layout.textBoxBounds = slider.getLocalBounds().reduced (1);
    return layout;
}
