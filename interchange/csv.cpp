// CSV and TSV by RFC 4180: UTF-8 (or, when asked, code page 1251), a header row, CRLF after
// each row, a field quoted (with its quotes doubled) when it holds the separator, a quote, CR
// or LF. Line ends inside texts stay as they are, inside the quotes. Control characters are
// written as they are.
//
// The writer's columns are id,translated,checked,bookmarked,source,target,comment (state
// columns "1" or "0"). The reader finds its columns by name in the header row, in any order,
// and needs "source"; "id", "target" and "comment" are read when present, other columns are
// ignored. Translate-toolkit's CSV reader takes a column named "translated" for the target
// when it comes after "target", so the state columns come first.
#include <array>
#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

#include "codepage/cp1251.h"
#include "interchange/formats.h"
#include "interchange/text_checks.h"

namespace interchange {

void WriteCsvRow(std::ostream& out, char separator, std::span<const std::string_view> fields) {
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out.put(separator);
        }
        if (fields[i].find_first_of(special) == std::string_view::npos) {
            out << fields[i];
            continue;
        }
        out.put('"');
        for (const char c : fields[i]) {
            if (c == '"') {
                out.put('"');
            }
            out.put(c);
        }
        out.put('"');
    }
    out << "\r\n";
}

namespace {

constexpr std::array<std::string_view, 7> kColumns = {
    "id", "translated", "checked", "bookmarked", "source", "target", "comment"};

class CsvWriter : public UnitWriter {
public:
    CsvWriter(std::ostream& out, const FileInfo& info, char separator)
        : m_out(out), m_info(info), m_separator(separator) {}

    bool Write(const Unit& unit) override {
        if (!m_bStarted && !Start()) {
            return false;
        }
        const std::array<std::string_view, 7> fields = {
            unit.id,     Flag(unit.translated), Flag(unit.checked), Flag(unit.bookmarked),
            unit.source, unit.target,           unit.comment};
        return WriteRow(fields);
    }

    bool Finish() override {
        if (!m_bStarted && !Start()) {
            return false;
        }
        return m_out.flush().good() ? true : Fail("cannot write the output");
    }

private:
    static std::string_view Flag(bool value) { return value ? "1" : "0"; }

    bool Start() {
        m_bStarted = true;
        if (m_info.byteOrderMark) {
            m_out << kUtf8ByteOrderMark;
        }
        return WriteRow(kColumns);
    }

    bool WriteRow(std::span<const std::string_view> fields) {
        WriteCsvRow(m_out, m_separator, fields);
        return m_out.good() ? true : Fail("cannot write the output");
    }

    std::ostream& m_out;
    FileInfo m_info;
    char m_separator;
    bool m_bStarted = false;
};

// Splits the input into rows of fields, reading it a buffer at a time. In UTF-8 input every
// character is checked as it comes, so that a malformed one is refused where it stands.
class RowReader {
public:
    RowReader(const std::string& path, char separator, bool checkUtf8)
        : m_in(path, std::ios::binary), m_separator(separator), m_bCheckUtf8(checkUtf8) {}

    bool IsOpen() const { return m_in.is_open(); }
    // The line the reader has come to.
    int Line() const { return m_nLine; }
    // The column of the character a malformed UTF-8 error names; 0 after other errors.
    int ErrorColumn() const { return m_nErrorColumn; }
    uint64_t Position() const { return m_nRead - (m_nEnd - m_nAt); }

    // The next row; false at the end of the input or on an error (then error is set).
    bool Next(std::vector<std::string>& row, std::string& error) {
        row.assign(1, std::string());
        bool quoted = false;      // inside a quoted field
        bool afterQuote = false;  // just after the closing quote of a field
        bool any = false;
        int c;
        while (true) {
            any = (!afterQuote && TakeRun(row.back(), quoted)) || any;
            if ((c = Get()) == EOF) {
                break;
            }
            any = true;
            const int column = m_nColumn++;
            if (c >= 0x80 && m_bCheckUtf8) {
                if (afterQuote) {
                    error = "text after a closing quote";
                    return false;
                }
                if (!TakeUtf8(c, row.back(), error)) {
                    m_nErrorColumn = column;
                    return false;
                }
            } else if (quoted) {
                if (c == '"') {
                    quoted = false;
                    afterQuote = true;
                } else {
                    NewLineAt(c);
                    row.back() += static_cast<char>(c);
                }
            } else if (c == '"' && afterQuote) {  // a doubled quote inside quotes
                row.back() += '"';
                quoted = true;
                afterQuote = false;
            } else if (c == '"' && row.back().empty()) {
                quoted = true;
            } else if (c == m_separator) {
                row.emplace_back();
                afterQuote = false;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && Peek() == '\n') {
                    Get();
                }
                NewLineAt('\n');
                return true;
            } else if (afterQuote) {
                error = "text after a closing quote";
                return false;
            } else if (c == '"') {
                error = "a quote inside a field that is not quoted";
                return false;
            } else {
                row.back() += static_cast<char>(c);
            }
        }
        if (m_in.bad()) {
            error = "cannot be read";
        } else if (quoted) {
            error = "the file ends inside a quoted field";
        }
        return any && error.empty();
    }

private:
    void NewLineAt(int c) {
        if (c == '\n') {
            ++m_nLine;
            m_nColumn = 1;
        }
    }

    // Appends the run of plain characters at the reader's place in its buffer to field, at
    // once: up to a quote or a line feed, and outside quotes also up to the separator or a
    // carriage return; in UTF-8 input only whole, well-formed characters (the others are left
    // to TakeUtf8). Whether it took any.
    bool TakeRun(std::string& field, bool quoted) {
        const std::string_view buffer(m_buffer.data(), m_nEnd);
        size_t at = m_nAt;
        while (at < m_nEnd) {
            const char c = buffer[at];
            if (c == '"' || c == '\n' || (!quoted && (c == m_separator || c == '\r'))) {
                break;
            }
            const auto lead = static_cast<unsigned char>(c);
            size_t next = at;
            if (lead < 0x80 || !m_bCheckUtf8) {
                ++next;
            } else if (lead >= 0xC2 && lead < 0xE0 && at + 1 < m_nEnd &&
                       (static_cast<unsigned char>(buffer[at + 1]) & 0xC0) == 0x80) {
                next += 2;  // the common case, a Cyrillic letter: two bytes, never overlong
            } else if (!cp1251::NextUtf8Character(buffer, next)) {
                break;
            }
            at = next;
            ++m_nColumn;
        }
        field.append(buffer.substr(m_nAt, at - m_nAt));
        const bool took = at > m_nAt;
        m_nAt = at;
        return took;
    }

    // Appends the UTF-8 character that begins with byte lead to field; false, with error
    // naming the byte and guessing the file's encoding, when it is malformed.
    bool TakeUtf8(int lead, std::string& field, std::string& error) {
        char bytes[4] = {static_cast<char>(lead)};
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        size_t taken = 1;
        while (taken < length && (Peek() & 0xC0) == 0x80) {
            bytes[taken++] = static_cast<char>(Get());
        }
        const std::string_view character(bytes, taken);
        size_t end = 0;
        if (cp1251::NextUtf8Character(character, end) && end == character.size()) {
            field += character;
            return true;
        }
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", lead);
        const std::string guess = GuessEncoding(std::string_view(m_buffer.data(), m_nEnd));
        error = std::string("byte ") + byte + " is not UTF-8; " +
                (guess.empty() ? "save the file as UTF-8, or pass --encoding cp1251 if it is "
                                 "in Windows-1251"
                 : guess == "Windows-1251"
                     ? "it looks like Windows-1251: save it as UTF-8 or pass --encoding cp1251"
                     : "it looks like " + guess + ": save it as UTF-8");
        return false;
    }

    int Get() {
        if (m_nAt == m_nEnd && !Fill()) {
            return EOF;
        }
        return static_cast<unsigned char>(m_buffer[m_nAt++]);
    }
    int Peek() {
        if (m_nAt == m_nEnd && !Fill()) {
            return EOF;
        }
        return static_cast<unsigned char>(m_buffer[m_nAt]);
    }
    bool Fill() {
        m_in.read(m_buffer.data(), m_buffer.size());
        m_nAt = 0;
        m_nEnd = static_cast<size_t>(m_in.gcount());
        m_nRead += m_nEnd;
        return m_nEnd > 0;
    }

    std::ifstream m_in;
    char m_separator;
    bool m_bCheckUtf8;
    std::array<char, 1 << 16> m_buffer{};
    size_t m_nAt = 0;
    size_t m_nEnd = 0;
    uint64_t m_nRead = 0;
    int m_nLine = 1;
    int m_nColumn = 1;
    int m_nErrorColumn = 0;
};

class CsvReader : public UnitReader {
public:
    CsvReader(const std::string& path, char separator, TextEncoding encoding)
        : m_strPath(path),
          m_rows(path, separator, encoding == TextEncoding::Utf8),
          m_encoding(encoding) {
        if (!m_rows.IsOpen()) {
            Fail(path + ": cannot be opened");
        }
    }

    uint64_t Position() const override { return m_rows.Position(); }

    bool Next(Unit& unit) override {
        unit = Unit{};
        if (!m_strError.empty() || (m_source < 0 && !ReadHeader())) {
            return false;
        }
        std::vector<std::string> row;
        do {
            if (!NextRow(row)) {
                return false;
            }
        } while (row.size() == 1 && row[0].empty());  // a blank line
        if (row.size() != m_nColumns) {
            return FailHere("the row has " + std::to_string(row.size()) + " fields, the header " +
                            std::to_string(m_nColumns));
        }
        unit.source = std::move(row[m_source]);
        unit.id = m_id >= 0 ? std::move(row[m_id]) : std::string();
        unit.target = m_target >= 0 ? std::move(row[m_target]) : std::string();
        unit.comment = m_comment >= 0 ? std::move(row[m_comment]) : std::string();
        return true;
    }

private:
    // The next row, its fields in UTF-8.
    bool NextRow(std::vector<std::string>& row) {
        m_nRowLine = m_rows.Line();
        std::string error;
        if (!m_rows.Next(row, error)) {
            if (m_rows.ErrorColumn() > 0) {
                return Fail(m_strPath + ":" + std::to_string(m_rows.Line()) + ":" +
                            std::to_string(m_rows.ErrorColumn()) + ": " + error);
            }
            return error.empty() ? false : FailHere(error);
        }
        if (m_encoding == TextEncoding::Cp1251) {
            for (std::string& field : row) {
                field = cp1251::ToUtf8(field);
            }
        }
        return true;
    }

    bool FailHere(const std::string& message) {
        return Fail(m_strPath + ":" + std::to_string(m_nRowLine) + ": " + message);
    }

    bool ReadHeader() {
        std::vector<std::string> header;
        if (!NextRow(header)) {
            return m_strError.empty() ? FailHere("no header row") : false;
        }
        if (!header.empty() && header[0].starts_with(kUtf8ByteOrderMark)) {
            header[0].erase(0, 3);
        }
        m_nColumns = header.size();
        for (int i = 0; i < static_cast<int>(header.size()); ++i) {
            const std::string& name = header[i];
            int* column = name == "id"        ? &m_id
                          : name == "source"  ? &m_source
                          : name == "target"  ? &m_target
                          : name == "comment" ? &m_comment
                                              : nullptr;
            if (column != nullptr && *column < 0) {
                *column = i;
            }
        }
        m_claims.recordIds = m_id >= 0;
        return m_source >= 0 ? true : FailHere("the header row has no \"source\" column");
    }

    std::string m_strPath;
    RowReader m_rows;
    TextEncoding m_encoding;
    size_t m_nColumns = 0;
    int m_nRowLine = 1;
    int m_id = -1;
    int m_source = -1;
    int m_target = -1;
    int m_comment = -1;
};

}  // namespace

std::unique_ptr<UnitWriter> MakeCsvWriter(std::ostream& out, const FileInfo& info, char separator) {
    return std::make_unique<CsvWriter>(out, info, separator);
}

std::unique_ptr<UnitReader> OpenCsvReader(const std::string& path, char separator,
                                          TextEncoding encoding) {
    return std::make_unique<CsvReader>(path, separator, encoding);
}

}  // namespace interchange
