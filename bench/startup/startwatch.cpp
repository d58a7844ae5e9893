// Measures start-up from outside, the same way for every program: records the time, starts
// the program, and watches a few screen pixels of where its 800 × 598 window will be centred
// until they all show the window colour. Prints the elapsed time and the program's pid and
// leaves the program running, so that the caller can go on measuring it.
//
// Usage: teplobeh-startwatch [--timeout SECONDS] -- PROGRAM [ARGS...]
// Output (one line): startup_s=<seconds> pid=<pid> exec_ns=<steady clock at the start>
// (exec_ns is on the system's monotonic clock, which the instrumented program's times share).
// Exit status: 0 when the window was seen, 1 on time-out (the program is killed), 2 on misuse.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 598;
constexpr unsigned long windowColour = 0xF7F7EF;  // red 247, green 247, blue 239

// Window-relative points that the main window leaves bare (no picture, label or control) in
// three far-apart corners of its layout: all three show the window colour once it is painted.
struct Point { int x; int y; };
constexpr std::array<Point, 3> probePoints{{{3, 3}, {462, 300}, {796, 592}}};

constexpr auto pollInterval = std::chrono::microseconds(500);

bool allPainted(Display* display, Window root, int left, int top)
{
    for (const Point& p : probePoints) {
        XImage* image = XGetImage(display, root, left + p.x, top + p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (pixel != windowColour)
            return false;
    }
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: teplobeh-startwatch [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    double timeoutSeconds = 20.0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--timeout" && first + 1 < argc)
            timeoutSeconds = std::atof(argv[++first]);
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "teplobeh-startwatch: cannot open display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int left = std::max(0, (DisplayWidth(display, screen) - windowWidth) / 2);
    const int top = std::max(0, (DisplayHeight(display, screen) - windowHeight) / 2);
    if (allPainted(display, root, left, top)) {
        std::fprintf(stderr, "teplobeh-startwatch: the window colour is on screen already\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("teplobeh-startwatch: fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("teplobeh-startwatch: exec");
        _exit(127);
    }

    const auto deadline = started + std::chrono::duration<double>(timeoutSeconds);
    while (!allPainted(display, root, left, top)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "teplobeh-startwatch: the program ended before showing its window\n");
            return 1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "teplobeh-startwatch: no window after %.1f s\n", timeoutSeconds);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const auto startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch());
    std::printf("startup_s=%.4f pid=%d exec_ns=%lld\n", elapsed.count(), static_cast<int>(pid),
                static_cast<long long>(startedNs.count()));
    XCloseDisplay(display);
    return 0;
}
