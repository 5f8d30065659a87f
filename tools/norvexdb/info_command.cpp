// norvexdb info: what the database holds: each table's record count and fields, and for each
// table set its saved position and a few Link records as the main window shows them.
#include <algorithm>
#include <cstdio>

#include "layout/database.h"
#include "layout/db_layout.h"
#include "layout/set_reader.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"

namespace {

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

// A text on one line in UTF-8: line breaks and tabs written as \n and \t, long texts cut.
std::string Printable(std::string_view text) {
    std::string line;
    for (const char c : text.substr(0, kShownCharacters)) {
        line += c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    }
    return Utf8(line) + (text.size() > kShownCharacters ? "..." : "");
}

std::vector<std::string> FlagList(uint32_t flags) {
    std::vector<std::string> list;
    for (const FlagName& flag : kFlagNames) {
        if ((flags & flag.mask) != 0) {
            list.emplace_back(flag.name);
        }
    }
    return list;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text.empty() ? "none" : text;
}

// The Link records info shows: the first few, the saved position, and the first twin group.
std::vector<uint32_t> ShownRecords(const layout::SetReader& reader, uint32_t saved) {
    std::vector<uint32_t> shown;
    const uint32_t count = reader.RecordCount();
    for (uint32_t n = 1; n <= kLeadingRecords && n <= count; ++n) {
        shown.push_back(n);
    }
    if (saved > kLeadingRecords && saved <= count) {
        shown.push_back(saved);
    }
    for (uint32_t n = 1; n <= count; ++n) {
        const uint32_t twins = reader.Fields().linkCount.Read(reader.LinkRecord(n));
        if (twins > 1) {
            for (uint32_t twin = n; twin < n + twins && twin <= count; ++twin) {
                shown.push_back(twin);
            }
            break;
        }
    }
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

class DatabaseInfo {
public:
    DatabaseInfo(const layout::Database& database, bool json)
        : m_database(database), m_bJson(json) {}

    // Prints everything; kExitProblems when a table cannot be opened.
    int Print() {
        if (!m_bJson) {
            std::printf("database %s\n", m_database.Folder().c_str());
        }
        m_document["database"] = m_database.Folder();
        m_document["dictionary"] = Describe(*m_database.OpenDictionary(), layout::kDictionary);
        for (int set = 0; set < layout::kTableSetCount; ++set) {
            PrintSet(set);
        }
        if (m_bJson) {
            PrintJson(m_document);
        }
        return m_bComplete ? kExitOk : kExitProblems;
    }

private:
    void PrintSet(int set) {
        const layout::TableSet& specs = layout::kTableSets[set];
        if (!m_bJson) {
            std::printf("\nset %s\n", specs.comboItem);
        }
        nlohmann::json& json = m_document["sets"][std::string(1, layout::SetLetter(set))];
        const std::unique_ptr<layout::SetTables> tables = m_database.OpenSet(set);
        json["tables"] = {
            Describe(tables->english, specs.english), Describe(tables->russian, specs.russian),
            Describe(tables->link, specs.link), Describe(tables->mapper, specs.mapper)};
        if (tables->IsReadable()) {
            const layout::SetReader reader(&tables->english.table, tables->link.table,
                                           &m_database.Lock());
            PrintLinkRecords(reader, tables->savedPosition, json);
        }
    }

    // Describes a table; null in JSON when it could not be opened.
    nlohmann::json Describe(const layout::OpenTable& opened, const layout::TableSpec& spec) {
        const CDbfTable& table = opened.table;
        if (!opened.IsOpen()) {
            m_bComplete = false;
            if (!m_bJson) {
                std::printf("  %-17s cannot be opened (%s)\n", spec.name,
                            opened.failure.Describe().c_str());
            }
            return {{"name", spec.name},
                    {"file", opened.files.dbf},
                    {"error", opened.failure.Describe()}};
        }
        nlohmann::json fields = nlohmann::json::array();
        std::string line;
        for (uint32_t i = 0; i < table.GetFieldCount(); ++i) {
            const CDbfField* field = table.GetField(i);
            const bool binary = field->GetFlags() == 4;
            fields.push_back({{"name", field->GetName()},
                              {"type", std::string(1, field->GetType())},
                              {"length", field->GetLength()},
                              {"binary", binary}});
            char text[64];
            std::snprintf(text, sizeof text, " \"%s\" %c%u%s", field->GetName(), field->GetType(),
                          field->GetLength(), binary ? "b" : "");
            line += text;
        }
        if (!m_bJson) {
            std::printf("  %-17s %u records of %u bytes:%s\n", spec.name, table.GetRecordCount(),
                        table.GetRecordLength(), line.c_str());
        }
        return {{"name", spec.name},
                {"file", opened.files.dbf},
                {"records", table.GetRecordCount()},
                {"record_length", table.GetRecordLength()},
                {"fields", fields}};
    }

    // The saved position and the records ShownRecords picks, into json and as text.
    void PrintLinkRecords(const layout::SetReader& reader, uint32_t saved, nlohmann::json& json) {
        json["saved_position"] = saved;
        if (!m_bJson) {
            std::printf("  saved position: Link record %u\n", saved);
        }
        nlohmann::json records = nlohmann::json::array();
        const layout::LinkFields& fields = reader.Fields();
        layout::RecordCopy copy;
        for (const uint32_t n : ShownRecords(reader, saved)) {
            if (!reader.Read(n, copy)) {
                continue;
            }
            const uint8_t* record = copy.record.data();
            const uint32_t block = fields.block.Read(record) + 1;
            const uint32_t twins = fields.linkCount.Read(record);
            const uint32_t stamp = fields.timestamp.Read(record);
            const std::vector<std::string> flags = FlagList(fields.flags.Read(record) & 0xFF);
            records.push_back(
                {{"record", n},
                 {"block", block},
                 {"twins", twins},
                 {"flags", flags},
                 {"changed", stamp != 0 ? nlohmann::json(IsoTime(stamp)) : nlohmann::json()},
                 {"english", Utf8(copy.english)},
                 {"translation", Utf8(copy.translation)},
                 {"comment", Utf8(copy.comment)}});
            if (m_bJson) {
                continue;
            }
            std::printf("  Link record %u: block %u, twins %u, flags %s, changed %s\n", n, block,
                        twins, Joined(flags).c_str(), stamp != 0 ? IsoTime(stamp).c_str() : "none");
            std::printf("    English:     %s\n", Printable(copy.english).c_str());
            std::printf("    translation: %s\n", Printable(copy.translation).c_str());
            if (!copy.comment.empty()) {
                std::printf("    comment:     %s\n", Printable(copy.comment).c_str());
            }
        }
        json["records"] = records;
    }

    const layout::Database& m_database;
    bool m_bJson;
    bool m_bComplete = true;
    nlohmann::json m_document;
};

}  // namespace

Command AddInfoCommand(CLI::App& app) {
    auto json = std::make_shared<bool>(false);
    CLI::App* command = app.add_subcommand(
        "info",
        "Print what the database holds: each table's record count and fields, and for each "
        "table set its saved position and a few Link records as the editor shows them. Exit "
        "status 1 when a table cannot be opened.");
    AddJsonFlag(*command, *json);
    return {command, DatabaseUse::read, nullptr,
            [json](layout::Database* database) { return DatabaseInfo(*database, *json).Print(); }};
}
