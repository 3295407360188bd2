// libFuzzer target for the settings store: any bytes as settings.db (and, past a marker, as its
// -wal), opened as the game opens it, then a run of reads, writes, payments, purchases and
// reopenings drawn from the rest. A broken file is set aside and play goes on; nothing may
// crash or do anything undefined, and every value read must be the one last written (a store
// that keeps its file must give it back after a reopen).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "platform/services/log.h"
#include "platform/services/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view wal_marker = "\n--wal--\n";
constexpr std::string_view ops_marker = "\n--ops--\n";
const char* const keys[] = {"coin", "consent", "mascara1", "Drink2Lock-donut", "", "k\xff"};

[[noreturn]] void differs(const char* what, const std::string& key, std::int64_t got, std::int64_t want) {
    std::fprintf(stderr, "%s: \"%s\" reads %lld, last written %lld\n", what, key.c_str(), static_cast<long long>(got),
                 static_cast<long long>(want));
    std::abort();
}

void write_file(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where there is a tmpfs: every write is synced, and a disk makes that slow.
    static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                                ("tinsel-settings-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t ops_at = all.find(ops_marker);
    const std::string_view files = all.substr(0, ops_at);
    const std::string_view ops = ops_at == std::string_view::npos ? std::string_view() : all.substr(ops_at + ops_marker.size());
    const std::size_t wal_at = files.find(wal_marker);
    write_file(dir / "settings.db", files.substr(0, wal_at));
    if (wal_at != std::string_view::npos) write_file(dir / "settings.db-wal", files.substr(wal_at + wal_marker.size()));

    tinsel::Log log;
    log.set_silent(true);
    auto settings = tinsel::open_settings(dir, log);
    // What the store must answer: what it held at open, then every change made here.
    std::map<std::string, std::int64_t> model = settings->values();
    auto want = [&](const std::string& key) {
        auto it = model.find(key);
        return it == model.end() ? std::int64_t{0} : it->second;
    };
    for (std::size_t at = 0; at + 10 <= ops.size(); at += 10) {
        const auto op = static_cast<std::uint8_t>(ops[at]);
        const std::string key = keys[static_cast<std::uint8_t>(ops[at + 1]) % std::size(keys)];
        std::int64_t value = 0;
        std::memcpy(&value, ops.data() + at + 2, sizeof value);
        switch (op % 6) {
            case 0: settings->set_int64(key, value); model[key] = value; break;
            case 1: {
                const std::int64_t before = want(key);
                std::int64_t sum = 0;
                if (__builtin_add_overflow(before, value, &sum)) sum = value > 0 ? INT64_MAX : INT64_MIN;
                if (settings->add_int64(key, value) != sum) differs("add", key, settings->get_int64(key), sum);
                model[key] = sum;
                break;
            }
            case 2: {
                const std::string item = keys[(static_cast<std::uint8_t>(ops[at + 1]) / 8) % std::size(keys)];
                const bool can = item != key && value >= 0 && want(item) != 1 && want(key) >= value;
                if (item == key) break;
                if (settings->buy(key, value, item) != can) differs("buy", key, settings->get_int64(key), want(key));
                if (can) model[item] = 1, model[key] = want(key) - value;
                break;
            }
            case 3: (void)settings->storage(); (void)settings->has(key); break;
            case 4: {
                // Closed and opened again, as the next run would: a store on its file gives it all back.
                const tinsel::SettingsStorage was = settings->storage();
                settings.reset();
                settings = tinsel::open_settings(dir, log);
                if (!was.file.empty() && !was.read_only && !settings->storage().file.empty())
                    for (const auto& [k, v] : model)
                        if (settings->get_int64(k) != v) differs("reopen", k, settings->get_int64(k), v);
                model = settings->values();
                break;
            }
            default: (void)settings->get_int(key); break;
        }
        if (settings->get_int64(key) != want(key)) differs("read", key, settings->get_int64(key), want(key));
    }
    settings.reset();
    fs::remove_all(dir, ec);
    return 0;
}
