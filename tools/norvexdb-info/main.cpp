// norvexdb-info: prints what the database FOLDER/DB/ holds, read through the table engine with
// the layout's files and open modes: each table's record count and fields, and for each table
// set a few Link records as the editor shows them. Texts are printed in UTF-8.
//
// Every table file is mapped read-only, so nothing of the database is written; the Link text
// stores are read through the file, as the editor reads them.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/cp1251.h"
#include "dbf/dbf_catalog.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"

namespace {

constexpr const char* kUsage =
    "usage: norvexdb-info [FOLDER]\n"
    "Prints the tables of FOLDER/DB (FOLDER defaults to the current folder).\n";

constexpr uint32_t kLeadingRecords = 3;  // Link records shown from the start of each set
constexpr size_t kShownCharacters = 100;

struct FlagName {
    uint8_t mask;
    const char* name;
};

constexpr FlagName kFlagNames[] = {
    {layout::kFlagTranslated, "translated"},
    {layout::kFlagChecked, "checked"},
    {layout::kFlagBookmark, "bookmark"},
    {layout::kFlagHasComment, "has-comment"},
    {layout::kFlagHasTranslation, "has-translation"},
};

// The text store mode that reads what spec's mode reads without writing; a store opened as a
// file is only written by appending or releasing texts, which this tool never does.
int ReadOnly(int textMode) {
    return textMode == modeMapWrite ? modeMapRead : textMode;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A text on one line in UTF-8: line breaks and tabs written as \n and \t, long texts cut.
std::string Printable(std::string_view text) {
    std::string line;
    for (const char c : text.substr(0, kShownCharacters)) {
        line += c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    }
    return cp1251::ToUtf8(line) + (text.size() > kShownCharacters ? "..." : "");
}

std::string FlagList(uint8_t flags) {
    std::string list;
    for (const FlagName& flag : kFlagNames) {
        if ((flags & flag.mask) != 0) {
            list += (list.empty() ? "" : ",") + std::string(flag.name);
        }
    }
    return list.empty() ? "none" : list;
}

std::string TimestampText(uint32_t stamp) {
    if (stamp == 0) {
        return "none";
    }
    const layout::DateTime t = layout::DecodeTimestamp(stamp);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

class DatabaseReport {
public:
    explicit DatabaseReport(std::string folder) : m_strFolder(std::move(folder)) {}

    // Prints every table; false when one of them cannot be opened.
    bool Print() {
        bool complete = Open(layout::kDictionary) != nullptr;
        for (const layout::TableSet& set : layout::kTableSets) {
            std::printf("\nset %s\n", set.comboItem);
            CDbfTable* english = Open(set.english);
            const bool russian = Open(set.russian) != nullptr;
            CDbfTable* link = Open(set.link);
            const bool mapper = Open(set.mapper) != nullptr;
            if (english != nullptr && link != nullptr) {
                PrintLinkRecords(english, link);
            }
            complete = complete && english != nullptr && russian && link != nullptr && mapper;
        }
        return complete;
    }

private:
    std::string PathOf(const char* relative) const {
        return layout::ResolvePath((m_strFolder + "/" + relative).c_str());
    }

    // Opens a table and prints its record count and fields; null when it cannot be opened. A
    // missing file is not handed to the engine, which would leave an empty one behind.
    CDbfTable* Open(const layout::TableSpec& spec) {
        const std::string path = PathOf(spec.dbf);
        const std::string textPath = *spec.dbv != '\0' ? PathOf(spec.dbv) : std::string();
        CDbfTable* table = nullptr;
        if (Exists(path) && (textPath.empty() || Exists(textPath))) {
            table = m_catalog.OpenTable(spec.name, path.c_str(),
                                        textPath.empty() ? nullptr : textPath.c_str(), modeMapRead,
                                        ReadOnly(spec.textMode));
        }
        if (table == nullptr) {
            std::printf("  %-17s cannot be opened (%s)\n", spec.name, path.c_str());
            return nullptr;
        }
        std::printf("  %-17s %u records of %u bytes:", spec.name, table->GetRecordCount(),
                    table->GetRecordLength());
        for (uint32_t i = 0; i < table->GetFieldCount(); ++i) {
            const CDbfField* field = table->GetField(i);
            std::printf(" \"%s\" %c%u%s", field->GetName(), field->GetType(), field->GetLength(),
                        field->GetFlags() == 4 ? "b" : "");
        }
        std::printf("\n");
        return table;
    }

    void PrintLinkRecords(CDbfTable* english, CDbfTable* link) {
        const uint32_t saved = link->GetCurrentRecord();
        std::printf("  saved position: Link record %u\n", saved);
        std::vector<uint32_t> shown;
        for (uint32_t n = 1; n <= kLeadingRecords && n <= link->GetRecordCount(); ++n) {
            shown.push_back(n);
        }
        if (saved > kLeadingRecords && saved <= link->GetRecordCount()) {
            shown.push_back(saved);
        }
        const uint32_t twin = FirstTwin(link);
        for (uint32_t n = twin; twin != 0 && n < twin + TwinCount(link, twin); ++n) {
            shown.push_back(n);
        }
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        for (const uint32_t n : shown) {
            PrintLinkRecord(english, link, n);
        }
    }

    static uint32_t TwinCount(CDbfTable* link, uint32_t n) {
        return layout::ReadFieldUInt32(link, n, layout::kLinkLinkCount);
    }

    // The first Link record of a group of twins, 0 when there is none.
    static uint32_t FirstTwin(CDbfTable* link) {
        for (uint32_t n = 1; n <= link->GetRecordCount(); ++n) {
            if (TwinCount(link, n) > 1) {
                return n;
            }
        }
        return 0;
    }

    void PrintLinkRecord(CDbfTable* english, CDbfTable* link, uint32_t n) {
        layout::LinkRecordView view;
        if (!layout::ReadLinkRecord(english, link, n, view)) {
            std::printf("  Link record %u cannot be read\n", n);
            return;
        }
        std::printf("  Link record %u: block %u, twins %u, flags %s, changed %s\n", n,
                    view.block + 1, TwinCount(link, n), FlagList(view.flags).c_str(),
                    TimestampText(view.timestamp).c_str());
        std::printf("    English:     %s\n", Printable(view.english).c_str());
        std::printf("    translation: %s\n", Printable(view.russian).c_str());
        if (!view.comment.empty()) {
            std::printf("    comment:     %s\n", Printable(view.comment).c_str());
        }
    }

    std::string m_strFolder;
    CDbfCatalog m_catalog;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : ".";
    if (first == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 2 || first.starts_with("-")) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const std::string folder(first);
    std::printf("database %s/%s\n", folder.c_str(), layout::kDbFolder);
    return DatabaseReport(folder).Print() ? 0 : 1;
}
