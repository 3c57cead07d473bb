/*
 * Turns key presses on a focused knob into new values and answers the two key queries the knob
 * needs. valueAfter works in the knob's proportion of travel, not in its value units. It adds the
 * step and clamps to 0–1, then converts back, so skewed ranges step evenly. For a linear 0–100
 * knob at 50, Up gives 51, Shift+Up gives 50.1 and Page Up gives 60. At 0.995 of travel, Up clamps
 * to the maximum.
 */
#include "xmlgui/KnobKeys.h"

namespace KnobKeys
{
std::optional<double> valueAfter (juce::Slider& knob, const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Shift alone is still accepted, so Shift+Home still goes to the minimum and Shift+Page Up
    // still takes a coarse step.
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return std::nullopt;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::homeKey)
        return knob.getMinimum();
    if (code == juce::KeyPress::endKey)
        return knob.getMaximum();

    const auto arrowStep = modifiers.isShiftDown() ? fineStep : step;
    double change = 0.0;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        change = arrowStep;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        change = -arrowStep;
    else if (code == juce::KeyPress::pageUpKey)
        change = coarseStep;
    else if (code == juce::KeyPress::pageDownKey)
        change = -coarseStep;
    else
        return std::nullopt;

    // The current value is turned into a share of travel first, so one step is the same turn of
    // the knob anywhere on a skewed range.
    const auto position = knob.valueToProportionOfLength (knob.getValue());
    return knob.proportionOfLengthToValue (juce::jlimit (0.0, 1.0, position + change));
}

bool opensValueEntry (const juce::KeyPress& key)
{
    // Any modifier held with Enter leaves the key to other handlers.
    return key.getKeyCode() == juce::KeyPress::returnKey && ! key.getModifiers().isAnyModifierKeyDown();
}

bool isSteppingKeyDown()
{
    // The keyboard is polled directly rather than read from an event, and modifiers are not
    // checked here, so a held Ctrl+Up also counts as a stepping key.
    for (const auto code :
         { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey,
           juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey, juce::KeyPress::homeKey, juce::KeyPress::endKey })
        if (juce::KeyPress::isKeyCurrentlyDown (code))
            return true;
    return false;
}
} // namespace KnobKeys
