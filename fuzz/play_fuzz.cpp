// libFuzzer target for the .play driver: any bytes, as a script file or as standard input, run
// against the small runtime fixture content. A script may fail or stop; it must never crash,
// hang, leak or do anything undefined. Run it with scripts/fuzz.sh (README, Fuzzing).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/driver/play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tinsel::PlayOptions options;
    options.config.content_dir = TINSEL_FUZZ_CONTENT;
    options.config.fresh = true;
    options.config.quiet = true;
    options.config.seeded = true;
    options.config.seed = 7;
    // A second of game time is plenty to reach every command; longer runs only waste the fuzzer.
    options.max_frames = 600;
    // The first byte picks the mode, so both the file and the line-at-a-time paths are covered.
    options.interactive = size > 0 && (data[0] & 1);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    tinsel::run_play(in, out, options);
    return 0;
}
