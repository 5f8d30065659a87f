#include "interchange/xml_output.h"

#include <libxml/xmlwriter.h>

#include <algorithm>

namespace interchange {

namespace {

int WriteToStream(void* context, const char* buffer, int length) {
    auto* out = static_cast<std::ostream*>(context);
    out->write(buffer, length);
    return out->good() ? length : -1;
}

int CloseStream(void* context) {
    auto* out = static_cast<std::ostream*>(context);
    out->flush();
    return out->good() ? 0 : -1;
}

const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

}  // namespace

bool IsXmlCharacter(unsigned char c) {
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

XmlOutput::XmlOutput(std::ostream& out) : m_out(out) {
    xmlOutputBufferPtr buffer =
        xmlOutputBufferCreateIO(WriteToStream, CloseStream, &m_out, nullptr);
    m_pWriter = buffer != nullptr ? xmlNewTextWriter(buffer) : nullptr;
    if (m_pWriter == nullptr) {
        m_strError = "cannot start the XML writer";
        if (buffer != nullptr) {
            xmlOutputBufferClose(buffer);
        }
        return;
    }
    xmlTextWriterSetIndentString(m_pWriter, X("  "));
    Indent(true);
}

void XmlOutput::Indent(bool on) {
    xmlTextWriterSetIndent(m_pWriter, on ? 1 : 0);
}

XmlOutput::~XmlOutput() {
    if (m_pWriter != nullptr) {
        xmlFreeTextWriter(m_pWriter);
    }
}

bool XmlOutput::Check(int result) {
    if (!m_strError.empty()) {
        return false;
    }
    if (result < 0) {
        m_strError = m_out.good() ? "the XML writer failed" : "cannot write the output";
        return false;
    }
    return true;
}

bool XmlOutput::StartDocument() {
    return m_strError.empty() &&
           Check(xmlTextWriterStartDocument(m_pWriter, "1.0", "UTF-8", nullptr));
}

bool XmlOutput::EndDocument() {
    return m_strError.empty() && Check(xmlTextWriterEndDocument(m_pWriter)) &&
           Check(xmlTextWriterFlush(m_pWriter)) && Check(m_out.flush().good() ? 0 : -1);
}

bool XmlOutput::StartElement(const char* name) {
    ++m_nDepth;
    return m_strError.empty() && Check(xmlTextWriterStartElement(m_pWriter, X(name)));
}

bool XmlOutput::EndElement() {
    const bool ended = m_strError.empty() && Check(xmlTextWriterEndElement(m_pWriter));
    if (--m_nDepth < m_nPlainDepth) {
        m_nPlainDepth = -1;
        Indent(true);
    }
    return ended;
}

bool XmlOutput::Attribute(const char* name, std::string_view value) {
    const std::string copy(value);
    return m_strError.empty() &&
           Check(xmlTextWriterWriteAttribute(m_pWriter, X(name), X(copy.c_str())));
}

bool XmlOutput::Element(const char* name, std::string_view text) {
    return StartElement(name) && Text(text) && EndElement();
}

bool XmlOutput::Text(std::string_view text, const ControlWriter& control) {
    const bool plain = std::any_of(text.begin(), text.end(), [](char c) {
        return !IsXmlCharacter(static_cast<unsigned char>(c));
    });
    if (plain && m_nPlainDepth < 0) {
        m_nPlainDepth = m_nDepth;
        Indent(false);
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsXmlCharacter(static_cast<unsigned char>(text[i]))) {
            continue;
        }
        if (i > start) {
            const std::string run(text.substr(start, i - start));
            if (!m_strError.empty() ||
                !Check(xmlTextWriterWriteString(m_pWriter, X(run.c_str())))) {
                return false;
            }
        }
        if (i < text.size() && !(control && control(*this, static_cast<unsigned char>(text[i])))) {
            return m_strError.empty()
                       ? (m_strError = "a control character cannot be written", false)
                       : false;
        }
        start = i + 1;
    }
    return m_strError.empty();
}

bool XmlOutput::Text(std::string_view text) {
    return Text(text, nullptr);
}

}  // namespace interchange
