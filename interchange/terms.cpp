#include "interchange/terms.h"

#include <array>

#include "interchange/formats.h"
#include "interchange/xml_output.h"

namespace interchange {

namespace {

class TbxWriter : public TermWriter {
public:
    explicit TbxWriter(std::ostream& out) : m_xml(out) {}

    // An article that gives no equivalent (only a cross-reference or examples) has no
    // Russian terms; its note still holds it.
    bool Write(const Term& term) override {
        const bool written =
            (m_bStarted || Start()) && m_xml.StartElement("termEntry") &&
            m_xml.Attribute("id", "c" + std::to_string(++m_nEntries)) &&
            (term.russian.empty() || m_xml.Element("note", ControlsAsPictures(term.russian))) &&
            LanguageSet("en", {term.english}) &&
            (term.equivalents.empty() || LanguageSet("ru", term.equivalents)) && m_xml.EndElement();
        return written ? true : Fail(m_xml.Error());
    }

    bool Finish() override {
        return (m_bStarted || Start()) && m_xml.EndDocument() ? true : Fail(m_xml.Error());
    }

private:
    bool Start() {
        m_bStarted = true;
        return m_xml.StartDocument() && m_xml.StartElement("martif") &&
               m_xml.Attribute("type", "TBX-Basic") && m_xml.Attribute("xml:lang", "en") &&
               m_xml.StartElement("martifHeader") && m_xml.StartElement("fileDesc") &&
               m_xml.StartElement("sourceDesc") &&
               m_xml.Element("p", "NorvexDB technical dictionary, English-Russian") &&
               m_xml.EndElement() && m_xml.EndElement() && m_xml.StartElement("encodingDesc") &&
               m_xml.StartElement("p") && m_xml.Attribute("type", "XCSURI") &&
               m_xml.Text("TBXBasicXCSV02.xcs") && m_xml.EndElement() && m_xml.EndElement() &&
               m_xml.EndElement() && m_xml.StartElement("text") && m_xml.StartElement("body");
    }

    bool LanguageSet(const char* language, const std::vector<std::string>& terms) {
        if (!m_xml.StartElement("langSet") || !m_xml.Attribute("xml:lang", language)) {
            return false;
        }
        for (const std::string& term : terms) {
            if (!m_xml.StartElement("tig") || !m_xml.Element("term", ControlsAsPictures(term)) ||
                !m_xml.EndElement()) {
                return false;
            }
        }
        return m_xml.EndElement();
    }

    XmlOutput m_xml;
    bool m_bStarted = false;
    uint32_t m_nEntries = 0;
};

class TermTableWriter : public TermWriter {
public:
    TermTableWriter(std::ostream& out, char separator, bool byteOrderMark)
        : m_out(out), m_separator(separator), m_bByteOrderMark(byteOrderMark) {}

    bool Write(const Term& term) override {
        return (m_bStarted || Start()) &&
               Row(std::array<std::string_view, 2>{term.english, term.russian});
    }

    bool Finish() override {
        return (m_bStarted || Start()) &&
               (m_out.flush().good() ? true : Fail("cannot write the output"));
    }

private:
    bool Start() {
        m_bStarted = true;
        if (m_bByteOrderMark) {
            m_out << kUtf8ByteOrderMark;
        }
        return Row(std::array<std::string_view, 2>{"source", "target"});
    }

    bool Row(const std::array<std::string_view, 2>& fields) {
        WriteCsvRow(m_out, m_separator, fields);
        return m_out.good() ? true : Fail("cannot write the output");
    }

    std::ostream& m_out;
    char m_separator;
    bool m_bByteOrderMark;
    bool m_bStarted = false;
};

}  // namespace

std::optional<TermFormat> TermFormatByName(std::string_view name) {
    return name == "tbx"   ? std::optional(TermFormat::Tbx)
           : name == "csv" ? std::optional(TermFormat::Csv)
           : name == "tsv" ? std::optional(TermFormat::Tsv)
                           : std::nullopt;
}

bool TermWriter::Fail(std::string error) {
    if (m_strError.empty()) {
        m_strError = std::move(error);
    }
    return false;
}

std::unique_ptr<TermWriter> MakeTermWriter(TermFormat format, std::ostream& out,
                                           bool byteOrderMark) {
    switch (format) {
        case TermFormat::Tbx:
            return std::make_unique<TbxWriter>(out);
        case TermFormat::Csv:
            return std::make_unique<TermTableWriter>(out, ',', byteOrderMark);
        case TermFormat::Tsv:
            return std::make_unique<TermTableWriter>(out, '\t', byteOrderMark);
    }
    return nullptr;
}

}  // namespace interchange
