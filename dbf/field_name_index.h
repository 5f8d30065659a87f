// FieldNameIndex: a table's field names, letters a-z folded, for a look-up by name whose cost
// does not grow with the number of fields.
//
// A field name has at most kFieldNameLength characters, so a folded name fits a 16-byte key,
// zero-padded; two names are equal ignoring the case of a-z exactly when their keys are. The
// keys sit in an open-addressing table at least twice as large as the field count. Of fields
// that share a name the first is found, as a scan in field order would find it.
#pragma once

#include <cstdint>
#include <vector>

#include "dbf/dbf_field.h"
#include "dbf/pointer_array.h"

class FieldNameIndex {
public:
    // Indexes the names of fields (CDbfField elements, in field order), replacing what was
    // indexed. False, leaving the index empty, when memory runs out.
    bool Build(const CPointerArray& fields);
    void Clear();

    // The index of the first field whose name equals name, ignoring the case of a-z; -1 when
    // none. name is read up to its terminating zero or one character past the longest field
    // name, whichever comes first.
    int Find(const char* name) const;

private:
    struct Key {
        uint64_t low = 0;
        uint64_t high = 0;
        bool operator==(const Key&) const = default;
    };
    // Folds name into key; false when name is longer than a field name may be.
    static bool MakeKey(const char* name, Key& key);
    uint32_t FirstSlot(const Key& key) const;

    std::vector<Key> m_keys;        // by field index
    std::vector<uint32_t> m_slots;  // field index + 1; 0 for an empty slot; at least 2 slots
    uint32_t m_nShift = 63;         // 64 - log2 of the slot count
};
