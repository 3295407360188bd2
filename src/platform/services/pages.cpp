#include "platform/services/pages.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace tinsel {

PageAddresses::PageAddresses()
    : addresses_{{"store", "https://tinsel.example/store"},
                 {"developer", "https://tinsel.example/developer"},
                 {"privacy", "https://tinsel.example/privacy"}} {}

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
        } else if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            log.warn("pages: " + file.string() + ": \"" + name +
                     "\" is not an address; keeping the built-in one");
        } else {
            addresses_[name] = value.get<std::string>();
        }
    }
}

std::string PageAddresses::get(const std::string& name) const {
    auto it = addresses_.find(name);
    return it == addresses_.end() ? std::string() : it->second;
}

}  // namespace tinsel
