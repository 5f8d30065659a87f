// norvexdb qa: the quality checks a reviewer runs over the translations (qa/qa_run.h).
#include <iostream>
#include <sstream>

#include "qa/finding.h"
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

int RunQa(const Program& program, const QaCommandOptions& options) {
    if (const int status = RequireDatabaseFolder(program.root)) {
        return status;
    }
    qa::QaOptions run;
    run.folder = program.root;
    if (!options.sets.empty()) {
        run.sets = ChosenSets(options.sets);
    }
    if (!options.checks.empty()) {
        std::string unknown;  // --check's validator has seen every name
        run.checks = *qa::CheckSelection::Parse(options.checks, unknown);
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
    const int status = qa::RunQa(run, std::cout, notes);
    std::istringstream lines(notes.str());
    for (std::string line; std::getline(lines, line);) {
        Note(line);
    }
    return status;
}

// --check's validator: every name of the comma-separated list is a check's. Its description,
// the list of names in braces, joins the option's type name for the help and the completion.
CLI::Validator CheckNames() {
    std::string names;
    for (const qa::Check check : qa::kAllChecks) {
        names += (names.empty() ? "" : ",") + std::string(qa::CheckName(check));
    }
    return CLI::Validator(
        [](const std::string& list) -> std::string {
            std::string unknown;
            if (qa::CheckSelection::Parse(list, unknown)) {
                return {};
            }
            return unknown.empty() ? "names no check" : "no check is called \"" + unknown + "\"";
        },
        "{" + names + "}");
}

}  // namespace

void AddQaCommand(CLI::App& app, Program& program) {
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
    command->add_option("--check", options->checks, "Only these checks, comma-separated")
        ->check(CheckNames())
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
    command->callback([&program, options] { program.status = RunQa(program, *options); });
}
