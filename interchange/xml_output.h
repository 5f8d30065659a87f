// XmlOutput: libxml2's streaming writer (xmlTextWriter) on a borrowed std::ostream, indented,
// UTF-8. Every call returns false once anything failed (a library error or a failed write to
// the stream); Error() then says why. The stream must outlive the object.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

typedef struct _xmlTextWriter* xmlTextWriterPtr;

namespace interchange {

class XmlOutput {
public:
    explicit XmlOutput(std::ostream& out);
    ~XmlOutput();
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    bool StartDocument();
    // Closes every open element and the document, and flushes the stream.
    bool EndDocument();
    bool StartElement(const char* name);
    bool EndElement();
    bool Attribute(const char* name, std::string_view value);
    // <name attribute="value">text</name>.
    bool Element(const char* name, std::string_view text);
    // Text content. A character XML 1.0 cannot carry (a control other than tab, LF and CR) is
    // handed to control, which writes it as an element of the format's own; the element that
    // holds the text is then written without indentation, which would add to its text.
    using ControlWriter = std::function<bool(XmlOutput&, unsigned char)>;
    bool Text(std::string_view text, const ControlWriter& control);
    bool Text(std::string_view text);

    const std::string& Error() const { return m_strError; }

private:
    bool Check(int result);
    void Indent(bool on);

    std::ostream& m_out;
    xmlTextWriterPtr m_pWriter = nullptr;
    std::string m_strError;
    int m_nDepth = 0;        // elements open
    int m_nPlainDepth = -1;  // the element written without indentation, -1 for none
};

// Whether XML 1.0 can carry the character of byte c (of UTF-8 text): not a control other than
// tab, LF and CR.
bool IsXmlCharacter(unsigned char c);

}  // namespace interchange
