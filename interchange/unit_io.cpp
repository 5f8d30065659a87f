#include "interchange/unit_io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "interchange/formats.h"
#include "interchange/xml_output.h"

namespace interchange {

namespace {

struct FormatEntry {
    Format format;
    const char* name;
};

constexpr FormatEntry kFormats[] = {
    {Format::Tmx, "tmx"}, {Format::Xliff12, "xliff"}, {Format::Xliff2, "xliff2"},
    {Format::Po, "po"},   {Format::Csv, "csv"},       {Format::Tsv, "tsv"},
};

struct ExtensionEntry {
    const char* extension;
    Format format;
};

constexpr ExtensionEntry kExtensions[] = {
    {".tmx", Format::Tmx}, {".xlf", Format::Xliff12}, {".xliff", Format::Xliff12},
    {".po", Format::Po},   {".pot", Format::Po},      {".csv", Format::Csv},
    {".tsv", Format::Tsv}, {".tab", Format::Tsv},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<Format> FormatByName(std::string_view name) {
    for (const FormatEntry& entry : kFormats) {
        if (name == entry.name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

const char* FormatName(Format format) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.format == format) {
            return entry.name;
        }
    }
    return "";
}

std::optional<Format> FormatOfPath(std::string_view path) {
    const std::string lower = Lower(path);
    for (const ExtensionEntry& entry : kExtensions) {
        if (lower.ends_with(entry.extension)) {
            return entry.format;
        }
    }
    return std::nullopt;
}

bool UnitWriter::Fail(std::string error) {
    if (m_strError.empty()) {
        m_strError = std::move(error);
    }
    return false;
}

bool UnitReader::Fail(std::string error) {
    if (m_strError.empty()) {
        m_strError = std::move(error);
    }
    return false;
}

std::unique_ptr<UnitWriter> MakeUnitWriter(Format format, std::ostream& out, const FileInfo& info) {
    switch (format) {
        case Format::Tmx:
            return MakeTmxWriter(out, info);
        case Format::Xliff12:
            return MakeXliffWriter(out, info, 1);
        case Format::Xliff2:
            return MakeXliffWriter(out, info, 2);
        case Format::Po:
            return MakePoWriter(out, info);
        case Format::Csv:
            return MakeCsvWriter(out, info, ',');
        case Format::Tsv:
            return MakeCsvWriter(out, info, '\t');
    }
    return nullptr;
}

std::unique_ptr<UnitReader> OpenUnitReader(Format format, const std::string& path,
                                           TextEncoding encoding) {
    switch (format) {
        case Format::Tmx:
            return OpenTmxReader(path);
        case Format::Xliff12:
        case Format::Xliff2:
            return OpenXliffReader(path);
        case Format::Po:
            return OpenPoReader(path);
        case Format::Csv:
            return OpenCsvReader(path, ',', encoding);
        case Format::Tsv:
            return OpenCsvReader(path, '\t', encoding);
    }
    return nullptr;
}

bool XmlUnitReader::NextElement() {
    while (m_xml.Read()) {
        if (!m_xml.IsStartElement()) {
            continue;
        }
        if (m_bRoot) {
            return true;
        }
        if (m_xml.LocalName() != m_pRoot) {
            return FailXml(std::string("not ") + m_pFormatName + ": the root element is <" +
                           std::string(m_xml.LocalName()) + ">");
        }
        m_bRoot = true;
        OnRoot();
    }
    return false;
}

bool XmlUnitReader::FailXml(const std::string& message) {
    m_xml.Fail(message);
    return Fail(m_xml.Error());
}

bool XmlUnitReader::End() {
    if (!m_xml.Error().empty()) {
        return Fail(m_xml.Error());
    }
    return m_bRoot ? false : FailXml(std::string("not ") + m_pFormatName);
}

std::string ControlCharacterType(unsigned char c) {
    char type[16];
    std::snprintf(type, sizeof type, "x-char-0x%02X", c);
    return type;
}

std::optional<char> ControlCharacterOfType(std::string_view type) {
    constexpr std::string_view kPrefix = "x-char-0x";
    if (type.size() != kPrefix.size() + 2 || !type.starts_with(kPrefix)) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char digit : type.substr(kPrefix.size())) {
        const char* digits = "0123456789ABCDEF";
        const char* at = std::strchr(digits, std::toupper(static_cast<unsigned char>(digit)));
        if (digit == '\0' || at == nullptr) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(at - digits);
    }
    if (value == 0 || IsXmlCharacter(static_cast<unsigned char>(value))) {
        return std::nullopt;
    }
    return static_cast<char>(value);
}

namespace {

// U+2400 + c in UTF-8 for c below 0x40.
constexpr std::string_view kPictureLead = "\xE2\x90";

}  // namespace

std::string ControlsAsPictures(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (IsXmlCharacter(static_cast<unsigned char>(c))) {
            result += c;
        } else {
            result += kPictureLead;
            result += static_cast<char>(0x80 + c);
        }
    }
    return result;
}

std::string PicturesAsControls(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto next = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        const char control = static_cast<char>(next - 0x80);
        if (text.substr(i, 2) == kPictureLead && next > 0x80 && next < 0xA0 &&
            !IsXmlCharacter(static_cast<unsigned char>(control))) {
            result += control;
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool IsLanguage(std::string_view tag, std::string_view language) {
    const std::string lower = Lower(tag);
    return lower.starts_with(language) &&
           (lower.size() == language.size() || lower[language.size()] == '-' ||
            lower[language.size()] == '_');
}

std::string StateWords(const Unit& unit) {
    std::string words;
    for (const auto& [set, word] :
         {std::pair{unit.translated, "translated"}, std::pair{unit.checked, "checked"},
          std::pair{unit.bookmarked, "bookmarked"}}) {
        if (set) {
            words += words.empty() ? "" : " ";
            words += word;
        }
    }
    return words;
}

}  // namespace interchange
