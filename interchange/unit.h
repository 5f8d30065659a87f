// The translation unit that every exchange format carries: one Link record of a table set as
// the main window shows it, with its texts in UTF-8.
//
// A unit's id is the Link record's number in decimal ("12"). It is the XLIFF unit id, the TMX
// "tuid", the PO msgctxt and the CSV "id" column, so that an import finds the record again. A
// unit read from a file may have no id, or one that is not a record number; it is then matched
// by its source text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace interchange {

struct Unit {
    std::string id;
    std::string source;   // the English text (through "RECORD NUM")
    std::string target;   // the Russian translation the window shows (through "LINK TO")
    std::string comment;  // the comment the window shows (through "LINK TO")
    bool translated = false;
    bool checked = false;
    bool bookmarked = false;
    uint32_t timestamp = 0;  // "TIMESTAMP"; 0 when the record was never changed
    // The Link record whose translation this unit shares with its twins ("LINK TO"), when the
    // record has twins (it names another record, or "LINK CNT" counts more than one); else 0.
    uint32_t twinOf = 0;

    // What a reader learns of a unit beyond its texts.
    //
    // Why the file does not count the target as final ("fuzzy", "state \"new\"",
    // "approved=\"no\""); empty for a final target.
    std::string notFinal;
    // Why the source or the target cannot be turned back into the native text it stands for:
    // the first inline code that stands for text the file does not hold; empty when every code
    // could be turned back.
    std::string codeProblem;
};

// The record number a unit id names: decimal digits only, 1 to 4294967295. Translate-toolkit
// writes a context and a source as "context\x04source"; the context part counts then.
std::optional<uint32_t> RecordNumberOf(std::string_view id);

// Whether a file's "original" names a table set as our exports name it ("M_English_10",
// compared without regard to case); SetOfOriginal gives its index, -1 for another name.
int SetOfOriginal(const std::string& original);
inline bool NamesTableSet(const std::string& original) {
    return SetOfOriginal(original) >= 0;
}

// "TIMESTAMP" as an ISO 8601 UTC time: "2004-03-14T12:30:10Z" (XLIFF, PO), or in the basic
// form TMX uses: "20040314T123010Z".
std::string IsoTime(uint32_t timestamp);
std::string TmxTime(uint32_t timestamp);

// Line ends spelled out, for a report on one line: "a\nb" becomes "a\\nb", "\r" "\\r".
std::string OneLine(std::string_view text);

}  // namespace interchange
