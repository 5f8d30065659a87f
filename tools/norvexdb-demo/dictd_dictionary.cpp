#include "tools/norvexdb-demo/dictd_dictionary.h"

#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "codepage/cp1251.h"
#include "tools/norvexdb-demo/file_contents.h"

namespace {

constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kDescriptionPrefix = "00-database";

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text with each bracketed part, and the white space before it, removed. An opening
// bracket without its closing one keeps the rest of the text.
std::string WithoutBrackets(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t open = text.find('[', pos);
        const size_t close = open == std::string_view::npos ? open : text.find(']', open);
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        while (!out.empty() && IsSpace(out.back())) {
            out.pop_back();
        }
        pos = close + 1;
    }
    return out;
}

std::string CollapsedSpaces(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) {
            out += ' ';
            pendingSpace = false;
        }
        out += c;
    }
    return out;
}

// The whole decompressed content of a gzip file (a dictzip file is one).
std::optional<std::string> ReadGzipFile(const std::string& path) {
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(::gzopen(path.c_str(), "rb"), ::gzclose);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    int count;
    while ((count = ::gzread(file.get(), buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return count < 0 ? std::nullopt : std::optional<std::string>(std::move(bytes));
}

std::optional<std::string> ReadArticles(const std::string& stem) {
    if (std::filesystem::exists(stem + ".dict.dz")) {
        return ReadGzipFile(stem + ".dict.dz");
    }
    return ReadFileContents(stem + ".dict");
}

}  // namespace

std::optional<uint32_t> DecodeDictdNumber(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : digits) {
        const size_t digit = kDigits.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        value = value * 64 + digit;
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

std::vector<DictdIndexEntry> ParseDictdIndex(std::string_view index) {
    std::vector<DictdIndexEntry> entries;
    while (!index.empty()) {
        const size_t end = index.find('\n');
        std::string_view line = index.substr(0, end);
        index.remove_prefix(end == std::string_view::npos ? index.size() : end + 1);
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 == std::string_view::npos ? tab1 : tab1 + 1);
        if (tab1 == 0 || tab2 == std::string_view::npos) {
            continue;
        }
        const auto offset = DecodeDictdNumber(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const auto length = DecodeDictdNumber(Trimmed(line.substr(tab2 + 1)));
        if (offset && length) {
            entries.push_back({std::string(line.substr(0, tab1)), *offset, *length});
        }
    }
    return entries;
}

std::string FlattenArticle(std::string_view article, std::string_view headword) {
    const size_t firstLineEnd = article.find('\n');
    if (Trimmed(article.substr(0, firstLineEnd)) == headword) {
        article.remove_prefix(firstLineEnd == std::string_view::npos ? article.size()
                                                                     : firstLineEnd + 1);
    }
    return CollapsedSpaces(WithoutBrackets(article));
}

std::vector<DictionaryEntry> BuildDictionary(const std::vector<DictdIndexEntry>& index,
                                             std::string_view articles) {
    std::vector<DictionaryEntry> dictionary;
    dictionary.reserve(index.size());
    for (const DictdIndexEntry& entry : index) {
        if (entry.headword.starts_with(kDescriptionPrefix) ||
            uint64_t{entry.offset} + entry.length > articles.size()) {
            continue;
        }
        const std::string_view article = articles.substr(entry.offset, entry.length);
        auto english = cp1251::FromUtf8(entry.headword);
        auto russian = cp1251::FromUtf8(FlattenArticle(article, entry.headword));
        if (english && russian) {
            dictionary.push_back({std::move(*english), std::move(*russian)});
        }
    }
    return dictionary;
}

std::optional<std::vector<DictionaryEntry>> LoadDictdDictionary(const std::string& folder,
                                                                const std::string& name) {
    const std::string stem = (std::filesystem::path(folder) / name).string();
    const std::optional<std::string> index = ReadFileContents(stem + ".index");
    const std::optional<std::string> articles = index ? ReadArticles(stem) : std::nullopt;
    if (!articles) {
        return std::nullopt;
    }
    return BuildDictionary(ParseDictdIndex(*index), *articles);
}
