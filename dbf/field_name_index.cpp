#include "dbf/field_name_index.h"

#include <cstring>
#include <new>

#include "dbf/bytes.h"

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;  // 2^64 divided by the golden ratio

}  // namespace

bool FieldNameIndex::MakeKey(const char* name, Key& key) {
    char folded[sizeof(Key)] = {};
    for (size_t i = 0; name[i] != '\0'; ++i) {
        if (i == kFieldNameLength) {
            return false;
        }
        folded[i] = AsciiUpper(name[i]);
    }
    std::memcpy(&key.low, folded, sizeof key.low);
    std::memcpy(&key.high, folded + sizeof key.low, sizeof key.high);
    return true;
}

uint32_t FieldNameIndex::FirstSlot(const Key& key) const {
    return static_cast<uint32_t>(((key.low ^ (key.high * kMultiplier)) * kMultiplier) >> m_nShift);
}

bool FieldNameIndex::Build(const CPointerArray& fields) {
    Clear();
    const uint32_t count = fields.GetCount();
    uint32_t bits = 1;
    while ((uint64_t{1} << bits) < uint64_t{count} * 2) {
        ++bits;
    }
    try {
        m_keys.resize(count);
        m_slots.assign(size_t{1} << bits, 0);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    m_nShift = 64 - bits;
    const uint32_t mask = static_cast<uint32_t>(m_slots.size() - 1);
    for (uint32_t i = 0; i < count; ++i) {
        // Every stored name fits a key: it is cut to kFieldNameLength characters.
        MakeKey(static_cast<const CDbfField*>(fields.GetAt(i))->GetName(), m_keys[i]);
        uint32_t slot = FirstSlot(m_keys[i]);
        while (m_slots[slot] != 0 && !(m_keys[m_slots[slot] - 1] == m_keys[i])) {
            slot = (slot + 1) & mask;
        }
        if (m_slots[slot] == 0) {
            m_slots[slot] = i + 1;
        }
    }
    return true;
}

void FieldNameIndex::Clear() {
    m_keys.clear();
    m_slots.clear();
}

int FieldNameIndex::Find(const char* name) const {
    Key key;
    if (m_slots.empty() || !MakeKey(name, key)) {
        return -1;
    }
    const uint32_t mask = static_cast<uint32_t>(m_slots.size() - 1);
    for (uint32_t slot = FirstSlot(key); m_slots[slot] != 0; slot = (slot + 1) & mask) {
        if (m_keys[m_slots[slot] - 1] == key) {
            return static_cast<int>(m_slots[slot] - 1);
        }
    }
    return -1;
}
