#include "common/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int startTimeoutMs = 10000;

// The atoms a window manager makes on a desktop. Without them JUCE names properties by atom
// 0, which the server refuses.
void internWindowManagerAtoms (const juce::String& displayName)
{
    auto* display = XOpenDisplay (displayName.toRawUTF8());
    if (display == nullptr)
        return;
    for (const auto* name :
         { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
           "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
           "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
           "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ICON", "_MOTIF_WM_HINTS" })
        (void) XInternAtom (display, name, False);
    XCloseDisplay (display);
}

// The Xvfb this process started, stopped with the process.
class XvfbProcess final
{
public:
    ~XvfbProcess() { stop(); }

    bool start (juce::String& displayName, juce::String& why)
    {
        int fds[2];
        if (::pipe (fds) != 0)
        {
            why = "cannot make a pipe for Xvfb";
            return false;
        }

        // Made before the fork: the child may only call what is safe between fork and exec.
        const auto writeFd = juce::String (fds[1]);
        const char* const writeFdText = writeFd.toRawUTF8();
        pid = ::fork();
        if (pid < 0)
        {
            why = "cannot fork for Xvfb";
            ::close (fds[0]);
            ::close (fds[1]);
            return false;
        }

        if (pid == 0)
        {
            // The server must not outlive a test process that crashes.
            ::prctl (PR_SET_PDEATHSIG, SIGTERM);
            ::close (fds[0]);
            const int devNull = ::open ("/dev/null", O_WRONLY);
            if (devNull >= 0)
            {
                ::dup2 (devNull, STDOUT_FILENO);
                ::dup2 (devNull, STDERR_FILENO);
            }
            // -noreset keeps the window manager's atoms (below) when the last client goes.
            ::execlp ("Xvfb", "Xvfb", "-displayfd", writeFdText, "-screen", "0", "1920x1600x24", "-nolisten", "tcp",
                      "-noreset", static_cast<char*> (nullptr));
            ::_exit (127);
        }

        ::close (fds[1]);
        // Xvfb writes the number it picked, then a line feed, once it accepts connections.
        juce::String number;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            pollfd readable{ fds[0], POLLIN, 0 };
            if (::poll (&readable, 1, 100) <= 0)
                continue;
            char c = 0;
            if (::read (fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += juce::String::charToString (c);
        }
        ::close (fds[0]);

        if (number.isEmpty() || ! number.containsOnly ("0123456789"))
        {
            why = "Xvfb did not start (is the package xvfb installed?)";
            stop();
            return false;
        }
        displayName = ":" + number;
        internWindowManagerAtoms (displayName);
        return true;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
};

// Should an atom still be missing, JUCE names a property by atom 0, which the server refuses.
// Xlib's default handler would end the process on that error, and neither the host's nor the
// plug-in's JUCE installs one of its own inside a host: the tests report it and carry on.
int reportXError (Display* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText (display, error->error_code, text, (int) sizeof (text));
    std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, (int) error->request_code);
    return 0;
}

struct DisplayState
{
    bool tried = false;
    bool available = false;
    juce::String name;
    juce::String failure;
    XvfbProcess server;
};

DisplayState& state()
{
    static DisplayState instance;
    return instance;
}

// No server takes this number: Xvfb picks the first free number from 0 upwards.
constexpr const char* unreachableDisplay = ":65535";

bool hasUsableDisplayVariable()
{
    const auto* existing = std::getenv ("DISPLAY");
    return existing != nullptr && *existing != 0 && std::strcmp (existing, unreachableDisplay) != 0;
}
} // namespace

void VirtualDisplay::refuseBorrowed()
{
    if (! hasUsableDisplayVariable())
        ::setenv ("DISPLAY", unreachableDisplay, 1);
}

bool VirtualDisplay::ensure (juce::String& why)
{
    auto& s = state();
    if (! std::exchange (s.tried, true))
    {
        if (hasUsableDisplayVariable())
        {
            s.name = std::getenv ("DISPLAY");
            s.available = true;
        }
        else if (s.server.start (s.name, s.failure))
        {
            ::setenv ("DISPLAY", s.name.toRawUTF8(), 1);
            s.available = true;
        }
    }
    if (s.available)
        XSetErrorHandler (reportXError);
    why = s.failure;
    return s.available;
}

juce::String VirtualDisplay::name() { return state().name; }
