#include "interchange/inline_codes.h"

#include <cstdlib>
#include <vector>

#include "codepage/cp1251.h"
#include "interchange/formats.h"

namespace interchange {

namespace {

// What an element inside a segment is.
enum class Kind {
    Content,    // a code whose content is the native text
    Empty,      // a code that says by its attributes what it stands for
    Paired,     // XLIFF 2's <pc>: codes at both ends of its content, which is text
    Mark,       // a mark on text that stands for no native text
    Markup,     // XLIFF 1.2's <g>: markup around its content that the file does not hold
    CodePoint,  // XLIFF 2's <cp hex/>
    Unknown,
};

struct ElementRule {
    CodeDialect dialect;
    std::string_view name;
    Kind kind;
};

constexpr ElementRule kElements[] = {
    {CodeDialect::Xliff12, "ph", Kind::Content},  {CodeDialect::Xliff12, "bpt", Kind::Content},
    {CodeDialect::Xliff12, "ept", Kind::Content}, {CodeDialect::Xliff12, "it", Kind::Content},
    {CodeDialect::Xliff12, "x", Kind::Empty},     {CodeDialect::Xliff12, "bx", Kind::Empty},
    {CodeDialect::Xliff12, "ex", Kind::Empty},    {CodeDialect::Xliff12, "g", Kind::Markup},
    {CodeDialect::Xliff12, "mrk", Kind::Mark},    {CodeDialect::Xliff2, "ph", Kind::Empty},
    {CodeDialect::Xliff2, "sc", Kind::Empty},     {CodeDialect::Xliff2, "ec", Kind::Empty},
    {CodeDialect::Xliff2, "pc", Kind::Paired},    {CodeDialect::Xliff2, "mrk", Kind::Mark},
    {CodeDialect::Xliff2, "sm", Kind::Mark},      {CodeDialect::Xliff2, "em", Kind::Mark},
    {CodeDialect::Xliff2, "cp", Kind::CodePoint}, {CodeDialect::Tmx, "ph", Kind::Content},
    {CodeDialect::Tmx, "bpt", Kind::Content},     {CodeDialect::Tmx, "ept", Kind::Content},
    {CodeDialect::Tmx, "it", Kind::Content},      {CodeDialect::Tmx, "ut", Kind::Content},
    {CodeDialect::Tmx, "hi", Kind::Mark},
};

Kind KindOf(CodeDialect dialect, std::string_view name) {
    for (const ElementRule& rule : kElements) {
        if (rule.dialect == dialect && rule.name == name) {
            return rule.kind;
        }
    }
    return Kind::Unknown;
}

// The character of <cp hex="..."/>; nothing for a value that is no character.
std::optional<char32_t> CodePointOf(const XmlInput& xml) {
    const std::string hex = xml.Attribute("hex").value_or("");
    char* end = nullptr;
    const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
    if (hex.empty() || hex.size() > 6 || *end != '\0' || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(value);
}

// Reads on to the end tag of the element the input is on, appending the text of its content
// (descendants too, <cp> as its character); exact turns false when a <cp> names no character.
// False on a parse error.
bool ReadContentText(XmlInput& xml, std::string& text, bool& exact) {
    return xml.ReadInside([&] {
        if (xml.IsText()) {
            text += xml.Value();
        } else if (xml.IsStartElement() && xml.LocalName() == "cp") {
            const std::optional<char32_t> c = CodePointOf(xml);
            if (c) {
                cp1251::AppendUtf8(text, *c);
            }
            exact = exact && c;
        }
        return true;
    });
}

// "<ph id="1">", with what XLIFF 2 shows for it.
std::string Describe(const XmlInput& xml) {
    std::string code = "<" + std::string(xml.LocalName());
    for (const char* attribute : {"id", "x", "i"}) {
        if (const std::optional<std::string> value = xml.Attribute(attribute)) {
            code += std::string(" ") + attribute + "=\"" + *value + "\"";
            break;
        }
    }
    code += ">";
    if (const std::optional<std::string> shown = xml.Attribute("disp")) {
        code += " (shown as \"" + *shown + "\")";
    }
    return code;
}

void SetProblem(std::string& problem, const std::string& code, bool source, const char* what) {
    if (problem.empty()) {
        problem = code + (source ? " in the source" : " in the target") + ": " + what;
    }
}

// The element and id that pair a target's code with the source's.
std::string CodeKey(const XmlInput& xml) {
    return std::string(xml.LocalName()) + ' ' +
           xml.Attribute("id").value_or(xml.Attribute("startRef").value_or(""));
}

constexpr const char* kNotHeld = "the file does not hold the native text it stands for";

}  // namespace

void UnitCodes::Clear() {
    m_data.clear();
    m_sourceCodes.clear();
}

bool UnitCodes::ReadOriginalData(XmlInput& xml) {
    return xml.ReadInside([&] {
        if (!xml.IsStartElement() || xml.LocalName() != "data") {
            return true;
        }
        // Data that cannot be read exactly is left out: the codes that name it then stand for
        // text the file does not hold.
        const std::string id = xml.Attribute("id").value_or("");
        std::string data;
        bool exact = true;
        if (!ReadContentText(xml, data, exact)) {
            return false;
        }
        if (exact) {
            m_data[id] = std::move(data);
        } else {
            m_data.erase(id);
        }
        return true;
    });
}

bool UnitCodes::ReadSegment(XmlInput& xml, bool source, std::string& text, std::string& problem) {
    // The native text at the end of each <pc> still open, with the depth of its element.
    std::vector<std::pair<int, std::string>> ends;
    return xml.ReadInside([&] {
        if (xml.IsText()) {
            text += xml.Value();
        } else if (xml.IsEndElement() && !ends.empty() && ends.back().first == xml.Depth()) {
            text += ends.back().second;
            ends.pop_back();
        } else if (xml.IsStartElement()) {
            const bool open = !xml.IsEmptyElement();
            const int depth = xml.Depth();
            std::string end;
            if (!ReadElement(xml, source, text, problem, end)) {
                return false;
            }
            if (open && !end.empty()) {
                ends.emplace_back(depth, std::move(end));
            } else {
                text += end;
            }
        }
        return true;
    });
}

bool UnitCodes::ReadElement(XmlInput& xml, bool source, std::string& text, std::string& problem,
                            std::string& end) {
    switch (KindOf(m_dialect, xml.LocalName())) {
        case Kind::Content:
            return ReadCode(xml, true, source, text, problem);
        case Kind::Empty:
            return ReadCode(xml, false, source, text, problem);
        case Kind::Paired: {
            const std::string code = Describe(xml);
            const std::string key = CodeKey(xml);
            Take(key + " start", Native(xml, "dataRefStart", "equivStart"), source, code, text,
                 problem);
            Take(key + " end", Native(xml, "dataRefEnd", "equivEnd"), source, code, end, problem);
            return true;
        }
        case Kind::CodePoint:
            if (const std::optional<char32_t> c = CodePointOf(xml)) {
                cp1251::AppendUtf8(text, *c);
            } else {
                SetProblem(problem, Describe(xml), source, "it names no character");
            }
            return true;
        case Kind::Markup:
            SetProblem(problem, Describe(xml), source,
                       "the file does not hold the markup it stands for");
            return true;
        case Kind::Mark:
            return true;
        case Kind::Unknown:
            SetProblem(problem, Describe(xml), source, "no inline code the format knows");
            return true;
    }
    return true;
}

bool UnitCodes::ReadCode(XmlInput& xml, bool hasContent, bool source, std::string& text,
                         std::string& problem) {
    const std::string code = Describe(xml);
    const std::string key = CodeKey(xml);
    const std::optional<std::string> type =
        xml.Attribute(m_dialect == CodeDialect::Tmx ? "type" : "ctype");
    const std::optional<char> control = type ? ControlCharacterOfType(*type) : std::nullopt;
    std::optional<std::string> native = m_dialect == CodeDialect::Xliff2
                                            ? Native(xml, "dataRef", "equiv")
                                            : xml.Attribute("equiv-text");
    std::string content;
    bool exact = true;
    if (!ReadContentText(xml, content, exact)) {
        return false;
    }
    if (control) {
        native = std::string(1, *control);
    } else if (hasContent && !content.empty()) {
        native = exact ? std::optional(std::move(content)) : std::nullopt;
    }
    Take(key, std::move(native), source, code, text, problem);
    return true;
}

std::optional<std::string> UnitCodes::Native(const XmlInput& xml, const char* dataRef,
                                             const char* equiv) const {
    if (const std::optional<std::string> ref = xml.Attribute(dataRef)) {
        const auto data = m_data.find(*ref);
        return data != m_data.end() ? std::optional(data->second) : std::nullopt;
    }
    return xml.Attribute(equiv);
}

void UnitCodes::Take(const std::string& key, std::optional<std::string> native, bool source,
                     const std::string& code, std::string& text, std::string& problem) {
    const bool paired = m_dialect != CodeDialect::Tmx;  // TMX variants pair codes by position
    if (!native && !source && paired) {
        const auto sourceCode = m_sourceCodes.find(key);
        if (sourceCode != m_sourceCodes.end()) {
            native = sourceCode->second;
        }
    }
    if (!native) {
        SetProblem(problem, code, source, kNotHeld);
        return;
    }
    if (source && paired) {
        m_sourceCodes[key] = *native;
    }
    text += *native;
}

bool ReadNote(XmlInput& xml, std::string& comment) {
    std::string note;
    bool exact = true;  // a note is never stored
    if (!ReadContentText(xml, note, exact)) {
        return false;
    }
    comment += (comment.empty() ? "" : "\n") + PicturesAsControls(note);
    return true;
}

}  // namespace interchange
