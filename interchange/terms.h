// The dictionary's terms in exchange formats: TBX (TBX-Basic: one <termEntry> per dictionary
// record with an English and a Russian <langSet>), and two-column tables (CSV or TSV by RFC
// 4180, header row source,target). Streaming, like the unit writers (unit_io.h).
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace interchange {

struct Term {
    std::string english;  // UTF-8
    std::string russian;
};

enum class TermFormat { Tbx, Csv, Tsv };

// "tbx", "csv", "tsv"; nothing for another name.
std::optional<TermFormat> TermFormatByName(std::string_view name);

// out is borrowed and must outlive the writer. After a false result Error() says why.
class TermWriter {
public:
    virtual ~TermWriter() = default;
    virtual bool Write(const Term& term) = 0;
    virtual bool Finish() = 0;
    const std::string& Error() const { return m_strError; }

protected:
    bool Fail(std::string error);
    std::string m_strError;
};

std::unique_ptr<TermWriter> MakeTermWriter(TermFormat format, std::ostream& out,
                                           bool byteOrderMark);

}  // namespace interchange
