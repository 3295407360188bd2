// Runs the built game as a user would, from the source tree, for the tests that need a real
// process (command-line answers, a second run of the app finding what the first one stored).
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tinsel_test {

struct CliRun {
    int rc;
    std::string out;  // stdout and stderr together
};

// Runs the real binary from the source tree with `env` before it (a shell command line) and its
// standard input read from `input` (a file).
inline CliRun tinsel(const std::string& args, const std::string& env = "", const std::string& input = "/dev/null") {
    std::string cmd = "cd " TINSEL_SOURCE_DIR " && " + env + " " TINSEL_BINARY " " + args + " 2>&1 <" + input;
    CliRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = pclose(p);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Plays `script` with its progress kept in `data`, as one run of the app; its exit code, and
// its output in `out`.
inline int run_binary(const std::filesystem::path& script, const std::filesystem::path& data, std::string& out) {
    CliRun r = tinsel("play " + script.string() + " --seed 7 --data-dir " + data.string() + " --content content");
    out = r.out;
    return r.rc;
}

}  // namespace tinsel_test
