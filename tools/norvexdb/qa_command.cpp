// norvexdb qa: the quality checks a reviewer runs over the translations (qa/qa_run.h).
#include <iostream>
#include <sstream>

#include "qa/qa_run.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"
#include "tools/norvexdb/set_choice.h"

namespace {

struct QaCommandOptions {
    std::vector<std::string> sets;
    std::string checks;
    bool json = false;
    std::string html;
    bool summary = false;
    bool bookmarks = false;
};

int RunQa(const layout::Database& database, const QaCommandOptions& options) {
    qa::QaOptions run;
    if (!options.sets.empty()) {
        run.sets = ChosenSets(options.sets);
    }
    if (!options.checks.empty()) {
        std::string unknown;
        const std::optional<qa::CheckSelection> checks =
            qa::CheckSelection::Parse(options.checks, unknown);
        if (!checks) {
            return Fail("--check", unknown.empty() ? "names no check"
                                                   : "no check is called \"" + unknown + "\"");
        }
        run.checks = *checks;
    }
    run.bookmarks = options.bookmarks;
    run.summary = options.summary;
    if (!options.html.empty()) {
        run.format = qa::ReportFormat::html;
        run.htmlPath = options.html;
    } else if (options.json) {
        run.format = qa::ReportFormat::json;
    }
    // The run's notes and failures go to standard error as the program's own.
    std::ostringstream notes;
    const int status = qa::RunQa(database, run, std::cout, notes);
    std::istringstream lines(notes.str());
    for (std::string line; std::getline(lines, line);) {
        Note(line);
    }
    return status;
}

}  // namespace

Command AddQaCommand(CLI::App& app) {
    auto options = std::make_shared<QaCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "qa",
        "Quality checks of the translations: consistency (one English source, different "
        "translations), twins (twins whose translations differ), state (ticks and \"has "
        "translation\" bits that disagree with the text), terminology (a dictionary term of the "
        "source whose Russian equivalents the translation lacks, compared by stems), "
        "placeholders, numbers and punctuation. One finding per line: set, record number as "
        "the editor's Go! box takes it, check, source, translation, what is wrong, separated "
        "by tabs. Exit status 1 when there are findings.");
    AddSetOption(*command, options->sets, "Check only this set (M, U or V; repeatable)");
    command
        ->add_option("--check", options->checks,
                     "Only these checks, comma-separated: consistency, twins, state, "
                     "terminology, placeholders, numbers, punctuation")
        ->type_name("NAME,...");
    command->add_flag("--summary", options->summary,
                      "Add per set the share translated and checked and the findings per check");
    command->add_flag("--bookmarks", options->bookmarks,
                      "List the bookmarked records under the state check");
    AddJsonFlag(*command, options->json);
    command
        ->add_option("--html", options->html,
                     "Write the report as one self-contained HTML page, a sortable table per "
                     "check, to FILE")
        ->type_name("FILE")
        ->excludes("--json");
    return {command, DatabaseUse::read, nullptr,
            [options](layout::Database* database) { return RunQa(*database, *options); }};
}
