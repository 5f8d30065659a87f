// norvexdb: the command-line companion of the editor, over the same database folder DB/.
#include <cstdio>
#include <exception>

#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"

namespace {

using AddCommand = void (*)(CLI::App&, Program&);

// The commands, in the order the help lists them.
constexpr AddCommand kCommands[] = {
    AddInfoCommand,    AddCheckCommand,     AddStatsCommand, AddFindCommand,
    AddCompactCommand, AddExchangeCommands, AddQaCommand,    AddCompletionCommand,
};

// A usage error on one line, naming what was wrong.
std::string UsageError(const CLI::App*, const CLI::Error& error) {
    return std::string("norvexdb: ") + error.what() + " (see norvexdb --help)\n";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app(
        "The command-line companion of NorvexDB Editor: information, integrity, statistics, "
        "search, compaction, exchange with other translation tools and quality checks of a "
        "translation database, the folder DB/ of the current directory or of --db FOLDER. Every "
        "command takes --help; those that print data take "
        "--json. Exit status: 0 all is well, 1 the command found problems, 2 a usage error or "
        "a database that cannot be read or written (with a one-line reason).",
        "norvexdb");
    Program program;
    app.add_option("--db", program.root, "The folder that holds DB/ (default: the current one)")
        ->type_name("FOLDER");
    app.set_help_all_flag("--help-all", "Print the help of every command");
    app.set_version_flag("--version", NORVEXDB_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();
    app.failure_message(UsageError);
    for (const AddCommand add : kCommands) {
        add(app, program);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? kExitOk : kExitFailure;
    } catch (const std::exception& error) {
        return Fail("norvexdb", error.what());
    }
    if (app.get_subcommands().empty()) {
        std::string commands;
        for (const CLI::App* command : app.get_subcommands({})) {
            commands += (commands.empty() ? "" : ", ") + command->get_name();
        }
        Note("a command is required: " + commands + " (see norvexdb --help)");
        return kExitFailure;
    }
    return program.status;
}
