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
// native text of their source and target (all segments and ignorables of a 2.x unit joined;
// an ignorable without a target counts with its source), their notes, the target's state and
// approval, and what each <file> (and a 2.x root) says of the file.
#include <cstdio>
#include <optional>

#include "interchange/formats.h"
#include "interchange/inline_codes.h"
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
                 m_xml.Text(ControlsAsPictures(unit.comment)) && m_xml.EndElement())) &&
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
                (m_xml.StartElement("notes") &&
                 m_xml.Element("note", ControlsAsPictures(unit.comment)) && m_xml.EndElement())) &&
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

// The XLIFF 1.2 target states of a translation that is not final yet.
bool IsDraftState(std::string_view state) {
    return state == "new" || state == "needs-translation" || state == "needs-adaptation" ||
           state == "needs-l10n" || state.starts_with("needs-review-");
}

class XliffReader : public XmlUnitReader {
public:
    explicit XliffReader(const std::string& path) : XmlUnitReader(path, "xliff", "an XLIFF file") {}

    bool Next(Unit& unit) override {
        unit = Unit{};
        while (NextElement()) {
            const std::string_view name = m_xml.LocalName();
            if (m_nPluralDepth >= 0 && m_xml.Depth() <= m_nPluralDepth) {
                m_nPluralDepth = -1;  // past the end of a plural group
            }
            if (name == "file") {
                ReadFileClaims();
            } else if (name == "group" && m_xml.Attribute("restype") == "x-gettext-plurals") {
                m_nPluralDepth = m_xml.Depth();
                m_bFirstPlural = true;
            } else if (name == "trans-unit" && IsTranslationUnit()) {
                return ReadUnit12(unit);
            } else if (name == "unit") {
                return ReadUnit2(unit);
            }
        }
        return End();
    }

private:
    // XLIFF 2 says its languages on the root.
    void OnRoot() override {
        m_rootClaims.sourceLanguage = m_xml.Attribute("srcLang").value_or("");
        m_rootClaims.targetLanguage = m_xml.Attribute("trgLang").value_or("");
    }

    void ReadFileClaims() {
        m_claims = m_rootClaims;
        m_claims.original = m_xml.Attribute("original").value_or("");
        m_claims.sourceLanguage =
            m_xml.Attribute("source-language").value_or(m_claims.sourceLanguage);
        m_claims.targetLanguage =
            m_xml.Attribute("target-language").value_or(m_claims.targetLanguage);
        m_claims.recordIds = NamesTableSet(m_claims.original);
    }

    // Translate-toolkit keeps a PO file's header as a unit of its own, and each plural form
    // of a plural entry as a unit of a plural group; the header, and the forms after the
    // first, are not translations of a source.
    bool IsTranslationUnit() {
        if (m_xml.Attribute("restype") == "x-gettext-domain-header") {
            return false;
        }
        const bool first = m_bFirstPlural;
        m_bFirstPlural = false;
        return m_nPluralDepth < 0 || first;
    }

    // Source, target and notes lie one level below a 1.2 <trans-unit>; deeper ones belong to
    // alternatives and matches.
    bool ReadUnit12(Unit& unit) {
        unit.id = m_xml.Attribute("id").value_or("");
        if (m_xml.Attribute("approved") == "no") {
            unit.notFinal = "approved=\"no\"";
        }
        m_codes12.Clear();
        const int depth = m_xml.Depth();
        const bool read = m_xml.ReadInside([&] {
            if (!m_xml.IsStartElement() || m_xml.Depth() != depth + 1) {
                return true;
            }
            const std::string_view name = m_xml.LocalName();
            if (name == "target") {
                const std::string state = m_xml.Attribute("state").value_or("");
                if (IsDraftState(state)) {
                    unit.notFinal = "state=\"" + state + "\"";
                }
            }
            if (name == "source" || name == "target") {
                return m_codes12.ReadSegment(m_xml, name == "source",
                                             name == "source" ? unit.source : unit.target,
                                             unit.codeProblem);
            }
            return name != "note" || ReadNote(m_xml, unit.comment);
        });
        return read || FailXml("malformed XML");
    }

    // A 2.x <unit>: its original data, notes, segments and ignorables.
    bool ReadUnit2(Unit& unit) {
        unit.id = m_xml.Attribute("id").value_or("");
        m_codes2.Clear();
        const int depth = m_xml.Depth();
        int segments = 0;
        int targets = 0;
        const bool read = m_xml.ReadInside([&] {
            if (!m_xml.IsStartElement()) {
                return true;
            }
            const std::string_view name = m_xml.LocalName();
            const int level = m_xml.Depth() - depth;
            if (level == 1 && name == "originalData") {
                return m_codes2.ReadOriginalData(m_xml);
            }
            if (level == 1 && (name == "segment" || name == "ignorable")) {
                const bool segment = name == "segment";
                bool hasTarget = false;
                if (!ReadPart(unit, segment, hasTarget)) {
                    return false;
                }
                segments += segment;
                targets += segment && hasTarget;
                return true;
            }
            return level != 2 || name != "note" || ReadNote(m_xml, unit.comment);
        });
        if (targets == 0) {
            unit.target.clear();  // only the ignorables' sources
        } else if (targets < segments && unit.notFinal.empty()) {
            unit.notFinal = "a segment has no target";
        }
        return read || FailXml("malformed XML");
    }

    // A <segment> or <ignorable>, up to its end tag: its source and target added to the
    // unit's; an ignorable without a target adds its source to both.
    bool ReadPart(Unit& unit, bool segment, bool& hasTarget) {
        const std::string state = m_xml.Attribute("state").value_or("");
        const int depth = m_xml.Depth();
        std::string source;
        std::string target;
        const bool read = m_xml.ReadInside([&] {
            if (!m_xml.IsStartElement() || m_xml.Depth() != depth + 1) {
                return true;
            }
            const bool isSource = m_xml.LocalName() == "source";
            if (!isSource && m_xml.LocalName() != "target") {
                return true;
            }
            hasTarget = hasTarget || !isSource;
            return m_codes2.ReadSegment(m_xml, isSource, isSource ? source : target,
                                        unit.codeProblem);
        });
        unit.source += source;
        unit.target += hasTarget || segment ? target : source;
        if (segment && hasTarget && state == "initial" && unit.notFinal.empty()) {
            unit.notFinal = "state=\"initial\"";
        }
        return read;
    }

    UnitCodes m_codes12{CodeDialect::Xliff12};
    UnitCodes m_codes2{CodeDialect::Xliff2};
    FileClaims m_rootClaims;
    int m_nPluralDepth = -1;  // the depth of the plural group being read, -1 outside one
    bool m_bFirstPlural = false;
};

}  // namespace

std::unique_ptr<UnitWriter> MakeXliffWriter(std::ostream& out, const FileInfo& info, int version) {
    return std::make_unique<XliffWriter>(out, info, version);
}

std::unique_ptr<UnitReader> OpenXliffReader(const std::string& path) {
    return std::make_unique<XliffReader>(path);
}

}  // namespace interchange
