#include "qa/known_findings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qa {
namespace {

constexpr size_t kKeyField = 6;

bool ReadJsonKeys(const std::string& text, std::unordered_set<std::string>& keys) {
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    if (report.is_discarded() || !report.is_object() || !report.contains("findings") ||
        !report["findings"].is_array()) {
        return false;
    }
    for (const nlohmann::json& finding : report["findings"]) {
        if (!finding.is_object() || !finding.contains("key") || !finding["key"].is_string()) {
            return false;
        }
        keys.insert(finding["key"].get<std::string>());
    }
    return true;
}

// A field of the text report as it was before the report escaped it.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const char next = field[++i];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return text;
}

// The key a line of a text report (escaped as the report escapes its fields) or a list of keys
// holds; empty for none.
std::string KeyOfLine(const std::string& line) {
    if (line.empty() || line.front() == '#') {
        return {};
    }
    std::string key = line;
    if (key.back() == '\r') {
        key.pop_back();
    }
    if (key.find('\t') == std::string::npos) {
        return key;
    }
    std::istringstream fields(key);
    std::string field;
    for (size_t i = 0; i <= kKeyField; ++i) {
        if (!std::getline(fields, field, '\t')) {
            return {};
        }
    }
    return Unescaped(field);
}

}  // namespace

bool KnownFindings::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') {
        if (!ReadJsonKeys(text, m_keys)) {
            error = path + ": is not a report of norvexdb qa --json";
            return false;
        }
        return true;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string key = KeyOfLine(line);
        if (!key.empty()) {
            m_keys.insert(std::move(key));
        }
    }
    return true;
}

bool KnownFindings::Holds(const Finding& finding) const {
    return !m_keys.empty() && m_keys.count(FindingKey(finding)) != 0;
}

}  // namespace qa
