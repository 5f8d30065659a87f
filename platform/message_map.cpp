#include "platform/message_map.h"

namespace platform {
namespace {

bool IdInRange(UINT id, const MessageMapEntry& entry) {
    return id >= entry.firstId && id <= entry.lastId;
}

bool EntryMatches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    if (entry.registeredMessage != nullptr) {
        return message != 0 && *entry.registeredMessage == message;
    }
    if (entry.message != message) {
        return false;
    }
    if (message == WM_COMMAND) {
        return entry.code == HIWORD(wParam) && IdInRange(LOWORD(wParam), entry);
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return header != nullptr && entry.code == header->code &&
               IdInRange(UINT(header->idFrom), entry);
    }
    return true;
}

}  // namespace

const MessageMapEntry* FindMessageMapEntry(const MessageMap* map, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
            if (EntryMatches(*entry, message, wParam, lParam)) {
                return entry;
            }
        }
    }
    return nullptr;
}

}  // namespace platform
