#include "layout/text_sharers.h"

namespace layout {

TextSharers::TextSharers(const SetReader& reader) {
    const uint32_t count = reader.RecordCount();
    const IntegerField& linkTo = reader.Fields().linkTo;
    // Count each record's sharers, then place them: m_start ends as each range's start.
    m_start.assign(size_t{count} + 1, 0);
    for (uint32_t n = 1; n <= count; ++n) {
        const uint32_t shown = linkTo.Read(reader.LinkRecord(n));
        if (shown >= 1 && shown <= count) {
            ++m_start[shown];
        }
    }
    for (uint32_t n = 1; n <= count; ++n) {
        m_start[n] += m_start[n - 1];
    }
    m_records.resize(m_start[count]);
    std::vector<uint32_t> next(m_start.begin(), m_start.end() - 1);
    for (uint32_t n = 1; n <= count; ++n) {
        const uint32_t shown = linkTo.Read(reader.LinkRecord(n));
        if (shown >= 1 && shown <= count) {
            m_records[next[shown - 1]++] = n;
        }
    }
}

std::span<const uint32_t> TextSharers::Of(uint32_t n) const {
    if (n < 1 || n >= m_start.size()) {
        return {};
    }
    return std::span<const uint32_t>(m_records).subspan(m_start[n - 1],
                                                        m_start[n] - m_start[n - 1]);
}

}  // namespace layout
