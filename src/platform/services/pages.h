#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tinsel {

class Log;

/// Opens external pages (store page, developer page, privacy policy). Only the grown-ups' gate
/// calls it (platform/overlay/gate.h): game code asks the gate for a page by name.
class PageOpener {
public:
    virtual ~PageOpener() = default;
    virtual void open(const std::string& address) = 0;
};

/// Records each address; used by tests and headless runs.
class RecordingPageOpener : public PageOpener {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

/// Page addresses by name ("store", "developer", "privacy"), read from one JSON config file.
class PageAddresses {
public:
    /// Starts with the built-in addresses.
    PageAddresses();
    /// Reads `{"store": "...", ...}`; a missing or bad file keeps the built-in defaults and logs.
    void load(const std::filesystem::path& file, Log& log);
    std::string get(const std::string& name) const;
    void set(const std::string& name, const std::string& address) { addresses_[name] = address; }

private:
    std::map<std::string, std::string> addresses_;
};

}  // namespace tinsel
