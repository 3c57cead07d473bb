#include "common/VirtualDisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// The window-manager atoms the framework only looks up (it never creates them) and then
// uses in window properties: on a bare server without a window manager they do not exist,
// and the first window would end the process with a BadAtom error. Setting a property that
// names them creates them; -noreset keeps them while the server runs.
constexpr const char* windowManagerAtoms =
    "WM_PROTOCOLS,WM_TAKE_FOCUS,WM_DELETE_WINDOW,WM_CHANGE_STATE,WM_STATE,_NET_WM_PING,_NET_WM_WINDOW_TYPE,"
    "_NET_WM_WINDOW_TYPE_NORMAL,_NET_WM_WINDOW_TYPE_COMBO,_NET_WM_STATE,_NET_WM_STATE_HIDDEN,"
    "_NET_WM_STATE_FULLSCREEN,_NET_WM_STATE_SKIP_TASKBAR,_NET_WM_STATE_ABOVE,_MOTIF_WM_HINTS,"
    "_NET_WM_ALLOWED_ACTIONS,_NET_WM_ACTION_MOVE,_NET_WM_ACTION_RESIZE,_NET_WM_ACTION_CLOSE,"
    "_NET_WM_ACTION_MINIMIZE,_NET_WM_ACTION_MAXIMIZE_HORZ,_NET_WM_ACTION_MAXIMIZE_VERT,_NET_FRAME_EXTENTS";

bool internWindowManagerAtoms()
{
    const char* arguments[] = { "xprop", "-root", "-f", "THUDMOR_WM_ATOMS", "32a", "-set", "THUDMOR_WM_ATOMS",
                                windowManagerAtoms, nullptr };
    pid_t pid = -1;
    if (posix_spawnp (&pid, "xprop", nullptr, nullptr, const_cast<char**> (arguments), environ) != 0)
        return false;
    int status = 0;
    waitpid (pid, &status, 0);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto spawned = posix_spawnp (&pid, "Xvfb", &actions, nullptr, const_cast<char**> (arguments), environ);
    posix_spawn_file_actions_destroy (&actions);
    close (pipeEnds[1]);

    if (spawned != 0)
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
    available = internWindowManagerAtoms();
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
