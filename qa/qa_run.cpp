#include "qa/qa_run.h"

#include <fstream>
#include <memory>
#include <optional>

#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "qa/database_reader.h"
#include "qa/report_writers.h"
#include "qa/set_checker.h"
#include "qa/terminology_check.h"

namespace qa {
namespace {

constexpr size_t kMissedTermsListed = 20;
constexpr int kExitClean = 0;
constexpr int kExitFindings = 1;
constexpr int kExitFailure = 2;

// The dictionary's index and the check over it, built once for the run.
struct Terminology {
    RussianStemmer stemmer;
    std::optional<TermIndex> index;
    std::optional<TerminologyCheck> check;
};

std::unique_ptr<Terminology> LoadTerminology(const layout::Database& database, std::string& error) {
    std::vector<DictionaryEntry> entries;
    if (!ReadDictionary(database, entries, error)) {
        return nullptr;
    }
    auto terminology = std::make_unique<Terminology>();
    terminology->index.emplace(entries, terminology->stemmer);
    terminology->check.emplace(*terminology->index);
    return terminology;
}

std::vector<int> SetsToCheck(const QaOptions& options) {
    if (!options.sets.empty()) {
        return options.sets;
    }
    std::vector<int> all;
    for (int set = 0; set < layout::kTableSetCount; ++set) {
        all.push_back(set);
    }
    return all;
}

std::unique_ptr<ReportWriter> MakeWriter(const QaOptions& options, std::ostream& out,
                                         std::ostream& html) {
    switch (options.format) {
        case ReportFormat::json:
            return MakeJsonReport(out);
        case ReportFormat::html:
            return MakeHtmlReport(html, options.checks);
        case ReportFormat::text:
            break;
    }
    return MakeTextReport(out, options.summary);
}

}  // namespace

int RunQa(const layout::Database& database, const QaOptions& options, std::ostream& out,
          std::ostream& err) {
    for (const int set : options.sets) {
        if (set < 0 || set >= layout::kTableSetCount) {
            err << "qa: no table set " << set << '\n';
            return kExitFailure;
        }
    }
    // Everything is opened before anything is written, so a failed run leaves no report.
    QaSummary summary;
    std::vector<std::pair<int, std::unique_ptr<SetReader>>> readers;
    std::string error;
    for (const int set : SetsToCheck(options)) {
        auto reader = std::make_unique<SetReader>();
        if (reader->Open(database, set, error)) {
            readers.emplace_back(set, std::move(reader));
        } else if (!options.sets.empty()) {
            err << "qa: " << error << '\n';
            return kExitFailure;
        } else {
            summary.notes.push_back(std::string("set ") + layout::SetLetter(set) +
                                    " not checked: " + error);
        }
    }
    if (readers.empty()) {
        err << "qa: no table set could be opened: " << error << '\n';
        return kExitFailure;
    }
    std::unique_ptr<Terminology> terminology;
    if (options.checks.Has(Check::terminology)) {
        terminology = LoadTerminology(database, error);
        if (!terminology) {
            err << "qa: the terminology check needs the dictionary: " << error << '\n';
            return kExitFailure;
        }
    }
    std::ofstream html;
    if (options.format == ReportFormat::html) {
        html.open(options.htmlPath, std::ios::binary | std::ios::trunc);
        if (!html) {
            err << "qa: cannot write " << options.htmlPath << '\n';
            return kExitFailure;
        }
    }

    const std::unique_ptr<ReportWriter> writer = MakeWriter(options, out, html);
    const CheckOptions checkOptions{options.checks, options.bookmarks};
    for (auto& [set, reader] : readers) {
        if (options.checks.Has(Check::twins) && !reader->HasIndexFrom()) {
            summary.notes.push_back(std::string("set ") + layout::SetLetter(set) +
                                    ": no \"INDEX FROM\", twins not checked");
        }
        summary.sets.push_back(CheckTableSet(*reader, layout::SetLetter(set), checkOptions,
                                             terminology ? &*terminology->check : nullptr,
                                             *writer));
    }
    if (terminology) {
        summary.missedTerms = terminology->check->MostMissed(kMissedTermsListed);
    }
    writer->Finish(summary);
    if (options.format == ReportFormat::html && options.summary) {
        WriteTextSummary(out, summary);
    }
    for (const std::string& note : summary.notes) {
        err << "qa: " << note << '\n';
    }
    if (!out || (options.format == ReportFormat::html && !html)) {
        err << "qa: the report could not be written\n";
        return kExitFailure;
    }
    return summary.FindingCount() > 0 ? kExitFindings : kExitClean;
}

}  // namespace qa
