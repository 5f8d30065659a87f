// CSV and TSV by RFC 4180: UTF-8, a header row, CRLF after each row, a field quoted (with
// its quotes doubled) when it holds the separator, a quote, CR or LF. Line ends inside texts
// stay as they are, inside the quotes.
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

#include "interchange/formats.h"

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

// Splits the input into rows of fields, reading it a buffer at a time.
class RowReader {
public:
    RowReader(const std::string& path, char separator)
        : m_in(path, std::ios::binary), m_separator(separator) {}

    bool IsOpen() const { return m_in.is_open(); }
    // The row that ends on the line Line() reports.
    int Line() const { return m_nLine; }

    // The next row; false at the end of the input or on an error (then error is set).
    bool Next(std::vector<std::string>& row, std::string& error) {
        row.assign(1, std::string());
        bool quoted = false;      // inside a quoted field
        bool afterQuote = false;  // just after the closing quote of a field
        bool any = false;
        int c;
        while ((c = Get()) != EOF) {
            any = true;
            if (quoted) {
                if (c == '"') {
                    quoted = false;
                    afterQuote = true;
                } else {
                    m_nLine += c == '\n';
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
                ++m_nLine;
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
        return m_nEnd > 0;
    }

    std::ifstream m_in;
    char m_separator;
    std::array<char, 1 << 16> m_buffer{};
    size_t m_nAt = 0;
    size_t m_nEnd = 0;
    int m_nLine = 1;
};

class CsvReader : public UnitReader {
public:
    CsvReader(const std::string& path, char separator) : m_strPath(path), m_rows(path, separator) {
        if (!m_rows.IsOpen()) {
            Fail(path + ": cannot be opened");
        }
    }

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
    bool NextRow(std::vector<std::string>& row) {
        m_nRowLine = m_rows.Line();
        std::string error;
        if (m_rows.Next(row, error)) {
            return true;
        }
        return error.empty() ? false : FailHere(error);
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
        return m_source >= 0 ? true : FailHere("the header row has no \"source\" column");
    }

    std::string m_strPath;
    RowReader m_rows;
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

std::unique_ptr<UnitReader> OpenCsvReader(const std::string& path, char separator) {
    return std::make_unique<CsvReader>(path, separator);
}

}  // namespace interchange
