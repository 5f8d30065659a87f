#include "qa/glossary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "codepage/cp1251.h"
#include "interchange/xml_input.h"

namespace qa {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// Whether a language tag is of the language ("en", "en-US", "EN_us").
bool IsLanguage(std::string_view tag, std::string_view language) {
    const std::string lower = Lower(tag);
    return lower.starts_with(language) &&
           (lower.size() == language.size() || lower[language.size()] == '-' ||
            lower[language.size()] == '_');
}

std::string Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1));
}

// Adds the pairs of English terms with the Russian ones, joined as one article.
void AddPairs(const std::vector<std::string>& english, const std::vector<std::string>& russian,
              GlossaryFile& glossary) {
    if (english.empty() || russian.empty()) {
        return;
    }
    std::string article;
    for (const std::string& term : russian) {
        article += (article.empty() ? "" : "; ") + term;
    }
    const std::optional<std::string> russianText = cp1251::FromUtf8(article);
    for (const std::string& term : english) {
        const std::optional<std::string> englishText = cp1251::FromUtf8(term);
        if (englishText && russianText) {
            glossary.entries.push_back({*englishText, *russianText});
        } else {
            ++glossary.unreadable;
        }
    }
}

// A Russian term's administrative status that makes it no equivalent.
bool IsRejectedStatus(std::string_view status) {
    const std::string lower = Lower(status);
    return lower.find("deprecated") != std::string::npos ||
           lower.find("superseded") != std::string::npos ||
           lower.find("notrecommended") != std::string::npos ||
           lower.find("forbidden") != std::string::npos;
}

bool IsEntry(std::string_view name) {
    return name == "termEntry" || name == "conceptEntry";
}

bool IsLanguageSection(std::string_view name) {
    return name == "langSet" || name == "langSec";
}

bool IsTermGroup(std::string_view name) {
    return name == "tig" || name == "ntig" || name == "termSec";
}

// The TBX reader: walks the document, keeping the terms of the entry it is in.
class TbxReader {
public:
    TbxReader(const std::string& path, GlossaryFile& glossary)
        : m_xml(path), m_glossary(glossary) {}

    bool Read(std::string& error) {
        bool root = false;
        while (m_xml.Read()) {
            if (m_xml.IsStartElement()) {
                if (!root && m_xml.LocalName() != "martif" && m_xml.LocalName() != "tbx") {
                    m_xml.Fail("not a TBX file: its root element is <" +
                               std::string(m_xml.LocalName()) + ">");
                    break;
                }
                root = true;
                Start();
            } else if (m_xml.IsEndElement()) {
                End();
            }
        }
        if (!m_xml.Error().empty()) {
            error = m_xml.Error();
            return false;
        }
        return true;
    }

private:
    void Start() {
        const std::string_view name = m_xml.LocalName();
        const bool empty = m_xml.IsEmptyElement();
        if (IsEntry(name)) {
            m_english.clear();
            m_russian.clear();
            m_other.clear();
            m_otherLanguages.clear();
        } else if (IsLanguageSection(name)) {
            const std::string language = m_xml.Attribute("xml:lang").value_or("");
            m_language = IsLanguage(language, "en")   ? Language::english
                         : IsLanguage(language, "ru") ? Language::russian
                                                      : Language::other;
            if (m_language == Language::other &&
                std::find(m_otherLanguages.begin(), m_otherLanguages.end(), language) ==
                    m_otherLanguages.end()) {
                m_otherLanguages.push_back(language);
            }
        } else if (IsTermGroup(name)) {
            m_term.reset();
            m_rejected = false;
        } else if (name == "term" && !empty) {
            std::string text;
            if (m_xml.ReadText(text)) {
                m_term = Trimmed(text);
                if (m_groups == 0) {  // a term outside a group stands alone
                    Keep();
                }
            }
        } else if (name == "termNote" && !empty &&
                   m_xml.Attribute("type").value_or("") == "administrativeStatus") {
            std::string status;
            if (m_xml.ReadText(status)) {
                m_rejected = m_rejected || IsRejectedStatus(status);
            }
        }
        if (IsTermGroup(name) && !empty) {
            ++m_groups;
        }
    }

    void End() {
        const std::string_view name = m_xml.LocalName();
        if (IsTermGroup(name)) {
            --m_groups;
            Keep();
        } else if (IsLanguageSection(name)) {
            m_language = Language::other;
        } else if (IsEntry(name)) {
            // A tool that does not know the target's language ("xx") writes it as another.
            const bool otherIsTarget = m_russian.empty() && m_otherLanguages.size() == 1;
            AddPairs(m_english, otherIsTarget ? m_other : m_russian, m_glossary);
        }
    }

    // Keeps the term just read in the list of its language.
    void Keep() {
        if (m_term && !m_term->empty()) {
            if (m_language == Language::english) {
                m_english.push_back(*m_term);
            } else if (!m_rejected) {
                (m_language == Language::russian ? m_russian : m_other).push_back(*m_term);
            }
        }
        m_term.reset();
        m_rejected = false;
    }

    enum class Language { other, english, russian };

    interchange::XmlInput m_xml;
    GlossaryFile& m_glossary;
    Language m_language = Language::other;
    std::vector<std::string> m_english;
    std::vector<std::string> m_russian;
    std::vector<std::string> m_other;  // of a language neither English nor Russian
    std::vector<std::string> m_otherLanguages;
    std::optional<std::string> m_term;
    bool m_rejected = false;
    int m_groups = 0;  // term groups open around the reader
};

// The rows of an RFC 4180 text; false, with the line in error, on a malformed quote.
bool SplitRows(std::string_view text, char separator, std::vector<std::vector<std::string>>& rows,
               std::string& error) {
    std::vector<std::string> row(1);
    bool quoted = false;
    bool afterQuote = false;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        line += c == '\n' ? 1 : 0;
        if (quoted) {
            if (c != '"') {
                row.back() += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                row.back() += '"';
                ++i;
            } else {
                quoted = false;
                afterQuote = true;
            }
        } else if (c == '"' && row.back().empty() && !afterQuote) {
            quoted = true;
        } else if (c == separator) {
            row.emplace_back();
            afterQuote = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                continue;  // the line feed ends the row
            }
            rows.push_back(std::move(row));
            row.assign(1, std::string());
            afterQuote = false;
        } else if (afterQuote) {
            error = "line " + std::to_string(line) + ": text after a closing quote";
            return false;
        } else {
            row.back() += c;
        }
    }
    if (quoted) {
        error = "the file ends inside a quoted field";
        return false;
    }
    if (row.size() > 1 || !row.front().empty()) {
        rows.push_back(std::move(row));
    }
    return true;
}

// The columns of the English and the Russian terms, by the header row's names; nothing when
// the row names neither.
std::optional<std::pair<size_t, size_t>> ColumnsByName(const std::vector<std::string>& header) {
    std::optional<size_t> english;
    std::optional<size_t> russian;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string name = Lower(Trimmed(header[i]));
        if (name == "source" || name == "english" || name == "term" || IsLanguage(name, "en")) {
            english = english.value_or(i);
        } else if (name == "target" || name == "russian" || name == "translation" ||
                   IsLanguage(name, "ru")) {
            russian = russian.value_or(i);
        }
    }
    if (english && russian) {
        return std::make_pair(*english, *russian);
    }
    return std::nullopt;
}

bool ReadTable(std::string_view text, char separator, GlossaryFile& glossary, std::string& error) {
    std::vector<std::vector<std::string>> rows;
    if (!SplitRows(text, separator, rows, error)) {
        return false;
    }
    if (rows.empty()) {
        return true;
    }
    const std::optional<std::pair<size_t, size_t>> named = ColumnsByName(rows.front());
    const auto [english, russian] = named.value_or(std::make_pair(size_t{0}, size_t{1}));
    for (size_t i = named ? 1 : 0; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        if (row.size() > std::max(english, russian)) {
            const std::string term = Trimmed(row[english]);
            const std::string equivalent = Trimmed(row[russian]);
            if (!term.empty() && !equivalent.empty()) {
                AddPairs({term}, {equivalent}, glossary);
            }
        }
    }
    return true;
}

bool EndsWith(const std::string& path, std::string_view ending) {
    return Lower(path).ends_with(ending);
}

}  // namespace

bool ReadGlossary(const std::string& path, GlossaryFile& glossary, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        error = path + ": cannot read the glossary";
        return false;
    }
    if (text.starts_with(kByteOrderMark)) {
        text.erase(0, kByteOrderMark.size());
    }
    const size_t firstMark = text.find_first_not_of(" \t\r\n");
    const bool xml = EndsWith(path, ".tbx") || EndsWith(path, ".xml") ||
                     (firstMark != std::string::npos && text[firstMark] == '<');
    bool read = false;
    std::string reason;
    if (xml) {
        read = TbxReader(path, glossary).Read(reason);
        error = reason;
    } else {
        const std::string_view firstLine = std::string_view(text).substr(0, text.find('\n'));
        const bool tabs = EndsWith(path, ".tsv") || EndsWith(path, ".tab") ||
                          (!EndsWith(path, ".csv") && firstLine.find('\t') != std::string::npos &&
                           firstLine.find(',') == std::string::npos);
        read = ReadTable(text, tabs ? '\t' : ',', glossary, reason);
        error = path + ": " + reason;
    }
    if (read && glossary.entries.empty()) {
        error = path + ": holds no pair of an English and a Russian term";
        return false;
    }
    return read;
}

}  // namespace qa
