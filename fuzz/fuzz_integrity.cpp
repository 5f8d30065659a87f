// Fuzz target: the integrity check and the command-line tool's readers over a sound database
// with one table (and its text store) replaced by the input (integrity_database.h). The check
// runs over the set and the dictionary, the statistics and every text the search reads are
// taken, the window's dictionary search is held against a plain scan, and compact measures the
// set. A real compact must then leave the set alone exactly when the check finds its Link files
// damaged, and otherwise succeed and leave the findings of the check as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "dbf/bytes.h"
#include "fuzz/engine_checks.h"
#include "fuzz/integrity_database.h"
#include "fuzz/two_file_input.h"
#include "layout/compact.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "layout/dictionary_search.h"
#include "layout/integrity.h"
#include "layout/link_record.h"
#include "layout/set_reader.h"
#include "layout/statistics.h"

namespace {

namespace fs = std::filesystem;

// A folder of the process's own holding the sound database, and its files' bytes to put back.
class Scratch {
public:
    Scratch() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "norvex-fuzz-db-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        m_root = pattern;
        Require(WriteSoundDatabase(m_root.string()), "the sound database can be written");
        for (const auto& entry : fs::directory_iterator(m_root / layout::kDbFolder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            m_sound[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    ~Scratch() {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    std::string Root() const { return m_root.string(); }

    // Puts every file back as the sound database has it, and nothing else in the folder.
    void Restore() const {
        std::error_code error;
        fs::remove_all(m_root / layout::kDbFolder, error);
        fs::create_directory(m_root / layout::kDbFolder, error);
        for (const auto& [path, bytes] : m_sound) {
            Write(path.string(), bytes.data(), bytes.size());
        }
    }

    static void Write(const std::string& path, const void* data, size_t size) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    fs::path m_root;
    std::map<fs::path, std::string> m_sound;
};

// Every text the search and the statistics read.
void ReadAsTheToolDoes(const std::string& root) {
    const layout::SetFiles files = layout::SetFilesOf(root, 0);
    CDbfTable english;
    CDbfTable link;
    const bool englishOpen = !layout::OpenReadOnly(english, files.english);
    if (layout::OpenReadOnly(link, files.link)) {
        return;
    }
    const layout::SetReader reader(englishOpen ? &english : nullptr, link);
    size_t characters = 0;
    for (uint32_t n = 1; n <= reader.RecordCount() && n <= 4096; ++n) {
        characters +=
            reader.English(n).size() + reader.Translation(n).size() + reader.Comment(n).size();
    }
    const layout::SetStatistics statistics = layout::CountSet(link);
    Require(statistics.records == link.GetRecordCount() &&
                statistics.releasedBytes <= statistics.storeBytes,
            "the statistics count the records and stay inside the store");
    (void)characters;
}

// The window's dictionary search done plainly, through the engine's bounded accessors.
layout::DictionaryMatch ScanDictionary(CDbfTable& dictionary, const std::string& text) {
    CDbfField* english = dictionary.FindField(layout::kDictEnglish);
    layout::DictionaryMatch best;
    for (uint32_t r = 1; english != nullptr && r <= dictionary.GetRecordCount(); ++r) {
        const char* term =
            CheckedMappedText(dictionary, english->GetUInt32(CheckedRecord(dictionary, r)));
        size_t common = 0;
        while (term != nullptr && common < text.size() && term[common] != '\0' &&
               AsciiUpper(term[common]) == AsciiUpper(text[common])) {
            ++common;
        }
        if (common > best.length) {
            best = {r, common};
        }
    }
    return best;
}

// The search for the first and the last term, each also with a character more, against the
// plain scan.
void SearchTheDictionary(const std::string& root) {
    CDbfTable dictionary;
    if (layout::OpenReadOnly(dictionary, layout::FilesOf(root, layout::kDictionary))) {
        return;
    }
    const uint32_t count = dictionary.GetRecordCount();
    for (const uint32_t r : {uint32_t{1}, count}) {
        const std::string term = layout::ReadMappedText(&dictionary, r, layout::kDictEnglish);
        for (const std::string& text : {term, term + "~"}) {
            const layout::DictionaryMatch found = layout::FindLongestBeginning(dictionary, text);
            const layout::DictionaryMatch scanned = ScanDictionary(dictionary, text);
            Require(found.record == scanned.record && found.length == scanned.length,
                    "the dictionary search finds what a plain scan finds");
        }
    }
}

// Compacts set M of the database at root as norvexdb compact does (a dry run only reads).
layout::CompactReport CompactSetM(const std::string& root, bool dryRun) {
    layout::DatabaseOptions options;
    options.access = dryRun ? layout::Access::read : layout::Access::write;
    layout::OpenError error;
    const std::unique_ptr<layout::Database> database = layout::Database::Open(root, options, error);
    Require(database != nullptr, "the scratch database opens");
    return layout::Compact(*database, {0}, {dryRun, true, {}});
}

bool SameFindings(const layout::IntegrityReport& a, const layout::IntegrityReport& b) {
    const auto same = [](const layout::Problem& x, const layout::Problem& y) {
        return x.file == y.file && x.record == y.record && x.field == y.field &&
               x.message == y.message && x.kind == y.kind;
    };
    return std::equal(a.problems.begin(), a.problems.end(), b.problems.begin(), b.problems.end(),
                      same) &&
           a.omitted.size() == b.omitted.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    if (size < 1) {
        return 0;
    }
    scratch.Restore();
    const std::vector<layout::TableSpec>& tables = ReplaceableTables();
    const layout::TableSpec& replaced = tables[data[0] % tables.size()];
    const TwoFileInput input = SplitTwoFileInput(data + 1, size - 1);
    Scratch::Write(scratch.Root() + "/" + replaced.dbf, input.table, input.tableSize);
    if (*replaced.dbv != '\0') {
        Scratch::Write(scratch.Root() + "/" + replaced.dbv, input.store, input.storeSize);
    }

    const layout::IntegrityReport report =
        layout::CheckTableSet(layout::SetFilesOf(scratch.Root(), 0), {16, {}});
    ReadAsTheToolDoes(scratch.Root());
    SearchTheDictionary(scratch.Root());
    const layout::CompactReport measured = CompactSetM(scratch.Root(), true);
    Require(!measured.error, "a dry run writes nothing and so cannot fail");
    const layout::CompactReport compacted = CompactSetM(scratch.Root(), false);
    Require(!compacted.error && compacted.problems.IsSound() && compacted.sets.size() == 1,
            "compact either leaves a set alone or compacts it");
    const layout::SetFiles files = layout::SetFilesOf(scratch.Root(), 0);
    const bool linkDamaged =
        !report.DamageOf({layout::FileName(files.link.dbf), layout::FileName(files.link.dbv)})
             .IsSound();
    Require(compacted.sets[0].IsRefused() == linkDamaged,
            "compact leaves a set alone exactly when its Link files are damaged");
    if (!linkDamaged) {
        Require(SameFindings(layout::CheckTableSet(files, {16, {}}), report),
                "compact changes nothing the check finds");
    }
    return 0;
}
