// Writing and reading units in the exchange formats. Writers stream: each unit goes out as it
// is written, so a set of any size takes the same memory. Readers stream too: each Next parses
// only as far as the next unit.
//
//   Tmx      TMX 1.4b: a <tu> per unit, tuid = id, <tuv xml:lang="en"> and "ru", <prop>s for
//            the state bits and the twin, <note> for the comment, changedate for the time
//            stamp; the set as the header's <prop type="x-original">
//   Xliff12  XLIFF 1.2: a <trans-unit> per unit, <target state=...>, approved="yes" when
//            checked, <note> for the comment, the rest as attributes of our own namespace
//   Xliff2   XLIFF 2.0: a <unit> with one <segment state=...>, <notes>, the rest in the
//            metadata module
//   Po       gettext PO through libgettextpo: msgctxt = id, fuzzy for a translation that is
//            not ticked translated, the comment as translator comment, the rest as extracted
//            comments
//   Csv, Tsv RFC 4180 with the header row id,source,target,comment,translated,checked,
//            bookmarked (comma or tab separated; CRLF row ends; fields quoted when they must be)
//
// XML is written and read with libxml2 (escaping is its own; CR is written as &#13;), texts
// with xml:space="preserve". Characters XML 1.0 cannot carry (controls other than tab, LF and
// CR) go in a segment as XLIFF 2's <cp hex="..."/>, and in TMX and XLIFF 1.2 as an empty
// placeholder element whose type names the character (<ph type="x-char-0x01"/>,
// <x ctype="x-char-0x01"/>); in notes, which hold no elements, and in PO, which cannot hold
// 0x04 at all, as the Unicode control pictures U+2401 to U+241F. Our readers turn all of them
// back into the characters.
//
// Readers turn the inline codes of XLIFF and TMX segments back into the native text they
// stand for (inline_codes.h); a unit whose codes cannot be turned back says why in its
// codeProblem. They tell which targets the file does not count as final (Unit::notFinal):
// PO fuzzy; XLIFF 1.2 state new, needs-translation, needs-adaptation, needs-l10n and
// needs-review-*, and approved="no"; XLIFF 2 state initial. (A unit without a target, such as
// a TMX unit without a Russian variant, simply has an empty one.) Entries that
// are not translation units are skipped: the PO header, obsolete PO entries, translate-
// toolkit's XLIFF unit of the PO header, and the plural forms after the first of its plural
// groups (as a PO plural entry gives its msgid and the first msgstr).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "interchange/unit.h"

namespace interchange {

enum class Format { Tmx, Xliff12, Xliff2, Po, Csv, Tsv };

// "tmx", "xliff", "xliff2", "po", "csv", "tsv"; nothing for another name.
std::optional<Format> FormatByName(std::string_view name);
const char* FormatName(Format format);
// By a file name's extension (any case): .tmx, .xlf and .xliff (XLIFF 1.2 for a writer; the
// XLIFF reader reads 1.2 and 2.x alike), .po and .pot, .csv, .tsv and .tab.
std::optional<Format> FormatOfPath(std::string_view path);

// What a file says about itself.
struct FileInfo {
    std::string original;  // the table set the units come from ("M_English_10")
    std::string sourceLanguage = "en";
    std::string targetLanguage = "ru";
    bool byteOrderMark = false;  // CSV and TSV: begin with the UTF-8 byte-order mark
};

// A writer owns nothing but its own state; out is borrowed and must outlive it. After a false
// result Error() says why (a failed write to out, or a library error) and the file is not
// complete.
class UnitWriter {
public:
    virtual ~UnitWriter() = default;
    virtual bool Write(const Unit& unit) = 0;
    // Closes the document and flushes out; a file without Finish is incomplete.
    virtual bool Finish() = 0;
    const std::string& Error() const { return m_strError; }

protected:
    bool Fail(std::string error);
    std::string m_strError;
};

std::unique_ptr<UnitWriter> MakeUnitWriter(Format format, std::ostream& out, const FileInfo& info);

// What a file being read says about where its units come from. Empty strings: not said.
struct FileClaims {
    // The table set (our files name it as the combo box does, "M_English_10"), or the file
    // another tool made the units from.
    std::string original;
    std::string sourceLanguage;
    std::string targetLanguage;
    // Whether the units' ids are record numbers of the set the file comes from: in our own
    // XLIFF and TMX files (which name the set, or were written by us), and in every PO and CSV
    // file (msgctxt and the "id" column); not in XLIFF or TMX files of other tools.
    bool recordIds = false;

    bool operator==(const FileClaims&) const = default;
};

// A reader of one file. Next fills unit with the next unit (all its members set afresh) and
// returns true; false at the end of the file, or on an error, which Error() then describes
// with the file and line ("x.tmx:12: ..."). After false, Next keeps returning false.
class UnitReader {
public:
    virtual ~UnitReader() = default;
    virtual bool Next(Unit& unit) = 0;
    const std::string& Error() const { return m_strError; }
    // What the file (or, in XLIFF, the <file> element) of the unit Next gave last says.
    const FileClaims& Claims() const { return m_claims; }
    // How far the reader has come, in bytes of the file.
    virtual uint64_t Position() const = 0;

protected:
    bool Fail(std::string error);
    std::string m_strError;
    FileClaims m_claims;
};

// How the bytes of a CSV or TSV file are read: UTF-8 (a file that is not is refused, naming
// where and guessing what it is), or code page 1251. The other formats say their encoding
// themselves.
enum class TextEncoding { Utf8, Cp1251 };

// Never null: a file that cannot be opened gives a reader whose first Next fails.
std::unique_ptr<UnitReader> OpenUnitReader(Format format, const std::string& path,
                                           TextEncoding encoding = TextEncoding::Utf8);

}  // namespace interchange
