// norvexdb find: full-text search in the texts the main window shows, without regard to the
// case of Latin and Cyrillic letters and taking ё for е (text_matcher.h).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "layout/database.h"
#include "layout/set_reader.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"
#include "tools/norvexdb/set_choice.h"
#include "tools/norvexdb/text_matcher.h"

namespace {

constexpr const char* kMarkStart = "\033[1;31m";
constexpr const char* kMarkEnd = "\033[0m";

struct FindOptions {
    std::string text;
    std::vector<std::string> fields;
    std::vector<std::string> sets;
    bool regex = false;
    bool json = false;
    std::string color = "auto";
};

// The texts of a record that find can search, under the names --in takes.
enum class Field { source, translation, comment };
constexpr std::pair<Field, const char*> kFieldNames[] = {
    {Field::source, "source"}, {Field::translation, "translation"}, {Field::comment, "comment"}};

std::string_view TextOf(const layout::RecordCopy& record, Field field) {
    switch (field) {
        case Field::source:
            return record.english;
        case Field::translation:
            return record.translation;
        case Field::comment:
            return record.comment;
    }
    return {};
}

// Whether a match lies on the line [start, end): a match that is not empty overlaps it, an
// empty one stands inside it or at its end.
bool OnLine(const MatchSpan& span, size_t start, size_t end) {
    return span.begin == span.end ? start <= span.begin && span.begin <= end
                                  : span.begin < end && span.end > start;
}

// Prints each line of text that holds a match, after prefix, with the matches marked.
void PrintMatchingLines(const std::string& prefix, std::string_view text,
                        const std::vector<MatchSpan>& spans, bool mark) {
    for (size_t start = 0; start <= text.size();) {
        const size_t newline = text.find('\n', start);
        size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string line;
        size_t at = start;
        bool matched = false;
        for (const MatchSpan& span : spans) {
            if (!OnLine(span, start, end)) {
                continue;
            }
            matched = true;
            const size_t from = std::max(span.begin, start);
            const size_t to = std::min(span.end, end);
            line += Utf8(text.substr(at, from - at));
            line += mark ? kMarkStart : "";
            line += Utf8(text.substr(from, to - from));
            line += mark ? kMarkEnd : "";
            at = to;
        }
        if (matched) {
            if (end > at && text[end - 1] == '\r') {
                --end;
            }
            line += Utf8(text.substr(at, end - at));
            std::printf("%s%s\n", prefix.c_str(), line.c_str());
        }
        if (newline == std::string_view::npos) {
            break;
        }
        start = newline + 1;
    }
}

bool MarkMatches(const std::string& color) {
    if (color == "always") {
        return true;
    }
    return color == "auto" && IsTerminal(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr;
}

std::vector<Field> ChosenFields(const std::vector<std::string>& names) {
    std::vector<Field> fields;
    for (const auto& [field, name] : kFieldNames) {
        if (names.empty() || std::find(names.begin(), names.end(), name) != names.end()) {
            fields.push_back(field);
        }
    }
    return fields;
}

int RunFind(const layout::Database& database, const FindOptions& options) {
    std::string error;
    const std::unique_ptr<TextMatcher> matcher = options.regex
                                                     ? MakeRegexMatcher(options.text, error)
                                                     : MakePlainMatcher(options.text, error);
    if (!matcher) {
        return Fail(options.regex ? "the regular expression" : "the text", error);
    }
    const std::vector<int> sets = ChosenSets(options.sets);
    const std::vector<Field> fields = ChosenFields(options.fields);
    const bool mark = !options.json && MarkMatches(options.color);
    nlohmann::json matches = nlohmann::json::array();
    uint64_t found = 0;
    Progress progress("searching");
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::unique_ptr<layout::SetTables> tables = database.OpenSet(sets[i]);
        if (!tables->IsReadable()) {
            progress.Hide();
            return Fail(tables->Failure());
        }
        const layout::SetReader reader(&tables->english.table, tables->link.table,
                                       &database.Lock());
        const std::string letter(1, layout::SetLetter(sets[i]));
        layout::RecordCopy record;
        for (uint32_t n = 1; n <= reader.RecordCount(); ++n) {
            bool interrupted = false;
            if (!reader.Read(n, record, &interrupted) && interrupted) {
                progress.Hide();
                return Fail(layout::WriterEndedFailure(database.Folder()));
            }
            for (const Field field : fields) {
                const std::string_view text = TextOf(record, field);
                const std::vector<MatchSpan> spans = matcher->Find(text);
                if (spans.empty()) {
                    continue;
                }
                ++found;
                const char* name = kFieldNames[static_cast<int>(field)].second;
                if (options.json) {
                    matches.push_back(
                        {{"set", letter}, {"record", n}, {"field", name}, {"text", Utf8(text)}});
                } else {
                    progress.Hide();
                    PrintMatchingLines(letter + " " + std::to_string(n) + " " + name + ": ", text,
                                       spans, mark);
                }
            }
            if (n % 65536 == 0) {
                progress.Show(
                    (static_cast<double>(i) + static_cast<double>(n) / reader.RecordCount()) /
                    static_cast<double>(sets.size()));
            }
        }
    }
    progress.Hide();
    if (options.json) {
        PrintJson({{"matches", matches}});
    }
    return found != 0 ? kExitOk : kExitProblems;
}

}  // namespace

Command AddFindCommand(CLI::App& app) {
    auto options = std::make_shared<FindOptions>();
    CLI::App* command = app.add_subcommand(
        "find",
        "Search the English sources, the translations and the comments as the editor shows "
        "them, without regard to the case of Latin and Cyrillic letters and taking ё for е. "
        "Prints the set, the "
        "record number that the editor's Go! box takes, the field and each matching line. Exit "
        "status 0 when something was found, 1 when nothing was.");
    command->add_option("TEXT", options->text, "The text to find (or the pattern, with --regex)")
        ->required();
    command->add_option("--in", options->fields, "Search only this field (repeatable)")
        ->check(CLI::IsMember({"source", "translation", "comment"}))
        ->allow_extra_args(false)
        ->type_name("FIELD");
    AddSetOption(*command, options->sets, "Search only this set (M, U or V; repeatable)");
    command->add_flag("--regex", options->regex,
                      "TEXT is a regular expression (RE2 syntax over the texts in UTF-8; \\w, "
                      "\\b and case know Cyrillic letters, and ё is е)");
    command
        ->add_option("--color", options->color,
                     "Mark the matches: auto (on a terminal, unless NO_COLOR is set), always "
                     "or never")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->type_name("WHEN");
    AddJsonFlag(*command, options->json);
    return {command, DatabaseUse::read, nullptr,
            [options](layout::Database* database) { return RunFind(*database, *options); }};
}
