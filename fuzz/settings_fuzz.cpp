// libFuzzer target for the settings reader: any bytes as settings.db, opened as the game opens
// it, read and written. A broken file is set aside and play goes on; nothing may crash or do
// anything undefined.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/log.h"
#include "platform/services/settings.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("tinsel-settings-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "settings.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tinsel::Log log;
    log.set_silent(true);
    {
        auto settings = tinsel::open_settings(dir, log);
        (void)settings->get_int64("coin");
        (void)settings->get_int("consent");
        (void)settings->has("mascara1");
        settings->set_int64("coin", 5000000000);
        (void)settings->storage();
    }
    fs::remove_all(dir, ec);
    return 0;
}
