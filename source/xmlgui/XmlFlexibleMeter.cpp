/*
 * Drives a flexible meter from level messages, running a frame timer only while the meter is still
 * moving.
 */
#include "xmlgui/XmlFlexibleMeter.h"

#include "params/PMsg.h"

XmlFlexibleMeter::~XmlFlexibleMeter() { stopTimer(); }

void XmlFlexibleMeter::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (&meter, element);
    meter.setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (meter);
}

void XmlFlexibleMeter::handleMessage (const PMsg& message)
{
    // The level is drawn by the next frame; the message itself repaints nothing.
    meter.setLevel (message.getFloat());
    // Starts the timer only for a level that unsettles the meter; further messages while it runs
    // only update the level.
    if (! meter.isSettled() && ! isTimerRunning())
        startTimer (frameIntervalMilliseconds);
}

// Repaints only frames that changed, and stops once the meter settles.
void XmlFlexibleMeter::timerCallback()
{
    if (meter.advanceFrame())
        meter.repaint();
    if (meter.isSettled())
        stopTimer();
}
