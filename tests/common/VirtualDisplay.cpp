#include "common/VirtualDisplay.h"

#include <iterator>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// The window-manager atoms the framework only looks up (it never creates them) and then
// uses in window properties: on a bare server without a window manager they do not exist,
// and the first window would end the process with a BadAtom error. Interning them creates
// them; -noreset keeps them while the server runs.
const char* const windowManagerAtoms[] = { "WM_PROTOCOLS",
                                           "WM_TAKE_FOCUS",
                                           "WM_DELETE_WINDOW",
                                           "WM_CHANGE_STATE",
                                           "WM_STATE",
                                           "_NET_WM_PING",
                                           "_NET_WM_WINDOW_TYPE",
                                           "_NET_WM_WINDOW_TYPE_NORMAL",
                                           "_NET_WM_WINDOW_TYPE_COMBO",
                                           "_NET_WM_STATE",
                                           "_NET_WM_STATE_HIDDEN",
                                           "_NET_WM_STATE_FULLSCREEN",
                                           "_NET_WM_STATE_SKIP_TASKBAR",
                                           "_NET_WM_STATE_ABOVE",
                                           "_MOTIF_WM_HINTS",
                                           "_NET_WM_ALLOWED_ACTIONS",
                                           "_NET_WM_ACTION_MOVE",
                                           "_NET_WM_ACTION_RESIZE",
                                           "_NET_WM_ACTION_CLOSE",
                                           "_NET_WM_ACTION_MINIMIZE",
                                           "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                           "_NET_WM_ACTION_MAXIMIZE_VERT",
                                           "_NET_FRAME_EXTENTS" };

// Through the X library the framework itself loads at run time, so the tests need no
// development package of it.
bool internWindowManagerAtoms (const juce::String& displayName)
{
    using OpenDisplay = void* (*) (const char*);
    using InternAtoms = int (*) (void*, char**, int, int, unsigned long*);
    using CloseDisplay = int (*) (void*);

    juce::DynamicLibrary x11;
    if (! x11.open ("libX11.so.6"))
        return false;
    const auto openDisplay = (OpenDisplay) x11.getFunction ("XOpenDisplay");
    const auto internAtoms = (InternAtoms) x11.getFunction ("XInternAtoms");
    const auto closeDisplay = (CloseDisplay) x11.getFunction ("XCloseDisplay");
    if (openDisplay == nullptr || internAtoms == nullptr || closeDisplay == nullptr)
        return false;

    auto* display = openDisplay (displayName.toRawUTF8());
    if (display == nullptr)
        return false;
    constexpr auto count = (int) std::size (windowManagerAtoms);
    unsigned long atoms[count] = {};
    const auto interned = internAtoms (display, const_cast<char**> (windowManagerAtoms), count, 0, atoms) != 0;
    closeDisplay (display);
    return interned;
}
} // namespace

VirtualDisplay::VirtualDisplay()
{
    if (const auto* existing = std::getenv ("DISPLAY"); existing != nullptr && *existing != 0)
    {
        name = existing;
        available = true;
        return;
    }

    // Xvfb writes the display number it chose to the descriptor given with -displayfd.
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return;

    const auto fdText = std::to_string (pipeEnds[1]);
    const char* arguments[] = { "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1920x1600x24",
                                "-nolisten", "tcp", "-noreset", nullptr };

    const auto parent = getpid();
    const auto pid = fork();
    if (pid == 0)
    {
        // The server goes with the test process, however that ends (a timeout's kill too).
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit (1);
        close (pipeEnds[0]);
        if (const auto devNull = open ("/dev/null", O_WRONLY); devNull >= 0)
            dup2 (devNull, STDERR_FILENO);
        execvp ("Xvfb", const_cast<char**> (arguments));
        _exit (127);
    }
    close (pipeEnds[1]);

    if (pid < 0)
    {
        close (pipeEnds[0]);
        return;
    }
    serverPid = pid;

    // Wait (up to ten seconds) for the number, which arrives once the server accepts clients.
    juce::String number;
    pollfd readable{ pipeEnds[0], POLLIN, 0 };
    while (poll (&readable, 1, 10000) > 0)
    {
        char buffer[16];
        const auto count = read (pipeEnds[0], buffer, sizeof (buffer));
        if (count <= 0)
            break;
        number += juce::String (buffer, (size_t) count);
        if (number.containsChar ('\n'))
            break;
    }
    close (pipeEnds[0]);

    number = number.trim();
    if (number.isEmpty() || ! number.containsOnly ("0123456789"))
        return;

    name = ":" + number;
    setenv ("DISPLAY", name.toRawUTF8(), 1);
    available = internWindowManagerAtoms (name);
}

VirtualDisplay::~VirtualDisplay()
{
    if (serverPid <= 0)
        return;
    kill (serverPid, SIGTERM);
    int status = 0;
    waitpid (serverPid, &status, 0);
    unsetenv ("DISPLAY");
}
