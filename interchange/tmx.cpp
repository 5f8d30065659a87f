// TMX 1.4b: <tmx><header><prop/></header><body><tu tuid changedate><prop/>...<note/>
// <tuv xml:lang><seg/></tuv>...</tu></body></tmx>. Our header carries the set as a prop of type
// x-original; our units carry props of type x-translated, x-checked, x-bookmarked ("yes" or
// "no") and x-twin-of (a record number).
#include <optional>

#include "interchange/formats.h"
#include "interchange/inline_codes.h"
#include "interchange/xml_input.h"
#include "interchange/xml_output.h"

namespace interchange {

namespace {

constexpr const char* kCreationTool = "NorvexDB";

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
               m_xml.Attribute("creationtool", kCreationTool) &&
               m_xml.Attribute("creationtoolversion", "1") &&
               m_xml.Attribute("segtype", "paragraph") && m_xml.Attribute("o-tmf", "NorvexDB") &&
               m_xml.Attribute("adminlang", "en") &&
               m_xml.Attribute("srclang", m_info.sourceLanguage) &&
               m_xml.Attribute("datatype", "plaintext") &&
               (m_info.original.empty() || Prop("x-original", m_info.original)) &&
               m_xml.EndElement() && m_xml.StartElement("body");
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
               (unit.comment.empty() || m_xml.Element("note", ControlsAsPictures(unit.comment))) &&
               Variant(m_info.sourceLanguage, unit.source) &&
               (unit.target.empty() || Variant(m_info.targetLanguage, unit.target)) &&
               m_xml.EndElement();
    }

    XmlOutput m_xml;
    FileInfo m_info;
    bool m_bStarted = false;
};

class TmxReader : public XmlUnitReader {
public:
    explicit TmxReader(const std::string& path) : XmlUnitReader(path, "tmx", "a TMX file") {}

    bool Next(Unit& unit) override {
        unit = Unit{};
        while (NextElement()) {
            if (m_xml.LocalName() == "header") {
                if (!ReadHeader()) {
                    return false;
                }
            } else if (m_xml.LocalName() == "tu") {
                return ReadUnit(unit);
            }
        }
        return End();
    }

private:
    // The source language and what the header's props say of the file: our files name their
    // set, and their ids are record numbers.
    bool ReadHeader() {
        const std::string language = m_xml.Attribute("srclang").value_or("en");
        m_strSourceLanguage = language == "*all*" ? "en" : language;
        m_claims.sourceLanguage = m_strSourceLanguage;
        const bool ours = m_xml.Attribute("creationtool") == kCreationTool;
        const bool read = m_xml.ReadInside([this] {
            const bool original = m_xml.IsStartElement() && m_xml.LocalName() == "prop" &&
                                  m_xml.Attribute("type") == "x-original";
            return !original || m_xml.ReadText(m_claims.original);
        });
        m_claims.recordIds = ours || NamesTableSet(m_claims.original);
        return read || FailXml("malformed XML");
    }

    // The unit's notes, and the segments of its source and Russian variants (the first of
    // each); a code that cannot be turned back counts only in those.
    bool ReadUnit(Unit& unit) {
        unit.id = m_xml.Attribute("tuid").value_or("");
        const int depth = m_xml.Depth();
        bool hasSource = false;
        bool hasTarget = false;
        const bool read = m_xml.ReadInside([&] {
            if (!m_xml.IsStartElement()) {
                return true;
            }
            if (m_xml.LocalName() == "tuv") {
                m_strLanguage =
                    m_xml.Attribute("xml:lang").value_or(m_xml.Attribute("lang").value_or(""));
            } else if (m_xml.LocalName() == "seg") {
                return ReadVariant(unit, hasSource, hasTarget);
            } else if (m_xml.LocalName() == "note" && m_xml.Depth() == depth + 1) {
                return ReadNote(m_xml, unit.comment);
            }
            return true;
        });
        return read || FailXml("malformed XML");
    }

    // The <seg> of the variant of m_strLanguage, which gives the unit its source or target
    // when it is the first of the source language or of Russian.
    bool ReadVariant(Unit& unit, bool& hasSource, bool& hasTarget) {
        const bool target = !hasTarget && IsLanguage(m_strLanguage, "ru");
        const bool source =
            !hasSource && !target &&
            (IsLanguage(m_strLanguage, m_strSourceLanguage) || IsLanguage(m_strLanguage, "en"));
        std::string text;
        std::string problem;
        if (!m_codes.ReadSegment(m_xml, source, text, problem)) {
            return false;
        }
        if (source || target) {
            (source ? unit.source : unit.target) = std::move(text);
            (source ? hasSource : hasTarget) = true;
            unit.codeProblem = unit.codeProblem.empty() ? problem : unit.codeProblem;
        }
        return true;
    }

    UnitCodes m_codes{CodeDialect::Tmx};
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
