// Inline codes: the elements inside an XLIFF or TMX segment that stand for native text of the
// original (markup, placeholders, control characters) instead of being text themselves, and
// the native text each one stands for.
//
//   XLIFF 1.2  <ph>, <bpt>, <ept>, <it>: their content, else their equiv-text; <x/>, <bx/>,
//              <ex/>: their equiv-text (our own <x ctype="x-char-0x01"/>: the character);
//              <g>: markup the file does not hold; <mrk>: nothing, its content is text
//   XLIFF 2    <ph/>, <sc/>, <ec/>: the original data their dataRef names, else their equiv;
//              <pc>: dataRefStart and dataRefEnd, else equivStart and equivEnd, around its
//              content; <mrk>, <sm/>, <em/>: nothing; <cp hex/>: the character
//   TMX        <ph>, <bpt>, <ept>, <it>, <ut>: their content (our own
//              <ph type="x-char-0x01"/>: the character); <hi>: nothing, its content is text
//
// The text of a <sub> inside a code is part of the code's native text. In XLIFF a target's
// code that does not say what it stands for stands for what the source's code of the same
// element and id stands for. A code whose native text the file does not hold, and an element
// no format puts in a segment, make the text one that cannot be turned back exactly: the
// reader then names the first such code, and the unit is never stored with it dropped.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "interchange/xml_input.h"

namespace interchange {

enum class CodeDialect { Xliff12, Xliff2, Tmx };

// The codes of one unit, read segment by segment. Not copyable; one per reader.
class UnitCodes {
public:
    explicit UnitCodes(CodeDialect dialect) : m_dialect(dialect) {}

    // Forgets the codes of the unit before.
    void Clear();
    // Reads XLIFF 2's <originalData> that the input is on, up to its end tag. False on a
    // parse error.
    bool ReadOriginalData(XmlInput& xml);
    // Reads the segment element the input is on (<source>, <target>, <seg>) up to its end tag
    // and appends its native text to text. source: whether it is the unit's source, whose
    // codes a target's codes may refer to. The first code that cannot be turned back sets
    // problem (when problem is still empty). False on a parse error.
    bool ReadSegment(XmlInput& xml, bool source, std::string& text, std::string& problem);

private:
    // Appends what the element the input is on stands for to text; end receives what stands
    // at the end of its content (XLIFF 2's <pc>). Reads on to its end tag when its content is
    // native text. False on a parse error.
    bool ReadElement(XmlInput& xml, bool source, std::string& text, std::string& problem,
                     std::string& end);
    // The same for a code that says by its attributes what it stands for, or (hasContent)
    // stands for its content when that is not empty.
    bool ReadCode(XmlInput& xml, bool hasContent, bool source, std::string& text,
                  std::string& problem);
    // What an XLIFF 2 code says it stands for: the original data its attribute dataRef names,
    // else its attribute equiv; nothing when it says neither or names no original data.
    std::optional<std::string> Native(const XmlInput& xml, const char* dataRef,
                                      const char* equiv) const;
    // Appends the native text of a code (described by code, paired with the source's by key)
    // to text; a target's code that says nothing takes the source's. Sets problem when there
    // is none.
    void Take(const std::string& key, std::optional<std::string> native, bool source,
              const std::string& code, std::string& text, std::string& problem);

    CodeDialect m_dialect;
    std::unordered_map<std::string, std::string> m_data;         // XLIFF 2 original data by id
    std::unordered_map<std::string, std::string> m_sourceCodes;  // by element and id
};

// Reads a note the input is on, up to its end tag, and adds its text to comment (after a line
// feed when comment is not empty), with XLIFF 2's <cp> and the control pictures our writers put
// in notes turned back into the characters. False on a parse error.
bool ReadNote(XmlInput& xml, std::string& comment);

}  // namespace interchange
