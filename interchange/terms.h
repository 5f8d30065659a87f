// The dictionary's terms in exchange formats: TBX (TBX-Basic: one <termEntry> per dictionary
// record, holding the whole article as a <note>, the headword as the English term, and each
// Russian equivalent the article gives as a Russian term of its own), and two-column tables
// (CSV or TSV by RFC 4180, header row source,target, the whole article as the target).
// Streaming, like the unit writers (unit_io.h).
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// A dictionary record, in UTF-8.
struct Term {
    std::string english;  // the headword
    std::string russian;  // the whole article
    // The Russian equivalents the article gives (qa/dictionary_article.h), in its order.
    std::vector<std::string> equivalents;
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
