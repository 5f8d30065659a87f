// BlockBits: a set of block offsets of one text store, one bit per 8 bytes (blocks start at
// multiples of 8: dbf/dbf_format.h), walked in ascending order. The check marks the blocks that
// records name and those on the released-block chain; compact numbers the named blocks in their
// order.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "dbf/dbf_format.h"

namespace layout {

class BlockBits {
public:
    // A set for the offsets of a store of storeSize bytes; an offset beyond it is never in
    // the set, and setting it does nothing.
    explicit BlockBits(uint64_t storeSize) : m_words(Word(storeSize) + 1) {}

    void Set(uint32_t offset) {
        if (Word(offset) < m_words.size()) {
            m_words[Word(offset)] |= uint64_t{1} << Bit(offset);
        }
    }
    bool Has(uint32_t offset) const {
        return Word(offset) < m_words.size() && (m_words[Word(offset)] >> Bit(offset) & 1) != 0;
    }

    // Calls visit(offset) for every offset of the set, in ascending order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        ForEachOf(m_words, visit);
    }
    // The same for every offset of this set or of other (a set of the same store).
    template <typename Visit>
    void ForEachOfBoth(const BlockBits& other, Visit visit) const {
        std::vector<uint64_t> both(m_words);
        for (size_t w = 0; w < both.size(); ++w) {
            both[w] |= other.m_words[w];
        }
        ForEachOf(both, visit);
    }

    // Counts the offsets of each stretch of 64 blocks, for Rank; call once the set is complete.
    void CountRanks() {
        m_ranks.resize(m_words.size());
        uint32_t count = 0;
        for (size_t w = 0; w < m_words.size(); ++w) {
            m_ranks[w] = count;
            count += static_cast<uint32_t>(std::popcount(m_words[w]));
        }
    }
    // How many offsets of the set lie below offset (after CountRanks).
    uint32_t Rank(uint32_t offset) const {
        const uint64_t below = (uint64_t{1} << Bit(offset)) - 1;
        return m_ranks[Word(offset)] +
               static_cast<uint32_t>(std::popcount(m_words[Word(offset)] & below));
    }

private:
    static constexpr uint64_t kBitsPerWord = 64;

    // The word and the bit of the block at offset.
    static size_t Word(uint64_t offset) {
        return offset / dbf_format::kBlockAlignment / kBitsPerWord;
    }
    static unsigned Bit(uint32_t offset) {
        return static_cast<unsigned>(offset / dbf_format::kBlockAlignment % kBitsPerWord);
    }

    template <typename Visit>
    static void ForEachOf(const std::vector<uint64_t>& words, Visit visit) {
        for (size_t w = 0; w < words.size(); ++w) {
            for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
                visit(static_cast<uint32_t>((w * kBitsPerWord + std::countr_zero(bits)) *
                                            dbf_format::kBlockAlignment));
            }
        }
    }

    std::vector<uint64_t> m_words;
    std::vector<uint32_t> m_ranks;
};

}  // namespace layout
