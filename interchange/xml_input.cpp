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

bool XmlInput::IsText() const {
    const int type = xmlTextReaderNodeType(m_pReader);
    return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
           type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE;
}

std::string_view XmlInput::Value() const {
    const xmlChar* value = xmlTextReaderConstValue(m_pReader);
    return value != nullptr ? C(value) : "";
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

uint64_t XmlInput::BytesRead() const {
    const long consumed = m_pReader != nullptr ? xmlTextReaderByteConsumed(m_pReader) : 0;
    return consumed > 0 ? static_cast<uint64_t>(consumed) : 0;
}

bool XmlInput::ReadInside(const std::function<bool()>& visit) {
    if (IsEmptyElement()) {
        return true;
    }
    const int depth = Depth();
    const std::string name(LocalName());
    while (Read()) {
        if (IsEndElement() && Depth() == depth) {
            return true;
        }
        if (!visit()) {
            return false;
        }
    }
    return Fail("the document ends inside <" + name + ">");
}

bool XmlInput::ReadText(std::string& text) {
    text.clear();
    return ReadInside([&] {
        if (IsText()) {
            text += Value();
        }
        return true;
    });
}

bool XmlInput::Fail(const std::string& message, int line) {
    if (m_strError.empty()) {
        line = line >= 0 ? line : m_pReader != nullptr ? Line() : 0;
        m_strError = m_strPath + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    }
    return false;
}

}  // namespace interchange
