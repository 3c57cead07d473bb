#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours every picture shares: neutral, slightly cool dark greys under the widgets' own
// greys and yellow lamps.
namespace palette
{
const juce::Colour surfaceTop (0xff1d1d20);
const juce::Colour surfaceBottom (0xff141416);
const juce::Colour plateTop (0xff26262a);
const juce::Colour plateBottom (0xff1f1f22);
const juce::Colour well (0xff111113);
const juce::Colour texture (0xff222226);
const juce::Colour faceTop (0xff3c3c41);
const juce::Colour faceBottom (0xff28282c);
const juce::Colour faceEdge (0xff0c0c0e);
const juce::Colour engraving (0xff4a4a50);
const juce::Colour lampYellow (0xffffff00);
} // namespace palette
