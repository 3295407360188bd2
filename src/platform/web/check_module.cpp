// The content check (`tinsel check`) as a module of its own for the site bundler
// (browser/bundle.mjs), which runs it under Node's WASI over the content about to be bundled and
// refuses content it rejects. Kept out of the game's module, which the page downloads.
#include <cstdio>
#include <sstream>

#include "platform/driver/check.h"

/// The report on stdout; 0 when the content under /content is sound. A scene that cannot even be
/// parsed stops the module (no exceptions here), which the bundler takes as a refusal too.
extern "C" __attribute__((export_name("tinsel_check"))) int tinsel_check() {
    std::ostringstream report;
    const int result = tinsel::run_check("/content", report);
    std::fputs(report.str().c_str(), stdout);
    std::fflush(stdout);
    return result;
}
