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

/// Why `address` may not be handed to the system's opener, or empty when it may: only https:
/// and http: addresses with a host, nothing that could be read as a file, a script or an
/// option of the opener, no spaces or control characters, at most 2,048 characters.
std::string web_address_problem(const std::string& address);

/// The address as a log line may show it: control characters replaced, long ones clipped.
std::string printable_address(const std::string& address);

/// Page addresses by name ("store", "developer", "privacy"), read from one JSON config file.
class PageAddresses {
public:
    /// Starts with the built-in addresses.
    PageAddresses();
    /// Reads `{"store": "...", ...}`; a missing or bad file keeps the built-in defaults and logs.
    /// An address that is not a web address is refused (logged as an error).
    void load(const std::filesystem::path& file, Log& log);
    std::string get(const std::string& name) const;
    /// False (and nothing changed) for an address that is not a web address.
    bool set(const std::string& name, const std::string& address);
    /// Every page by name (an empty address: none).
    const std::map<std::string, std::string>& all() const { return addresses_; }

private:
    std::map<std::string, std::string> addresses_;
};

}  // namespace tinsel
