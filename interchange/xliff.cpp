// XLIFF 1.2 and 2.0.
//
// 1.2: <xliff version="1.2"><file original source-language target-language datatype><body>
//      <trans-unit id xml:space="preserve" approved nx:...><source/><target state/><note/>
//      The state bits, the time stamp and the twin are attributes of our namespace nx
//      (translated, checked, bookmarked, changed, twin-of).
// 2.0: <xliff version="2.0" srcLang trgLang><file id original><unit id><mda:metadata>
//      <mda:metaGroup category="norvexdb"><mda:meta type=...>...</mda:meta>...<notes><note/>
//      </notes><segment state><source xml:space="preserve"/><target .../></segment></unit>
//
// The reader takes both: the units (<trans-unit> or <unit>, in any <group>), their id, the
// text of their source and target (all segments of a 2.0 unit joined) and their notes.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "interchange/formats.h"
#include "interchange/xml_input.h"
#include "interchange/xml_output.h"

namespace interchange {

namespace {

constexpr const char* kXliff12Namespace = "urn:oasis:names:tc:xliff:document:1.2";
constexpr const char* kXliff2Namespace = "urn:oasis:names:tc:xliff:document:2.0";
constexpr const char* kMetadataNamespace = "urn:oasis:names:tc:xliff:metadata:2.0";
constexpr const char* kOwnNamespace = "urn:x-norvexdb:exchange";

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// The unit's state: XLIFF 1.2's target state, or 2.0's segment state (nothing for a unit
// without a translation, whose state is "initial" by default).
const char* TargetState(const Unit& unit, int version) {
    if (unit.target.empty()) {
        return nullptr;
    }
    if (unit.checked) {
        return version == 1 ? "signed-off" : "reviewed";
    }
    if (unit.translated) {
        return "translated";
    }
    return version == 1 ? "needs-review-translation" : "initial";
}

bool WriteXPlaceholder(XmlOutput& xml, unsigned char c) {
    return xml.StartElement("x") && xml.Attribute("id", "c" + std::to_string(c)) &&
           xml.Attribute("ctype", ControlCharacterType(c)) && xml.EndElement();
}

bool WriteCodePoint(XmlOutput& xml, unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", c);
    return xml.StartElement("cp") && xml.Attribute("hex", hex) && xml.EndElement();
}

class XliffWriter : public UnitWriter {
public:
    XliffWriter(std::ostream& out, const FileInfo& info, int version)
        : m_xml(out), m_info(info), m_nVersion(version) {}

    bool Write(const Unit& unit) override {
        const bool written =
            (m_bStarted || Start()) && (m_nVersion == 1 ? WriteUnit12(unit) : WriteUnit2(unit));
        return written ? true : Fail(m_xml.Error());
    }

    bool Finish() override {
        return (m_bStarted || Start()) && m_xml.EndDocument() ? true : Fail(m_xml.Error());
    }

private:
    bool Start() {
        m_bStarted = true;
        if (!m_xml.StartDocument() || !m_xml.StartElement("xliff")) {
            return false;
        }
        if (m_nVersion == 1) {
            return m_xml.Attribute("version", "1.2") &&
                   m_xml.Attribute("xmlns", kXliff12Namespace) &&
                   m_xml.Attribute("xmlns:nx", kOwnNamespace) && m_xml.StartElement("file") &&
                   m_xml.Attribute("original", m_info.original) &&
                   m_xml.Attribute("source-language", m_info.sourceLanguage) &&
                   m_xml.Attribute("target-language", m_info.targetLanguage) &&
                   m_xml.Attribute("datatype", "plaintext") && m_xml.StartElement("body");
        }
        return m_xml.Attribute("xmlns", kXliff2Namespace) &&
               m_xml.Attribute("xmlns:mda", kMetadataNamespace) &&
               m_xml.Attribute("version", "2.0") &&
               m_xml.Attribute("srcLang", m_info.sourceLanguage) &&
               m_xml.Attribute("trgLang", m_info.targetLanguage) && m_xml.StartElement("file") &&
               m_xml.Attribute("id", "f1") && m_xml.Attribute("original", m_info.original);
    }

    bool WriteUnit12(const Unit& unit) {
        const char* state = TargetState(unit, 1);
        return m_xml.StartElement("trans-unit") && m_xml.Attribute("id", unit.id) &&
               m_xml.Attribute("xml:space", "preserve") &&
               (!unit.checked || m_xml.Attribute("approved", "yes")) &&
               m_xml.Attribute("nx:translated", YesNo(unit.translated)) &&
               m_xml.Attribute("nx:checked", YesNo(unit.checked)) &&
               m_xml.Attribute("nx:bookmarked", YesNo(unit.bookmarked)) &&
               (unit.timestamp == 0 || m_xml.Attribute("nx:changed", IsoTime(unit.timestamp))) &&
               (unit.twinOf == 0 || m_xml.Attribute("nx:twin-of", std::to_string(unit.twinOf))) &&
               m_xml.StartElement("source") && m_xml.Text(unit.source, WriteXPlaceholder) &&
               m_xml.EndElement() &&
               (state == nullptr ||
                (m_xml.StartElement("target") && m_xml.Attribute("state", state) &&
                 m_xml.Text(unit.target, WriteXPlaceholder) && m_xml.EndElement())) &&
               (unit.comment.empty() ||
                (m_xml.StartElement("note") && m_xml.Attribute("from", "translator") &&
                 m_xml.Text(unit.comment) && m_xml.EndElement())) &&
               m_xml.EndElement();
    }

    bool Meta(const char* type, std::string_view value) {
        return m_xml.StartElement("mda:meta") && m_xml.Attribute("type", type) &&
               m_xml.Text(value) && m_xml.EndElement();
    }

    bool Content(const char* element, const std::string& text) {
        return m_xml.StartElement(element) && m_xml.Attribute("xml:space", "preserve") &&
               m_xml.Text(text, WriteCodePoint) && m_xml.EndElement();
    }

    bool WriteUnit2(const Unit& unit) {
        const char* state = TargetState(unit, 2);
        return m_xml.StartElement("unit") && m_xml.Attribute("id", unit.id) &&
               m_xml.StartElement("mda:metadata") && m_xml.StartElement("mda:metaGroup") &&
               m_xml.Attribute("category", "norvexdb") &&
               Meta("translated", YesNo(unit.translated)) && Meta("checked", YesNo(unit.checked)) &&
               Meta("bookmarked", YesNo(unit.bookmarked)) &&
               (unit.timestamp == 0 || Meta("changed", IsoTime(unit.timestamp))) &&
               (unit.twinOf == 0 || Meta("twin-of", std::to_string(unit.twinOf))) &&
               m_xml.EndElement() && m_xml.EndElement() &&
               (unit.comment.empty() ||
                (m_xml.StartElement("notes") && m_xml.StartElement("note") &&
                 m_xml.Text(unit.comment, WriteCodePoint) && m_xml.EndElement() &&
                 m_xml.EndElement())) &&
               m_xml.StartElement("segment") &&
               (state == nullptr || m_xml.Attribute("state", state)) &&
               Content("source", unit.source) &&
               (state == nullptr || Content("target", unit.target)) && m_xml.EndElement() &&
               m_xml.EndElement();
    }

    XmlOutput m_xml;
    FileInfo m_info;
    int m_nVersion;
    bool m_bStarted = false;
};

// Inline elements that hold native code rather than text.
bool IsCode(std::string_view name) {
    return name == "bpt" || name == "ept" || name == "it" || name == "ph" || name == "ut";
}

// <x ctype="x-char-0x01"/> (1.2) and <cp hex="0001"/> (2.0). A <cp> of a character outside
// ASCII gives a byte that is not UTF-8, so that the text is refused rather than changed.
std::optional<char> PlaceholderCharacter(const XmlInput& xml) {
    if (xml.LocalName() == "x") {
        const std::optional<std::string> type = xml.Attribute("ctype");
        return type ? ControlCharacterOfType(*type) : std::nullopt;
    }
    if (xml.LocalName() == "cp") {
        const std::string hex = xml.Attribute("hex").value_or("");
        char* end = nullptr;
        const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
        if (hex.empty() || *end != '\0') {
            return std::nullopt;
        }
        return value < 0x80 ? static_cast<char>(value) : '\xFF';
    }
    return std::nullopt;
}

class XliffReader : public XmlUnitReader {
public:
    explicit XliffReader(const std::string& path) : XmlUnitReader(path, "xliff", "an XLIFF file") {}

    bool Next(Unit& unit) override {
        unit = Unit{};
        while (NextElement()) {
            if (m_xml.LocalName() == "trans-unit") {
                return ReadUnit(unit, 1);
            }
            if (m_xml.LocalName() == "unit") {
                return ReadUnit(unit, 2);
            }
        }
        return End();
    }

private:
    // Source, target and note lie one level below a 1.2 <trans-unit>, two below a 2.0 <unit>
    // (in its <segment>s, <ignorable>s and <notes>); deeper ones belong to alternatives and
    // matches.
    bool ReadUnit(Unit& unit, int contentLevel) {
        unit.id = m_xml.Attribute("id").value_or("");
        if (m_xml.IsEmptyElement()) {
            return true;
        }
        const int depth = m_xml.Depth();
        while (m_xml.Read()) {
            if (m_xml.IsEndElement() && m_xml.Depth() == depth) {
                return true;
            }
            if (!m_xml.IsStartElement()) {
                continue;
            }
            const std::string_view name = m_xml.LocalName();
            const bool content = m_xml.Depth() == depth + contentLevel;
            std::string text;
            if (content && (name == "source" || name == "target" || name == "note")) {
                if (!m_xml.ReadText(text, {IsCode, PlaceholderCharacter})) {
                    break;
                }
                std::string& into = name == "source"   ? unit.source
                                    : name == "target" ? unit.target
                                                       : unit.comment;
                into += into.empty() || name != "note" ? "" : "\n";
                into += text;
            }
        }
        return FailXml("the file ends inside a unit");
    }
};

}  // namespace

std::unique_ptr<UnitWriter> MakeXliffWriter(std::ostream& out, const FileInfo& info, int version) {
    return std::make_unique<XliffWriter>(out, info, version);
}

std::unique_ptr<UnitReader> OpenXliffReader(const std::string& path) {
    return std::make_unique<XliffReader>(path);
}

}  // namespace interchange
