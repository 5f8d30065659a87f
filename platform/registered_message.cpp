#include "platform/registered_message.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

constexpr UINT kFirstRegisteredMessage = 0xC000;

}  // namespace

UINT RegisterWindowMessage(const char* name) {
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    // Programs register their messages during static initialisation, so the table is made on
    // first use and never destroyed.
    static auto* numbers = new std::map<std::string, UINT>;
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const auto [entry, added] =
        numbers->emplace(key, kFirstRegisteredMessage + UINT(numbers->size()));
    return entry->second;
}
