// XmlInput: libxml2's streaming reader (xmlTextReader) over one file, walking its nodes in
// document order. No network, no DTD loading and no entity substitution beyond XML's own
// five, so a file cannot make the reader fetch or expand anything.
//
// Read returns false at the end of the document or on a parse error; Error() is then empty at
// the end and otherwise says what and where ("file.xlf:12: ...").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

typedef struct _xmlTextReader* xmlTextReaderPtr;

namespace interchange {

class XmlInput {
public:
    explicit XmlInput(const std::string& path);
    ~XmlInput();
    XmlInput(const XmlInput&) = delete;
    XmlInput& operator=(const XmlInput&) = delete;

    bool Read();
    // The node the reader is on.
    bool IsStartElement() const;
    bool IsEndElement() const;
    bool IsEmptyElement() const;
    // Text, CDATA or white space; Value() is then its text.
    bool IsText() const;
    std::string_view Value() const;
    int Depth() const;
    std::string_view LocalName() const;
    // The attribute of the current element; xml:lang and xml:space are found as "xml:lang".
    std::optional<std::string> Attribute(const char* name) const;
    int Line() const;
    // The bytes of the file parsed so far.
    uint64_t BytesRead() const;

    // Reads the nodes inside the element the reader is on, up to its end tag (none for an empty
    // element), calling visit on each; a visit that reads an element's content itself leaves
    // the reader on that element's end tag. False when a visit returns false, or on a parse
    // error (also a document that ends inside the element).
    bool ReadInside(const std::function<bool()>& visit);
    // Reads on to the end tag of the element the reader is on; text holds the text of its
    // content, descendants included. False on a parse error.
    bool ReadText(std::string& text);

    // Marks the input as failed, unless it failed before: "file:line: message", with the
    // current line when line is negative. Returns false.
    bool Fail(const std::string& message, int line = -1);
    const std::string& Error() const { return m_strError; }

private:
    std::string m_strPath;
    xmlTextReaderPtr m_pReader = nullptr;
    std::string m_strError;
};

}  // namespace interchange
