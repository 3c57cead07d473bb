#include "common/TestEnvironment.h"
#include "common/VirtualDisplay.h"
#include "host/KickStates.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // The plug-in's editor only exists inside a real window: a private display unless one is
    // set, made before the framework connects to it.
    const VirtualDisplay display;
    const TemporaryHome home;
    writeUserDefaultPreset();

    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    if (! display.isAvailable())
    {
        std::fprintf (stderr, "no X display and Xvfb could not be started\n");
        return 1;
    }

    const TestHost host;
    return RUN_ALL_TESTS();
}
