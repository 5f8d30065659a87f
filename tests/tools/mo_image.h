// MoImage: a message catalog file (.mo) built in memory, for tests: the 28-byte header, the
// two tables, then the strings, each followed by a zero byte, in either byte order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using MoEntries = std::vector<std::pair<std::string, std::string>>;  // original, translation

class MoImage {
public:
    explicit MoImage(MoEntries entries, bool bigEndian = false)
        : m_entries(std::move(entries)), m_bBigEndian(bigEndian) {}

    std::string Bytes() const {
        const uint32_t count = static_cast<uint32_t>(m_entries.size());
        const uint32_t originals = 28;
        const uint32_t translations = originals + 8 * count;
        std::string strings;
        std::string tables[2];
        const uint32_t stringsStart = translations + 8 * count;
        for (int table = 0; table < 2; ++table) {
            for (const auto& entry : m_entries) {
                const std::string& text = table == 0 ? entry.first : entry.second;
                Put(tables[table], static_cast<uint32_t>(text.size()));
                Put(tables[table], stringsStart + static_cast<uint32_t>(strings.size()));
                strings += text + '\0';
            }
        }
        std::string image;
        for (const uint32_t word : {0x950412deu, 0u, count, originals, translations, 0u, 0u}) {
            Put(image, word);
        }
        return image + tables[0] + tables[1] + strings;
    }

    // Overwrites the 32-bit word at pos of an image of this byte order.
    void Patch(std::string& image, size_t pos, uint32_t word) const {
        std::string bytes;
        Put(bytes, word);
        image.replace(pos, 4, bytes);
    }

private:
    void Put(std::string& out, uint32_t word) const {
        for (int i = 0; i < 4; ++i) {
            const int shift = 8 * (m_bBigEndian ? 3 - i : i);
            out += static_cast<char>(word >> shift);
        }
    }

    MoEntries m_entries;
    bool m_bBigEndian;
};
