// Exporting: a walk over the set's Link records in record order, each read whole as the
// window shows it at one moment (layout::SetReader::Read, beside a writer if one has the
// database open) and written as a unit at once, so the memory an export takes does not grow
// with the set.
#include "codepage/cp1251.h"
#include "interchange/exchange.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "layout/set_reader.h"
#include "qa/dictionary_article.h"

namespace interchange {

namespace {

// How many records an export reads between two progress reports.
constexpr uint32_t kProgressStep = 16384;

// What an export reads of a Link record, as the main window shows it.
struct ShownRecord {
    std::string_view english;
    std::string_view russian;
    std::string_view comment;
    uint8_t flags;
    uint32_t timestamp;
    uint32_t linkTo;
    uint32_t linkCount;
};

ShownRecord ReadShown(const layout::LinkFields& fields, const layout::RecordCopy& copy) {
    const uint8_t* record = copy.record.data();
    return {copy.english,
            copy.translation,
            copy.comment,
            static_cast<uint8_t>(fields.flags.Read(record)),
            fields.timestamp.Read(record),
            fields.linkTo.Read(record),
            fields.linkCount.Read(record)};
}

bool Passes(RecordFilter filter, const ShownRecord& shown) {
    switch (filter) {
        case RecordFilter::All:
            return true;
        case RecordFilter::Translated:
            return !shown.russian.empty();
        case RecordFilter::Untranslated:
            return shown.russian.empty();
        case RecordFilter::Bookmarked:
            return (shown.flags & layout::kFlagBookmark) != 0;
    }
    return false;
}

Unit UnitOf(uint32_t n, const ShownRecord& shown) {
    Unit unit;
    unit.id = std::to_string(n);
    unit.source = cp1251::ToUtf8(shown.english);
    unit.target = cp1251::ToUtf8(shown.russian);
    unit.comment = cp1251::ToUtf8(shown.comment);
    unit.translated = (shown.flags & layout::kFlagTranslated) != 0;
    unit.checked = (shown.flags & layout::kFlagChecked) != 0;
    unit.bookmarked = (shown.flags & layout::kFlagBookmark) != 0;
    unit.timestamp = shown.timestamp;
    unit.twinOf = shown.linkTo != n || shown.linkCount > 1 ? shown.linkTo : 0;
    return unit;
}

}  // namespace

ExportResult RunExport(const layout::Database& database, const ExportOptions& options,
                       std::ostream& out) {
    ExportResult result;
    const std::unique_ptr<layout::SetTables> tables = database.OpenSet(options.set);
    if (!tables->IsReadable()) {
        result.error = tables->Failure().Describe();
        return result;
    }
    FileInfo info;
    info.original = layout::kTableSets[options.set].comboItem;
    info.byteOrderMark = options.byteOrderMark;
    const std::unique_ptr<UnitWriter> writer = MakeUnitWriter(options.format, out, info);
    const layout::SetReader reader(&tables->english.table, tables->link.table, &database.Lock());
    const uint32_t count = reader.RecordCount();
    layout::RecordCopy copy;
    for (uint32_t n = 1; n <= count; ++n) {
        if (options.progress && n % kProgressStep == 0) {
            options.progress(static_cast<double>(n) / count);
        }
        bool interrupted = false;
        if (!reader.Read(n, copy, &interrupted)) {
            result.error = layout::WriterEndedFailure(database.Folder()).Describe();
            return result;
        }
        const ShownRecord shown = ReadShown(reader.Fields(), copy);
        if (!Passes(options.filter, shown)) {
            continue;
        }
        if (!writer->Write(UnitOf(n, shown))) {
            result.error = writer->Error();
            return result;
        }
        ++result.units;
    }
    if (!writer->Finish()) {
        result.error = writer->Error();
    }
    return result;
}

ExportResult RunDictionaryExport(const layout::Database& database,
                                 const DictionaryExportOptions& options, std::ostream& out) {
    ExportResult result;
    const std::unique_ptr<layout::OpenTable> opened = database.OpenDictionary();
    if (!opened->IsOpen()) {
        result.error = opened->failure.Describe();
        return result;
    }
    CDbfTable& dictionary = opened->table;
    const std::unique_ptr<TermWriter> writer =
        MakeTermWriter(options.format, out, options.byteOrderMark);
    const uint32_t count = dictionary.GetRecordCount();
    for (uint32_t n = 1; n <= count; ++n) {
        const std::string article = layout::ReadMappedText(&dictionary, n, layout::kDictRussian);
        Term term{cp1251::ToUtf8(layout::ReadMappedText(&dictionary, n, layout::kDictEnglish)),
                  cp1251::ToUtf8(article),
                  {}};
        for (const std::string& equivalent : qa::ParseArticle(article).equivalents) {
            term.equivalents.push_back(cp1251::ToUtf8(equivalent));
        }
        if (!writer->Write(term)) {
            result.error = writer->Error();
            return result;
        }
        ++result.units;
    }
    if (!writer->Finish()) {
        result.error = writer->Error();
    }
    return result;
}

}  // namespace interchange
