#include "tools/norvexdb-demo/message_catalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>

#include "codepage/cp1251.h"
#include "tools/norvexdb-demo/file_contents.h"

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
constexpr size_t kHeaderSize = 20;  // magic, revision, count, two table offsets
constexpr char kContextEnd = '\x04';

// Reads the image's 32-bit words in the byte order its magic word shows.
class WordReader {
public:
    WordReader(std::string_view image, bool bigEndian) : m_image(image), m_bBigEndian(bigEndian) {}

    uint32_t At(size_t pos) const {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<uint8_t>(m_image[pos + (m_bBigEndian ? i : 3 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

private:
    std::string_view m_image;
    bool m_bBigEndian;
};

// The string that the (length, offset) pair at pos of a table names; nullopt when it does not
// lie inside the image.
std::optional<std::string_view> StringAt(std::string_view image, const WordReader& words,
                                         size_t pos) {
    const uint64_t length = words.At(pos);
    const uint64_t offset = words.At(pos + 4);
    if (offset + length > image.size()) {
        return std::nullopt;
    }
    return image.substr(offset, length);
}

std::string_view FirstForm(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::string_view WithoutContext(std::string_view original) {
    const size_t end = original.find(kContextEnd);
    return end == std::string_view::npos ? original : original.substr(end + 1);
}

// The catalog files of folder in name order, one name per file (links to a file already
// listed are left out).
std::vector<std::filesystem::path> CatalogFiles(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".mo") {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::set<std::pair<dev_t, ino_t>> seen;
    std::vector<std::filesystem::path> files;
    for (const auto& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            seen.insert({st.st_dev, st.st_ino}).second) {
            files.push_back(path);
        }
    }
    return files;
}

}  // namespace

std::optional<std::vector<MessagePair>> ParseMessageCatalog(std::string_view image) {
    if (image.size() < kHeaderSize) {
        return std::nullopt;
    }
    const WordReader words(image, WordReader(image, false).At(0) == kSwappedMagic);
    const uint32_t majorRevision = words.At(4) >> 16;
    if (words.At(0) != kMagic || majorRevision > 1) {
        return std::nullopt;
    }
    const uint64_t count = words.At(8);
    const uint64_t originals = words.At(12);
    const uint64_t translations = words.At(16);
    if (originals + count * 8 > image.size() || translations + count * 8 > image.size()) {
        return std::nullopt;
    }
    std::vector<MessagePair> messages;
    for (uint64_t i = 0; i < count; ++i) {
        const auto original = StringAt(image, words, originals + i * 8);
        const auto translation = StringAt(image, words, translations + i * 8);
        if (!original || !translation) {
            return std::nullopt;
        }
        const std::string_view english = WithoutContext(FirstForm(*original));
        if (english.empty()) {
            continue;
        }
        auto englishText = cp1251::FromUtf8(english);
        auto russianText = cp1251::FromUtf8(FirstForm(*translation));
        if (englishText && russianText) {
            messages.push_back({std::move(*englishText), std::move(*russianText)});
        }
    }
    return messages;
}

std::vector<MessageCatalog> LoadMessageCatalogs(const std::string& folder) {
    std::vector<MessageCatalog> catalogs;
    for (const auto& path : CatalogFiles(folder)) {
        const std::optional<std::string> image = ReadFileContents(path);
        std::optional<std::vector<MessagePair>> messages =
            image ? ParseMessageCatalog(*image) : std::nullopt;
        if (messages && !messages->empty()) {
            catalogs.push_back({path.stem().string(), std::move(*messages)});
        }
    }
    return catalogs;
}
