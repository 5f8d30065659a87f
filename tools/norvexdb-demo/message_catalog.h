// Message catalogs of the GNU gettext binary format (.mo): English messages and their Russian
// translations, converted to code page 1251.
//
// Layout of a .mo file: a magic word (0x950412de in the file's byte order, which is either),
// a revision (major 0 or 1), the message count N, and the offsets of two tables of N
// (length, offset) pairs: the original strings and the translations. A string lies at its
// offset, length bytes long. An original may carry a context ("context" 0x04 "message") and a
// plural form after a zero byte; a translation may hold several plural forms separated by zero
// bytes. The entry with the empty original is the catalog's header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One message: the English original and its Russian translation, code page 1251.
struct MessagePair {
    std::string english;
    std::string russian;

    bool operator==(const MessagePair&) const = default;
};

struct MessageCatalog {
    std::string name;  // the file name without ".mo"
    std::vector<MessagePair> messages;
};

// The messages of a .mo file image in the file's order: the header entry skipped, a context
// dropped, a plural entry taken as its first forms, and an entry skipped when either text
// does not convert to code page 1251. nullopt for a damaged image: an unknown magic word or
// revision, or a table or string that does not lie inside the image.
std::optional<std::vector<MessagePair>> ParseMessageCatalog(std::string_view image);

// Every catalog "*.mo" of folder with at least one message, sorted by name. A file that cannot
// be read or is damaged is skipped, and so is a second name (a link) of a file already read.
// An empty result when the folder does not exist.
std::vector<MessageCatalog> LoadMessageCatalogs(const std::string& folder);
