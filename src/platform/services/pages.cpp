#include "platform/services/pages.h"

#include <cctype>
#include <fstream>
#include <string_view>
#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace tinsel {

namespace {

bool starts_with_nocase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string web_address_problem(const std::string& address) {
    constexpr std::size_t longest = 2048;
    if (address.empty()) return "it is empty";
    if (address.size() > longest) return "it is longer than " + std::to_string(longest) + " characters";
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return "it holds a space or a control character";
    std::size_t host = 0;
    if (starts_with_nocase(address, "https://")) host = 8;
    else if (starts_with_nocase(address, "http://")) host = 7;
    else return "only https: and http: addresses are opened";
    if (host == address.size() || address[host] == '/' || address[host] == '?' || address[host] == '#')
        return "it names no host";
    return {};
}

std::string printable_address(const std::string& address) {
    constexpr std::size_t most = 120;
    std::string out;
    for (unsigned char c : address.substr(0, most)) out += c < ' ' || c == 0x7f ? '?' : static_cast<char>(c);
    if (address.size() > most) out += "...";
    return out;
}

// No page has an address until one is configured: a button whose page has none is not shown.
PageAddresses::PageAddresses() : addresses_{{"store", ""}, {"developer", ""}, {"privacy", ""}} {}

void PageAddresses::load(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file);
    if (!in) {
        log.warn("pages: cannot read " + file.string() + "; using the built-in addresses");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        log.warn("pages: " + file.string() + " is not a JSON object; using the built-in addresses");
        return;
    }
    for (const auto& [name, value] : doc.items()) {
        // Only known pages: a misspelt name would otherwise be ignored without a word.
        if (!addresses_.count(name)) {
            log.warn("pages: " + file.string() + " names an unknown page \"" + name + "\"");
        } else if (!value.is_string()) {
            log.warn("pages: " + file.string() + ": \"" + name +
                     "\" is not an address; keeping the built-in one");
        } else if (value.get_ref<const std::string&>().empty()) {
            addresses_[name].clear();  // no page: its buttons are not shown
        } else if (auto why = web_address_problem(value.get<std::string>()); !why.empty()) {
            log.error("pages: " + file.string() + ": \"" + name + "\" is \"" +
                      printable_address(value.get<std::string>()) + "\", refused (" + why +
                      "); keeping the built-in address");
        } else {
            addresses_[name] = value.get<std::string>();
        }
    }
}

bool PageAddresses::set(const std::string& name, const std::string& address) {
    if (!web_address_problem(address).empty()) return false;
    addresses_[name] = address;
    return true;
}

std::string PageAddresses::get(const std::string& name) const {
    auto it = addresses_.find(name);
    return it == addresses_.end() ? std::string() : it->second;
}

}  // namespace tinsel
