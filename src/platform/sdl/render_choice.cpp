#include "platform/sdl/render_choice.h"

#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace tinsel {
namespace {

constexpr int gl_renderer_enum = 0x1F01;  // GL_RENDERER
constexpr int probe_timeout_ms = 4000;

// In the child: open a hidden GL window the way SDL's GL renderer would, write the string, go.
[[noreturn]] void answer(int fd) {
    std::string name;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)) {
            if (SDL_GL_CreateContext(w)) {
                using GetString = const unsigned char* (*)(unsigned);
                auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                if (const unsigned char* s = get ? get(gl_renderer_enum) : nullptr) name = reinterpret_cast<const char*>(s);
            }
        }
    }
    const char* p = name.data();
    std::size_t left = name.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    _exit(0);  // no atexit handlers, no SDL teardown: the parent's state is not this process's
}

}  // namespace

std::string probe_gl_renderer() {
    int fds[2];
    if (pipe(fds) != 0) return "";
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "";
    }
    if (pid == 0) {
        close(fds[0]);
        answer(fds[1]);
    }
    close(fds[1]);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(probe_timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);  // a child stuck in a driver must not hold the window up
            out.clear();
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the child is done
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

bool is_software_gl(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace tinsel
