#include "interchange/xml_input.h"

#include <libxml/xmlreader.h>

namespace interchange {

namespace {

const char* C(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

// Keeps the first error the parser reports, with its line.
void KeepError(void* context, xmlErrorPtr error) {
    auto* input = static_cast<XmlInput*>(context);
    if (error != nullptr && error->level >= XML_ERR_ERROR && input->Error().empty()) {
        std::string message = error->message != nullptr ? error->message : "malformed XML";
        while (!message.empty() && message.back() == '\n') {
            message.pop_back();
        }
        input->Fail(message, error->line);
    }
}

}  // namespace

XmlInput::XmlInput(const std::string& path) : m_strPath(path) {
    m_pReader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
    if (m_pReader == nullptr) {
        m_strError = path + ": cannot be opened or is not an XML file";
        return;
    }
    xmlTextReaderSetStructuredErrorHandler(m_pReader, KeepError, this);
}

XmlInput::~XmlInput() {
    if (m_pReader != nullptr) {
        xmlFreeTextReader(m_pReader);
    }
}

bool XmlInput::Read() {
    if (!m_strError.empty()) {
        return false;
    }
    const int result = xmlTextReaderRead(m_pReader);
    if (result < 0 && m_strError.empty()) {
        Fail("malformed XML");
    }
    return result == 1 && m_strError.empty();
}

bool XmlInput::IsStartElement() const {
    return xmlTextReaderNodeType(m_pReader) == XML_READER_TYPE_ELEMENT;
}

bool XmlInput::IsEndElement() const {
    return xmlTextReaderNodeType(m_pReader) == XML_READER_TYPE_END_ELEMENT;
}

bool XmlInput::IsEmptyElement() const {
    return xmlTextReaderIsEmptyElement(m_pReader) == 1;
}

int XmlInput::Depth() const {
    return xmlTextReaderDepth(m_pReader);
}

std::string_view XmlInput::LocalName() const {
    const xmlChar* name = xmlTextReaderConstLocalName(m_pReader);
    return name != nullptr ? C(name) : "";
}

std::optional<std::string> XmlInput::Attribute(const char* name) const {
    xmlChar* value = xmlTextReaderGetAttribute(m_pReader, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string result(C(value));
    xmlFree(value);
    return result;
}

int XmlInput::Line() const {
    return xmlTextReaderGetParserLineNumber(m_pReader);
}

bool XmlInput::ReadText(std::string& text, const TextRules& rules) {
    text.clear();
    if (IsEmptyElement()) {
        return true;
    }
    const int depth = Depth();
    int skipDepth = -1;  // the depth of the element whose content is skipped
    while (Read()) {
        const int type = xmlTextReaderNodeType(m_pReader);
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (Depth() == depth) {
                return true;
            }
            if (Depth() == skipDepth) {
                skipDepth = -1;
            }
        } else if (skipDepth >= 0) {
            continue;
        } else if (type == XML_READER_TYPE_ELEMENT) {
            const std::optional<char> character =
                rules.character ? rules.character(*this) : std::nullopt;
            if (character) {
                text += *character;
            } else if (rules.skip && rules.skip(LocalName()) && !IsEmptyElement()) {
                skipDepth = Depth();
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                   type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
                   type == XML_READER_TYPE_WHITESPACE) {
            const xmlChar* value = xmlTextReaderConstValue(m_pReader);
            text += value != nullptr ? C(value) : "";
        }
    }
    return Fail("the document ends inside <" + std::string(LocalName()) + ">");
}

bool XmlInput::Fail(const std::string& message, int line) {
    if (m_strError.empty()) {
        line = line >= 0 ? line : m_pReader != nullptr ? Line() : 0;
        m_strError = m_strPath + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    }
    return false;
}

}  // namespace interchange
