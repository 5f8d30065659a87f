// TMX 1.4b: <tmx><header/><body><tu tuid changedate><prop/>...<note/><tuv xml:lang><seg/>
// </tuv>...</tu></body></tmx>. Our units carry props of type x-translated, x-checked,
// x-bookmarked ("yes" or "no") and x-twin-of (a record number).
#include <optional>

#include "interchange/formats.h"
#include "interchange/xml_input.h"
#include "interchange/xml_output.h"

namespace interchange {

namespace {

bool WritePlaceholder(XmlOutput& xml, unsigned char c) {
    return xml.StartElement("ph") && xml.Attribute("type", ControlCharacterType(c)) &&
           xml.EndElement();
}

class TmxWriter : public UnitWriter {
public:
    TmxWriter(std::ostream& out, const FileInfo& info) : m_xml(out), m_info(info) {}

    bool Write(const Unit& unit) override {
        return (m_bStarted || Start()) && WriteUnit(unit) ? true : Fail(m_xml.Error());
    }

    bool Finish() override {
        return (m_bStarted || Start()) && m_xml.EndDocument() ? true : Fail(m_xml.Error());
    }

private:
    bool Start() {
        m_bStarted = true;
        return m_xml.StartDocument() && m_xml.StartElement("tmx") &&
               m_xml.Attribute("version", "1.4") && m_xml.StartElement("header") &&
               m_xml.Attribute("creationtool", "NorvexDB") &&
               m_xml.Attribute("creationtoolversion", "1") &&
               m_xml.Attribute("segtype", "paragraph") && m_xml.Attribute("o-tmf", "NorvexDB") &&
               m_xml.Attribute("adminlang", "en") &&
               m_xml.Attribute("srclang", m_info.sourceLanguage) &&
               m_xml.Attribute("datatype", "plaintext") && m_xml.EndElement() &&
               m_xml.StartElement("body");
    }

    bool Prop(const char* type, std::string_view value) {
        return m_xml.StartElement("prop") && m_xml.Attribute("type", type) && m_xml.Text(value) &&
               m_xml.EndElement();
    }

    bool Variant(const std::string& language, const std::string& text) {
        return m_xml.StartElement("tuv") && m_xml.Attribute("xml:lang", language) &&
               m_xml.StartElement("seg") && m_xml.Text(text, WritePlaceholder) &&
               m_xml.EndElement() && m_xml.EndElement();
    }

    bool WriteUnit(const Unit& unit) {
        return m_xml.StartElement("tu") && m_xml.Attribute("tuid", unit.id) &&
               (unit.timestamp == 0 || m_xml.Attribute("changedate", TmxTime(unit.timestamp))) &&
               Prop("x-translated", unit.translated ? "yes" : "no") &&
               Prop("x-checked", unit.checked ? "yes" : "no") &&
               Prop("x-bookmarked", unit.bookmarked ? "yes" : "no") &&
               (unit.twinOf == 0 || Prop("x-twin-of", std::to_string(unit.twinOf))) &&
               (unit.comment.empty() || m_xml.Element("note", unit.comment)) &&
               Variant(m_info.sourceLanguage, unit.source) &&
               (unit.target.empty() || Variant(m_info.targetLanguage, unit.target)) &&
               m_xml.EndElement();
    }

    XmlOutput m_xml;
    FileInfo m_info;
    bool m_bStarted = false;
};

// Elements inside <seg> that hold native code rather than text.
bool IsCode(std::string_view name) {
    return name == "bpt" || name == "ept" || name == "it" || name == "ph" || name == "ut";
}

std::optional<char> PlaceholderCharacter(const XmlInput& xml) {
    if (xml.LocalName() != "ph") {
        return std::nullopt;
    }
    const std::optional<std::string> type = xml.Attribute("type");
    return type ? ControlCharacterOfType(*type) : std::nullopt;
}

class TmxReader : public XmlUnitReader {
public:
    explicit TmxReader(const std::string& path) : XmlUnitReader(path, "tmx", "a TMX file") {}

    bool Next(Unit& unit) override {
        unit = Unit{};
        while (NextElement()) {
            if (m_xml.LocalName() == "header") {
                m_strSourceLanguage = m_xml.Attribute("srclang").value_or("en");
            } else if (m_xml.LocalName() == "tu") {
                return ReadUnit(unit);
            }
        }
        return End();
    }

private:
    bool ReadUnit(Unit& unit) {
        unit.id = m_xml.Attribute("tuid").value_or("");
        if (m_xml.IsEmptyElement()) {
            return true;
        }
        const int depth = m_xml.Depth();
        while (m_xml.Read()) {
            if (m_xml.IsEndElement() && m_xml.Depth() == depth) {
                return true;
            }
            if (m_xml.IsStartElement() && m_xml.LocalName() == "tuv") {
                m_strLanguage =
                    m_xml.Attribute("xml:lang").value_or(m_xml.Attribute("lang").value_or(""));
            } else if (m_xml.IsStartElement() && m_xml.LocalName() == "seg") {
                std::string text;
                if (!m_xml.ReadText(text, {IsCode, PlaceholderCharacter})) {
                    break;
                }
                if (IsLanguage(m_strLanguage, "ru")) {
                    unit.target = std::move(text);
                } else if (IsLanguage(m_strLanguage, m_strSourceLanguage) ||
                           IsLanguage(m_strLanguage, "en")) {
                    unit.source = std::move(text);
                }
            } else if (m_xml.IsStartElement() && m_xml.LocalName() == "note") {
                if (!m_xml.ReadText(unit.comment, {})) {
                    break;
                }
            }
        }
        return FailXml("the file ends inside a <tu>");
    }

    std::string m_strSourceLanguage = "en";
    std::string m_strLanguage;
};

}  // namespace

std::unique_ptr<UnitWriter> MakeTmxWriter(std::ostream& out, const FileInfo& info) {
    return std::make_unique<TmxWriter>(out, info);
}

std::unique_ptr<UnitReader> OpenTmxReader(const std::string& path) {
    return std::make_unique<TmxReader>(path);
}

}  // namespace interchange
