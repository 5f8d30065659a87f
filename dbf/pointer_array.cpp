#include "dbf/pointer_array.h"

#include <algorithm>
#include <new>

CPointerArray::~CPointerArray() {
    delete[] m_ppSlots;
}

int CPointerArray::IndexOf(const void* element) const {
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (m_ppSlots[i] == element) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CPointerArray::Add(void* element) {
    return InsertAt(m_nCount, element) ? static_cast<int>(m_nCount - 1) : -1;
}

void* CPointerArray::Find(const void* key, int* pIndex, CompareFunc pfnCompare) const {
    if (m_pfnCompare == nullptr) {
        return nullptr;
    }
    const CompareFunc compare = pfnCompare != nullptr ? pfnCompare : m_pfnCompare;
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (compare(&m_ppSlots[i], &key) == 0) {
            if (pIndex != nullptr) {
                *pIndex = static_cast<int>(i);
            }
            return m_ppSlots[i];
        }
    }
    if (pIndex != nullptr) {
        *pIndex = -1;
    }
    return nullptr;
}

bool CPointerArray::SetCapacity(uint32_t n) {
    if (n == m_nCapacity) {
        return true;
    }
    void** slots = nullptr;
    if (n != 0) {
        slots = new (std::nothrow) void*[n];
        if (slots == nullptr) {
            return false;
        }
        std::copy_n(m_ppSlots, std::min(n, m_nCapacity), slots);
    }
    delete[] m_ppSlots;
    m_ppSlots = slots;
    m_nCapacity = n;
    return true;
}

bool CPointerArray::InsertAt(uint32_t index, void* element) {
    if (index > m_nCount) {
        return false;
    }
    if (m_nCount == m_nCapacity) {
        if (!m_bCanGrow || m_nCapacity > UINT32_MAX - m_nGrowStep ||
            !SetCapacity(m_nCapacity + m_nGrowStep)) {
            return false;
        }
        if (m_nCount == m_nCapacity) {  // a grow step of 0 adds nothing
            return false;
        }
    }
    std::copy_backward(m_ppSlots + index, m_ppSlots + m_nCount, m_ppSlots + m_nCount + 1);
    m_ppSlots[index] = element;
    ++m_nCount;
    return true;
}

bool CPointerArray::RemoveAt(uint32_t index) {
    if (index >= m_nCount) {
        return false;
    }
    std::copy(m_ppSlots + index + 1, m_ppSlots + m_nCount, m_ppSlots + index);
    --m_nCount;
    if (m_bShrink && m_nCapacity >= m_nGrowStep && m_nCount < m_nCapacity - m_nGrowStep) {
        return SetCapacity(m_nCapacity - m_nGrowStep);
    }
    return true;
}

bool CPointerArray::Remove(const void* element) {
    const int index = IndexOf(element);
    return index >= 0 && RemoveAt(static_cast<uint32_t>(index));
}
