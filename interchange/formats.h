// The writers and readers of each exchange format, behind MakeUnitWriter and OpenUnitReader
// (unit_io.h), and the rules they share.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "interchange/unit_io.h"
#include "interchange/xml_input.h"

namespace interchange {

std::unique_ptr<UnitWriter> MakeTmxWriter(std::ostream& out, const FileInfo& info);
std::unique_ptr<UnitReader> OpenTmxReader(const std::string& path);

// version 1 writes XLIFF 1.2, 2 writes XLIFF 2.0; the reader reads both.
std::unique_ptr<UnitWriter> MakeXliffWriter(std::ostream& out, const FileInfo& info, int version);
std::unique_ptr<UnitReader> OpenXliffReader(const std::string& path);

std::unique_ptr<UnitWriter> MakePoWriter(std::ostream& out, const FileInfo& info);
std::unique_ptr<UnitReader> OpenPoReader(const std::string& path);

std::unique_ptr<UnitWriter> MakeCsvWriter(std::ostream& out, const FileInfo& info, char separator);
std::unique_ptr<UnitReader> OpenCsvReader(const std::string& path, char separator,
                                          TextEncoding encoding);

// The frame of the XML readers: the file's nodes, and the root element checked.
class XmlUnitReader : public UnitReader {
protected:
    XmlUnitReader(const std::string& path, const char* root, const char* formatName)
        : m_xml(path), m_pRoot(root), m_pFormatName(formatName) {}

    uint64_t Position() const override { return m_xml.BytesRead(); }
    // Called on the root element, before the elements below it.
    virtual void OnRoot() {}

    // Moves to the next start element below the root; false at the end or on an error (also
    // when the root element is not the format's).
    bool NextElement();
    // Fails with the input's error, or with message at the current line when it has none.
    bool FailXml(const std::string& message);
    // At the end of the input: false, failing when the input failed or had no root element.
    bool End();

    XmlInput m_xml;

private:
    const char* m_pRoot;
    const char* m_pFormatName;
    bool m_bRoot = false;
};

inline constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One row of RFC 4180 CSV (or TSV, with a tab as separator): a field is quoted, its quotes
// doubled, when it holds the separator, a quote, CR or LF; the row ends with CRLF.
void WriteCsvRow(std::ostream& out, char separator, std::span<const std::string_view> fields);

// The name of a character XML cannot carry, as the placeholder elements' type spells it:
// "x-char-0x01"; and the character a type names, nothing for any other type.
std::string ControlCharacterType(unsigned char c);
std::optional<char> ControlCharacterOfType(std::string_view type);

// The characters XML 1.0 cannot carry (controls but tab, LF and CR) as the Unicode control
// pictures U+2401 to U+241F, for the places that hold no elements (notes, terms) and for PO,
// which cannot hold 0x04; and back. Code page 1251 has no control picture, so no text of the
// database holds one.
std::string ControlsAsPictures(std::string_view text);
std::string PicturesAsControls(std::string_view text);

// Whether a language tag is of the language ("en", "en-US" and "EN_us" are of "en").
bool IsLanguage(std::string_view tag, std::string_view language);

// The state bits as words, for the formats that name them: "translated checked bookmarked",
// only those that are set; empty for none.
std::string StateWords(const Unit& unit);

}  // namespace interchange
