/*
 * Keeps one web address for each named page and decides which addresses are accepted. Addresses
 * from the config file and from set both go through web_address_problem before they are stored,
 * except that an empty one in the file clears its page. load applies entries one at a time, so a
 * refused entry keeps its earlier address while the others still change. Refused text reaches the
 * log through printable_address.
 */
#include "platform/services/pages.h"

#include <cctype>
#include <fstream>
#include <string_view>
#include <nlohmann/json.hpp>

#include "platform/services/file_read.h"
#include "platform/services/log.h"

namespace tinsel {

namespace {

// Only `s` is folded, so `prefix` must be given in lower case.
bool starts_with_nocase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Past ASCII, what would show as a space or not at all (a no-break space, a zero-width one, a
// direction mark) could disguise where an address goes; bytes that are not UTF-8 are refused too.
std::string unicode_problem(const std::string& address) {
    for (std::size_t i = 0; i < address.size();) {
        const auto b = static_cast<unsigned char>(address[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow. Stray continuation bytes (80 to BF), C0, C1
        // and F5 upward start no valid sequence and give -1.
        const int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        // The second test catches a sequence cut off by the end of the string, before the loop
        // below reads past it.
        if (extra < 0 || i + extra >= address.size()) return "it is not valid UTF-8";
        // The mask keeps the lead byte's payload: 5 bits with one byte following, 4 with two, 3
        // with three. E2 80 8B gives 2, then 0x80, then 0x200B, a zero-width space, which is
        // refused below.
        char32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(address[i + k]);
            if ((c & 0xC0) != 0x80) return "it is not valid UTF-8";
            cp = (cp << 6) | (c & 0x3F);
        }
        i += 1 + extra;
        const bool hidden = cp <= 0x9F || cp == 0xA0 || cp == 0xAD || cp == 0x1680 || cp == 0x180E ||
                            (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
                            (cp >= 0x205F && cp <= 0x206F) || cp == 0x3000 || cp == 0xFEFF;
        if (hidden) return "it holds a space or a control character";
    }
    return {};
}

}  // namespace

std::string web_address_problem(const std::string& address) {
    constexpr std::size_t longest = 2048;
    if (address.empty()) return "it is empty";
    if (address.size() > longest) return "it is longer than " + std::to_string(longest) + " characters";
    // Unsigned matters: as signed chars, bytes from 0x80 up would be negative and count as below a
    // space.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return "it holds a space or a control character";
    if (auto why = unicode_problem(address); !why.empty()) return why;
    std::size_t host = 0;
    if (starts_with_nocase(address, "https://")) host = 8;
    else if (starts_with_nocase(address, "http://")) host = 7;
    else return "only https: and http: addresses are opened";
    // `host` is the offset just past the scheme. An address that ends there, or goes straight on
    // to a path, query or fragment, has no host.
    if (host == address.size() || address[host] == '/' || address[host] == '?' || address[host] == '#')
        return "it names no host";
    return {};
}

std::string printable_address(const std::string& address) {
    constexpr std::size_t most = 120;
    std::string out;
    // The limit counts bytes, so with the dots the result is at most 123 long.
    for (unsigned char c : address.substr(0, most)) out += c < ' ' || c == 0x7f ? '?' : static_cast<char>(c);
    if (address.size() > most) out += "...";
    return out;
}

// No page has an address until one is configured: a button whose page has none is not shown.
PageAddresses::PageAddresses() : addresses_{{"store", ""}, {"developer", ""}, {"privacy", ""}} {}

void PageAddresses::load(const std::filesystem::path& file, Log& log) {
    std::string why;
    auto text = read_regular_file(file.string(), file_limits::json_bytes, false, &why);
    if (!text) {
        log.warn("pages: cannot read " + why + "; using the built-in addresses");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    // A failed parse gives a discarded value, which is no object either, so this one test covers
    // broken JSON as well as an array or a number at the top.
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
            // Has to come before the address check, which refuses an empty string.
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

// Unlike load, this takes a name not yet in the map and adds it, and it can't clear a page, since
// an empty address is refused.
bool PageAddresses::set(const std::string& name, const std::string& address) {
    if (!web_address_problem(address).empty()) return false;
    addresses_[name] = address;
    return true;
}

std::string PageAddresses::get(const std::string& name) const {
    auto it = addresses_.find(name);
    // An unknown name and a page without an address look the same to the caller.
    return it == addresses_.end() ? std::string() : it->second;
}

}  // namespace tinsel
