// Resident memory and idle CPU of the plug-in in one process: a bare GUI app with an empty
// window, then with a processor, then with its editor open in a window on the desktop. Run
// on a display (xvfb-run).
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/ThudmorEditorHook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

double cpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1e-6 + (double) usage.ru_stime.tv_sec
           + (double) usage.ru_stime.tv_usec * 1e-6;
}

void pump (int milliseconds);

// Percent of one core the process uses while the message loop runs idle.
double idleCpuPercent (int seconds)
{
    pump (1000); // settle
    const auto start = cpuSeconds();
    pump (seconds * 1000);
    return 100.0 * (cpuSeconds() - start) / (double) seconds;
}

void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}
} // namespace

int main (int argc, char** argv)
{
    installThudmorEditor();
    const int idleSeconds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 10;
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        // A bare app has a window of its own too.
        juce::DocumentWindow bare ("bare", juce::Colours::black, 0, true);
        bare.setSize (222, 750);
        bare.setVisible (true);
        std::printf ("Idle CPU: a bare window %.2f %% of one core\n", idleCpuPercent (idleSeconds));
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
        std::printf ("Idle CPU: the editor's window %.2f %% of one core\n", idleCpuPercent (idleSeconds));
        const auto withEditor = residentMegabytes();
        std::printf ("Resident memory: bare app %.1f MB; the processor adds %.1f MB; with its editor open the "
                     "instance adds %.1f MB (editor %.1f MB)\n",
                     bare, withProcessor - bare, withEditor - bare, withEditor - withProcessor);
    }
    processor.reset();
    return 0;
}
