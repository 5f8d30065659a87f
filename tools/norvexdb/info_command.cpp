// norvexdb info: what the database holds: each table's record count and fields, and for each
// table set its saved position and a few Link records as the main window shows them.
#include <algorithm>
#include <cstdio>

#include "layout/database_files.h"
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
    DatabaseInfo(const std::string& root, bool json) : m_strRoot(root), m_bJson(json) {}

    // Prints everything; kExitProblems when a table cannot be opened, kExitFailure when one is
    // held by another program.
    int Print() {
        if (!m_bJson) {
            std::printf("database %s\n", layout::DatabaseFolder(m_strRoot).c_str());
        }
        CDbfTable dictionary;
        m_document["database"] = layout::DatabaseFolder(m_strRoot);
        m_document["dictionary"] = Open(dictionary, layout::kDictionary);
        for (int set = 0; set < layout::kTableSetCount; ++set) {
            PrintSet(set);
        }
        if (m_busy) {
            return Fail(m_busy);
        }
        if (m_bJson) {
            PrintJson(m_document);
        }
        return m_bComplete ? kExitOk : kExitProblems;
    }

private:
    void PrintSet(int set) {
        const layout::TableSet& tables = layout::kTableSets[set];
        if (!m_bJson) {
            std::printf("\nset %s\n", tables.comboItem);
        }
        nlohmann::json& json = m_document["sets"][std::string(1, layout::SetLetter(set))];
        CDbfTable english, russian, link, mapper;
        json["tables"] = {Open(english, tables.english), Open(russian, tables.russian),
                          Open(link, tables.link), Open(mapper, tables.mapper)};
        if (english.IsOpen() && link.IsOpen()) {
            PrintLinkRecords(layout::SetReader(&english, link), link.GetCurrentRecord(), json);
        }
    }

    // Opens a table read-only and describes it; null in JSON when it cannot be opened.
    nlohmann::json Open(CDbfTable& table, const layout::TableSpec& spec) {
        const layout::TableFiles files = layout::FilesOf(m_strRoot, spec);
        if (const layout::ReadFailure failure = layout::OpenReadOnly(table, files)) {
            m_bComplete = false;
            m_busy = failure.busy && !m_busy ? failure : m_busy;
            if (!m_bJson) {
                std::printf("  %-17s cannot be opened (%s)\n", spec.name,
                            failure.Describe().c_str());
            }
            return {{"name", spec.name}, {"file", files.dbf}, {"error", failure.Describe()}};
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
                {"file", files.dbf},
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
        for (const uint32_t n : ShownRecords(reader, saved)) {
            const uint8_t* record = reader.LinkRecord(n);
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
                 {"english", Utf8(reader.English(n))},
                 {"translation", Utf8(reader.Translation(n))},
                 {"comment", Utf8(reader.Comment(n))}});
            if (m_bJson) {
                continue;
            }
            std::printf("  Link record %u: block %u, twins %u, flags %s, changed %s\n", n, block,
                        twins, Joined(flags).c_str(), stamp != 0 ? IsoTime(stamp).c_str() : "none");
            std::printf("    English:     %s\n", Printable(reader.English(n)).c_str());
            std::printf("    translation: %s\n", Printable(reader.Translation(n)).c_str());
            if (!reader.Comment(n).empty()) {
                std::printf("    comment:     %s\n", Printable(reader.Comment(n)).c_str());
            }
        }
        json["records"] = records;
    }

    std::string m_strRoot;
    bool m_bJson;
    bool m_bComplete = true;
    layout::ReadFailure m_busy;
    nlohmann::json m_document;
};

}  // namespace

void AddInfoCommand(CLI::App& app, Program& program) {
    auto json = std::make_shared<bool>(false);
    CLI::App* command = app.add_subcommand(
        "info",
        "Print what the database holds: each table's record count and fields, and for each "
        "table set its saved position and a few Link records as the editor shows them. Exit "
        "status 1 when a table cannot be opened.");
    AddJsonFlag(*command, *json);
    command->callback([&program, json] {
        program.status = RequireDatabaseFolder(program.root);
        if (program.status == kExitOk) {
            program.status = DatabaseInfo(program.root, *json).Print();
        }
    });
}
