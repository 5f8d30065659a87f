// Which Link records show the texts of which. A record shows the translation and comment of
// the record its "LINK TO" names, so a text stored with one record is shown by every record
// whose "LINK TO" names that one: its sharers (itself among them when it names itself). A
// write that changes a record's texts changes what each of its sharers shows.
//
// TextSharers reads every record's "LINK TO" once, through a SetReader, and keeps the sharers
// of every record: 8 bytes a record. A "LINK TO" that names no record of the set makes its
// record nobody's sharer (it shows no texts). The object copies what it needs; the reader may
// go afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "layout/set_reader.h"

namespace layout {

class TextSharers {
public:
    explicit TextSharers(const SetReader& reader);

    // The records whose "LINK TO" names record n, in record order; empty for a record that
    // no record names, or a number outside the set.
    std::span<const uint32_t> Of(uint32_t n) const;

private:
    // The sharers of record n are m_records[m_start[n - 1]] up to m_records[m_start[n]].
    std::vector<uint32_t> m_start;
    std::vector<uint32_t> m_records;
};

}  // namespace layout
