// libFuzzer target for the .play driver: any bytes, as a script file or as standard input, run
// against the game's own content (its scenes, behaviours and sounds, as tests/play plays them)
// or the small runtime fixture. A script may fail or stop; it must never crash, hang, leak or
// do anything undefined. Run it with scripts/fuzz.sh (README, Fuzzing).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/driver/play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tinsel::PlayOptions options;
    // The first byte picks the mode and the content, so both read paths meet both folders.
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    options.config.content_dir = mode & 2 ? TINSEL_FUZZ_FIXTURE : TINSEL_FUZZ_CONTENT;
    options.config.fresh = true;
    options.config.quiet = true;
    options.config.seeded = true;
    options.config.seed = 7;
    // A second of game time is plenty to reach every command; longer runs only waste the fuzzer.
    options.max_frames = 600;
    options.interactive = mode & 1;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    tinsel::run_play(in, out, options);
    return 0;
}
