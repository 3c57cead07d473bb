#include "support/DesktopActions.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace
{
const DesktopActions::Replacement* replacement = nullptr;

constexpr int pollMilliseconds = 50;
// An opener still running after this long has found a program to hand over to (a browser
// started in the foreground keeps it running): it is left to finish on its own.
constexpr juce::uint32 watchMilliseconds = 4000;

// One request: its openers are started in turn until one works or none is left.
class OpenerRun final : private juce::Timer
{
public:
    OpenerRun (juce::StringArray programsToTry, juce::String targetToOpen, std::function<void()> whenFailed,
               std::function<void (OpenerRun&)> whenEnded)
        : programs (std::move (programsToTry))
        , target (std::move (targetToOpen))
        , onFailure (std::move (whenFailed))
        , onEnded (std::move (whenEnded))
    {
    }

    ~OpenerRun() override { stopTimer(); }

    void start() { startNextOrFail(); }

private:
    void startNextOrFail()
    {
        while (next < programs.size())
        {
            process = std::make_unique<juce::ChildProcess>();
            // Without wantStdOut or wantStdErr the opener's output goes to /dev/null.
            if (process->start (juce::StringArray{ programs[next++], target }, 0))
            {
                startedAt = juce::Time::getMillisecondCounter();
                startTimer (pollMilliseconds);
                return;
            }
        }
        end (false);
    }

    void timerCallback() override
    {
        if (process->isRunning())
        {
            if (juce::Time::getMillisecondCounter() - startedAt >= watchMilliseconds)
                end (true);
            return;
        }
        // A program that is not installed ends the same way (the child's exec fails).
        if (process->getExitCode() == 0)
            end (true);
        else
            startNextOrFail();
    }

    void end (bool succeeded)
    {
        stopTimer();
        if (! succeeded && onFailure != nullptr)
            onFailure();
        onEnded (*this);
    }

    juce::StringArray programs;
    juce::String target;
    std::function<void()> onFailure;
    std::function<void (OpenerRun&)> onEnded;
    std::unique_ptr<juce::ChildProcess> process;
    int next = 0;
    juce::uint32 startedAt = 0;
};

// The requests being watched. The framework deletes the list when it shuts down, so no
// request's timer outlives the plug-in.
class OpenerRuns final : private juce::DeletedAtShutdown
{
public:
    ~OpenerRuns() override { clearSingletonInstance(); }

    void start (juce::StringArray programs, const juce::String& target, std::function<void()> onFailure)
    {
        auto* run =
            runs.add (std::make_unique<OpenerRun> (std::move (programs), target, std::move (onFailure),
                                                   [weak = juce::WeakReference<OpenerRuns> (this)] (OpenerRun& ended)
                                                   {
                                                       // Not from inside the run's own call stack.
                                                       juce::MessageManager::callAsync (
                                                           [weak, endedRun = &ended]
                                                           {
                                                               if (auto* self = weak.get())
                                                                   self->runs.removeObject (endedRun);
                                                           });
                                                   }));
        run->start();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (OpenerRuns)

private:
    juce::OwnedArray<OpenerRun> runs;
    JUCE_DECLARE_WEAK_REFERENCEABLE (OpenerRuns)
};

JUCE_IMPLEMENT_SINGLETON (OpenerRuns)

void reportLater (std::function<void()> onFailure)
{
    if (onFailure != nullptr)
        juce::MessageManager::callAsync (std::move (onFailure));
}
} // namespace

juce::StringArray DesktopActions::pageOpeners()
{
    return { "xdg-open", "x-www-browser", "sensible-browser", "firefox", "chromium", "google-chrome" };
}

juce::StringArray DesktopActions::folderOpeners()
{
    return { "xdg-open", "nautilus", "dolphin", "thunar", "pcmanfm", "caja", "nemo" };
}

void DesktopActions::openUrl (const juce::URL& url, std::function<void()> onFailure)
{
    if (replacement != nullptr && replacement->openUrl != nullptr)
    {
        if (! replacement->openUrl (url))
            reportLater (std::move (onFailure));
        return;
    }
    OpenerRuns::getInstance()->start (pageOpeners(), url.toString (true), std::move (onFailure));
}

void DesktopActions::reveal (const juce::File& folder, std::function<void()> onFailure)
{
    if (replacement != nullptr && replacement->reveal != nullptr)
    {
        if (! replacement->reveal (folder))
            reportLater (std::move (onFailure));
        return;
    }
    OpenerRuns::getInstance()->start (folderOpeners(), folder.getFullPathName(), std::move (onFailure));
}

void DesktopActions::setReplacement (const Replacement* newReplacement) noexcept { replacement = newReplacement; }
