#include "layout/store_view.h"

#include "dbf/bytes.h"

namespace layout {

uint32_t StoreView::Word0() const {
    return m_nSize >= dbf_format::kTextHeaderSize ? LoadU32(m_pData) : 0;
}

uint32_t StoreView::ChainHead() const {
    return m_nSize >= dbf_format::kTextHeaderSize ? LoadU32(m_pData + dbf_format::kChainHeadAt) : 0;
}

std::string_view StoreView::BlockBytes(uint32_t offset) const {
    if (!IsWholeBlock(offset)) {
        return {};
    }
    return {reinterpret_cast<const char*>(m_pData + offset),
            static_cast<size_t>(dbf_format::BlockEnd(offset, LoadU32(m_pData + offset)) - offset)};
}

}  // namespace layout
