// Exporting: a walk over the set's Link records in record order, each read as the window
// shows it (layout::ReadLinkRecord) and written as a unit at once, so the memory an export
// takes does not grow with the set.
#include "codepage/cp1251.h"
#include "interchange/exchange.h"
#include "interchange/set_tables.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"

namespace interchange {

namespace {

// How many records an export reads between two progress reports.
constexpr uint32_t kProgressStep = 16384;

bool Passes(RecordFilter filter, const layout::LinkRecordView& view) {
    switch (filter) {
        case RecordFilter::All:
            return true;
        case RecordFilter::Translated:
            return !view.russian.empty();
        case RecordFilter::Untranslated:
            return view.russian.empty();
        case RecordFilter::Bookmarked:
            return (view.flags & layout::kFlagBookmark) != 0;
    }
    return false;
}

Unit UnitOf(CDbfTable& link, uint32_t n, const layout::LinkRecordView& view) {
    Unit unit;
    unit.id = std::to_string(n);
    unit.source = cp1251::ToUtf8(view.english);
    unit.target = cp1251::ToUtf8(view.russian);
    unit.comment = cp1251::ToUtf8(view.comment);
    unit.translated = (view.flags & layout::kFlagTranslated) != 0;
    unit.checked = (view.flags & layout::kFlagChecked) != 0;
    unit.bookmarked = (view.flags & layout::kFlagBookmark) != 0;
    unit.timestamp = view.timestamp;
    const uint32_t twins = layout::ReadFieldUInt32(&link, n, layout::kLinkLinkCount);
    unit.twinOf = view.target != n || twins > 1 ? view.target : 0;
    return unit;
}

}  // namespace

ExportResult RunExport(const ExportOptions& options, std::ostream& out) {
    ExportResult result;
    SetTables tables;
    if (!tables.Open(options.root, options.set, result.error)) {
        return result;
    }
    FileInfo info;
    info.original = tables.SetName();
    info.byteOrderMark = options.byteOrderMark;
    const std::unique_ptr<UnitWriter> writer = MakeUnitWriter(options.format, out, info);
    CDbfTable& link = tables.Link();
    const uint32_t count = link.GetRecordCount();
    layout::LinkRecordView view;
    for (uint32_t n = 1; n <= count; ++n) {
        if (options.progress && n % kProgressStep == 0) {
            options.progress(static_cast<double>(n) / count);
        }
        if (!layout::ReadLinkRecord(&tables.English(), &link, n, view) ||
            !Passes(options.filter, view)) {
            continue;
        }
        if (!writer->Write(UnitOf(link, n, view))) {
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

ExportResult RunDictionaryExport(const DictionaryExportOptions& options, std::ostream& out) {
    ExportResult result;
    const std::string dbf = DatabasePath(options.root, layout::kDictionary.dbf);
    const std::string dbv = DatabasePath(options.root, layout::kDictionary.dbv);
    CDbfTable dictionary;
    if (!dictionary.Open(dbf.c_str(), dbv.c_str(), modeMapRead, modeMapRead)) {
        result.error = dbf + " or " + dbv + ": cannot be opened as a table";
        return result;
    }
    const std::unique_ptr<TermWriter> writer =
        MakeTermWriter(options.format, out, options.byteOrderMark);
    const uint32_t count = dictionary.GetRecordCount();
    for (uint32_t n = 1; n <= count; ++n) {
        const Term term{
            cp1251::ToUtf8(layout::ReadMappedText(&dictionary, n, layout::kDictEnglish)),
            cp1251::ToUtf8(layout::ReadMappedText(&dictionary, n, layout::kDictRussian))};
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
