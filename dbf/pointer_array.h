// CPointerArray: a growable array of untyped pointers, searched with a compare function set
// at run time. It never owns what its elements point to: destroying or shrinking it frees only
// its own slot storage, and derived classes destroy their elements themselves.
//
// The compare function has the shape of a bsearch comparator: it receives a pointer to the
// element's slot and a pointer to the key, and returns 0 when the element matches.
// Failures are reported by the results only (false, -1 or null); an allocation failure leaves
// the array as it was.
#pragma once

#include <cstdint>

class CPointerArray {
public:
    using CompareFunc = int (*)(const void* slot, const void* key);

    CPointerArray() = default;
    CPointerArray(const CPointerArray&) = delete;
    CPointerArray& operator=(const CPointerArray&) = delete;
    virtual ~CPointerArray();

    // Index of the first slot holding exactly this pointer, or -1.
    virtual int IndexOf(const void* element) const;
    // Appends; the new element's index, or -1 when the array cannot take it.
    virtual int Add(void* element);
    // The first element matching key, by the override if given, else by the array's compare
    // function. With no compare function set, null at once and index out is left untouched;
    // with no match, index out is -1.
    virtual void* Find(const void* key, int* pIndex = nullptr,
                       CompareFunc pfnCompare = nullptr) const;

    uint32_t GetCount() const { return m_nCount; }
    uint32_t GetCapacity() const { return m_nCapacity; }
    // The element at index, or null past the end.
    void* GetAt(uint32_t index) const { return index < m_nCount ? m_ppSlots[index] : nullptr; }

    // Reallocates the storage to n slots, keeping the first min(n, capacity) of them.
    bool SetCapacity(uint32_t n);
    // Inserts before index (index may equal the count).
    bool InsertAt(uint32_t index, void* element);
    bool RemoveAt(uint32_t index);
    // Removes the first slot holding exactly this pointer.
    bool Remove(const void* element);
    void SetCompare(CompareFunc pfnCompare) { m_pfnCompare = pfnCompare; }

    void SetGrowStep(uint16_t step) { m_nGrowStep = step; }
    void SetCanGrow(bool canGrow) { m_bCanGrow = canGrow; }
    void SetShrink(bool shrink) { m_bShrink = shrink; }

private:
    void** m_ppSlots = nullptr;
    uint32_t m_nCount = 0;
    uint32_t m_nCapacity = 0;
    CompareFunc m_pfnCompare = nullptr;
    uint16_t m_nGrowStep = 1;
    bool m_bCanGrow = true;
    bool m_bShrink = false;
};
