// Resident memory of the plug-in in one process: a bare GUI app, then with a processor,
// then with its editor open in a window on the desktop. Run on a display (xvfb-run).
#include "core/processor/VellmarkKick7702AudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
double residentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;
    return 0.0;
}

void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        // A bare app has a window of its own too.
        juce::DocumentWindow bare ("bare", juce::Colours::black, 0, true);
        bare.setSize (222, 750);
        bare.setVisible (true);
        pump (500);
    }
    const auto bare = residentMegabytes();

    auto processor = std::make_unique<VellmarkKick7702AudioProcessor>();
    pump (500);
    const auto withProcessor = residentMegabytes();

    {
        juce::DocumentWindow window ("Thud Mor", juce::Colours::black, 0, true);
        window.setContentOwned (processor->createEditor(), true);
        window.setVisible (true);
        pump (1500);
        const auto withEditor = residentMegabytes();
        std::printf ("Resident memory: bare app %.1f MB; the processor adds %.1f MB; with its editor open the "
                     "instance adds %.1f MB (editor %.1f MB)\n",
                     bare, withProcessor - bare, withEditor - bare, withEditor - withProcessor);
    }
    processor.reset();
    return 0;
}
