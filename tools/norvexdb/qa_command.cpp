// norvexdb qa: the quality checks a reviewer runs over the translations (qa/qa_run.h). The
// library returns the findings; this command shows progress while it runs, prints the report
// and picks the exit status.
#include <fstream>
#include <iostream>

#include "qa/finding.h"
#include "qa/qa_run.h"
#include "qa/report_writers.h"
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
    std::vector<std::string> glossaries;
    std::vector<std::string> wordLists;
    std::string baseline;
    std::vector<std::string> ignore;
};

// The report the options ask for, on standard output or into the HTML file; false when it
// could not be written whole.
bool WriteReport(const QaCommandOptions& options, const qa::QaResult& result) {
    if (!options.html.empty()) {
        std::ofstream html(options.html, std::ios::binary | std::ios::trunc);
        qa::WriteHtmlReport(html, result);
        if (options.summary) {
            qa::WriteTextSummary(std::cout, result.summary);
        }
        return html.good() && std::cout.flush().good();
    }
    if (options.json) {
        qa::WriteJsonReport(std::cout, result);
    } else {
        qa::WriteTextReport(std::cout, result, options.summary);
    }
    return std::cout.flush().good();
}

int RunQa(const layout::Database& database, const QaCommandOptions& options) {
    qa::QaOptions run;
    if (!options.sets.empty()) {
        run.sets = ChosenSets(options.sets);
    }
    if (!options.checks.empty()) {
        std::string unknown;  // --check's validator has seen every name
        run.checks = *qa::CheckSelection::Parse(options.checks, unknown);
        run.checksNamed = true;
    }
    run.bookmarks = options.bookmarks;
    run.glossaries = options.glossaries;
    run.wordLists = options.wordLists;
    run.baseline = options.baseline;
    run.ignore = options.ignore;
    std::string error;
    std::optional<qa::QaResult> result;
    {
        Progress progress("qa");
        result = qa::RunQa(database, run, error, progress.Callback());
    }
    if (!result) {
        return Fail("qa", error);
    }
    for (const std::string& note : result->summary.notes) {
        Note("qa: " + note);
    }
    if (!WriteReport(options, *result)) {
        return Fail(options.html.empty() ? "standard output" : options.html,
                    "the report could not be written");
    }
    return result->findings.empty() ? kExitOk : kExitProblems;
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

Command AddQaCommand(CLI::App& app) {
    auto options = std::make_shared<QaCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "qa",
        "Quality checks of the translations: consistency (one English source, different "
        "translations), twins (twins whose translations differ), state (ticks and \"has "
        "translation\" bits that disagree with the text), terminology (a glossary term whose "
        "Russian equivalents the translation lacks, compared by stems; needs --glossary), usage "
        "(a word rendered otherwise than the set's translated records render it), spelling "
        "(words the Russian Hunspell dictionary does not know), placeholders, numbers, "
        "punctuation, whitespace, accelerators, doubled (words), brackets, literals (URLs, "
        "e-mail addresses, paths, options), capitals (the first letter's case) and length. One "
        "finding per line: set, record number as the editor's Go! box takes it, check, source, "
        "translation, what is wrong and the finding's key, separated by tabs. Exit status 1 "
        "when there are findings (with --baseline: new ones).");
    AddSetOption(*command, options->sets, "Check only this set (M, U or V; repeatable)");
    command->add_option("--check", options->checks, "Only these checks, comma-separated")
        ->check(CheckNames())
        ->type_name("NAME,...");
    command
        ->add_option("--glossary", options->glossaries,
                     "The terminology check's glossary: a TBX, CSV or TSV file of English terms "
                     "and their Russian equivalents, or \"dictionary\" for the database "
                     "dictionary's articles of one sense (repeatable)")
        ->type_name("FILE");
    command
        ->add_option("--words", options->wordLists,
                     "Words the spelling check accepts, one per line (repeatable)")
        ->type_name("FILE");
    command
        ->add_option("--baseline", options->baseline,
                     "Report only the findings that this earlier --json report does not hold")
        ->type_name("FILE");
    command
        ->add_option("--ignore", options->ignore,
                     "Leave out the findings judged false: keys one per line, lines of the text "
                     "report, or a --json report (repeatable)")
        ->type_name("FILE");
    command->add_flag("--summary", options->summary,
                      "Add per set the share translated and checked and the findings per check");
    command->add_flag("--bookmarks", options->bookmarks,
                      "List the bookmarked records under the state check");
    AddJsonFlag(*command, options->json);
    command
        ->add_option("--html", options->html,
                     "Write the report as one self-contained HTML page to FILE: contents, a "
                     "filter by check and set, a sortable table per check, each record's texts")
        ->type_name("FILE")
        ->excludes("--json");
    return {command, DatabaseUse::read, nullptr,
            [options](layout::Database* database) { return RunQa(*database, *options); }};
}
