// ImportPlan: the translations an import has decided to store, kept in an unnamed temporary
// file rather than in memory, so that an import of any size takes the same memory. They are
// stored only once the whole file has been read and judged, in the order they were added.
//
// Each call returns false once anything failed; Error() then says what.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace interchange {

class ImportPlan {
public:
    // A translation (code page 1251) to store with Link record record, with "FLAGS" bits to
    // set and to clear.
    struct Store {
        uint32_t record = 0;
        uint8_t setFlags = 0;
        uint8_t clearFlags = 0;
        std::string text;
    };

    ImportPlan();
    ~ImportPlan();
    ImportPlan(const ImportPlan&) = delete;
    ImportPlan& operator=(const ImportPlan&) = delete;

    // Adds a store; at receives where its text can be read back with TextAt.
    bool Add(const Store& store, uint64_t& at);
    bool TextAt(uint64_t at, std::string& text);
    uint32_t Count() const { return m_nCount; }

    // Reads the stores back in order: Rewind, then Next until it returns false (at the end,
    // or on an error).
    bool Rewind();
    bool Next(Store& store);

    const std::string& Error() const { return m_strError; }

private:
    bool Fail(const char* what);

    std::FILE* m_pFile = nullptr;
    uint64_t m_nSize = 0;  // bytes added
    uint32_t m_nCount = 0;
    uint32_t m_nRead = 0;  // stores read back since Rewind
    std::string m_strError;
};

}  // namespace interchange
