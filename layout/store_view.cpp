#include "layout/store_view.h"

#include <cstring>

#include "dbf/bytes.h"

namespace layout {

uint32_t StoreView::Word0() const {
    return m_nSize >= dbf_format::kTextHeaderSize ? LoadU32(m_pData) : 0;
}

uint32_t StoreView::ChainHead() const {
    return m_nSize >= dbf_format::kTextHeaderSize ? LoadU32(m_pData + 4) : 0;
}

std::string_view StoreView::BlockBytes(uint32_t offset) const {
    if (!IsWholeBlock(offset)) {
        return {};
    }
    return {reinterpret_cast<const char*>(m_pData + offset), 4 + size_t{LoadU32(m_pData + offset)}};
}

std::string_view StoreView::FileText(uint32_t offset) const {
    if (!IsWholeBlock(offset)) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(m_pData + offset + 4);
    const size_t length = LoadU32(m_pData + offset);
    const void* zero = std::memchr(text, 0, length);
    return {text,
            zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : length};
}

std::string_view StoreView::MappedText(uint32_t offset) const {
    const uint64_t start = uint64_t{offset} + 4;
    if (m_pData == nullptr || start >= m_nSize) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(m_pData + start);
    const void* zero = std::memchr(text, 0, m_nSize - start);
    return zero != nullptr ? std::string_view(text, static_cast<const char*>(zero) - text)
                           : std::string_view();
}

}  // namespace layout
