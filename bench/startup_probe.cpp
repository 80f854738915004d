// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program under the current X display and reports, in one line, the milliseconds until
// its first top-level window is mapped and painted (a pixel inside it is no longer black) and
// its resident memory in KiB half a second later. Then it ends the program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Scans /proc/<pid>/status for the VmRSS line and parses what follows its six-character name;
// std::stol skips the spaces and stops at " kB". Returns -1 when no such line is read, as when the
// process has already gone.
long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A window counts as painted only when it is viewable and one pixel, at its horizontal middle and
// 10 pixels above its bottom edge, reads as nonzero.
bool painted(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height - 10, 1, 1,
                              AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel != 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // The root is watched for child windows being mapped, and XSync makes the server apply that
    // before the fork, so a window mapped early still sends its MapNotify.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The child runs PROGRAM with the remaining arguments, PROGRAM itself as its argv[0]; on
        // failure _exit ends it without flushing stdio buffers copied from the parent.
        execv(argv[1], argv + 1);
        _exit(127);
    }
    Window mapped = 0;
    double milliseconds = -1;
    while (milliseconds < 0) {
        // Events are read only until a window is found; override-redirect windows, such as menus
        // and tooltips, are skipped.
        while (!mapped && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                mapped = event.xmap.window;
        }
        // Polls about every half millisecond until the window is painted.
        if (mapped && painted(display, mapped))
            milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        // After 20 seconds the wait ends with milliseconds still -1, which is printed and makes
        // the exit status 1.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long memory = residentKiB(child);
    // The child is reaped with waitpid after SIGTERM, so it is not left as a zombie.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld\n", milliseconds, memory);
    return milliseconds < 0 ? 1 : 0;
}
