// norvexdb: the command-line companion of the editor, over the same database folder DB/.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"
#include "tools/norvexdb/output_relay.h"

namespace {

using AddCommand = Command (*)(CLI::App&);

// The commands, in the order the help lists them.
constexpr AddCommand kCommands[] = {
    AddInfoCommand,
    AddCheckCommand,
    AddStatsCommand,
    AddFindCommand,
    AddCompactCommand,
    AddExportCommand,
    AddExportDictionaryCommand,
    AddImportCommand,
    AddQaCommand,
    AddCompletionCommand,
};

// A usage error on one line, naming what was wrong.
std::string UsageError(const CLI::App*, const CLI::Error& error) {
    return std::string("norvexdb: ") + error.what() + " (see norvexdb --help)\n";
}

struct GlobalOptions {
    std::string root = ".";  // --db: the folder that holds DB/
};

// A writing command's --wait, added to each by the program.
struct WaitOption {
    double seconds = 0;
};

layout::DatabaseOptions OptionsFor(const Command& command, const WaitOption& wait) {
    layout::DatabaseOptions options;
    const bool writes =
        command.use == DatabaseUse::write && !(command.dryRun != nullptr && *command.dryRun);
    options.access = writes ? layout::Access::write : layout::Access::read;
    options.holder = "norvexdb " + command.subcommand->get_name();
    options.wait = std::chrono::milliseconds(static_cast<int64_t>(wait.seconds * 1000));
    options.recover = command.use != DatabaseUse::inspect;
    return options;
}

// Says on standard error what the opening put right.
void NoteRecovery(const layout::Database& database) {
    if (database.Recovered().compact) {
        Note(database.Folder() + ": finished a compact that a crash had interrupted");
    }
    if (database.Recovered().change) {
        Note(database.Folder() + ": undid a change that a crash had interrupted");
    }
}

int Run(const Command& command, const GlobalOptions& global, const WaitOption& wait) {
    if (command.use == DatabaseUse::none) {
        return command.run(nullptr);
    }
    layout::OpenError error;
    const std::unique_ptr<layout::Database> database =
        layout::Database::Open(global.root, OptionsFor(command, wait), error);
    if (!database) {
        return Fail(error.file, error.reason);
    }
    NoteRecovery(*database);
    int status = command.run(database.get());
    if (const layout::WriteError closing = database->Close()) {
        status = Fail(closing.file, closing.Reason() + " (when closing the database)");
    }
    return status;
}

// The command's status, unless its output did not reach standard output.
int FinishOutput(int status, OutputRelay& relay) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout;
    const int error = flushed ? relay.Finish() : errno;
    if (!flushed || error != 0) {
        return Fail("standard output", error != 0 ? std::strerror(error) : "cannot be written");
    }
    return status;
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
    GlobalOptions global;
    app.add_option("--db", global.root, "The folder that holds DB/ (default: the current one)")
        ->type_name("FOLDER");
    app.set_help_all_flag("--help-all", "Print the help of every command");
    app.set_version_flag("--version", NORVEXDB_VERSION);
    app.require_subcommand(0, 1);
    app.fallthrough();
    app.failure_message(UsageError);
    std::vector<Command> commands;
    WaitOption wait;
    for (const AddCommand add : kCommands) {
        commands.push_back(add(app));
        if (commands.back().use == DatabaseUse::write) {
            commands.back()
                .subcommand
                ->add_option("--wait", wait.seconds,
                             "Wait up to SECONDS for the editor or another writing command to "
                             "close the database (default: refuse at once)")
                ->type_name("SECONDS")
                ->check(CLI::NonNegativeNumber);
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? kExitOk : kExitFailure;
    } catch (const std::exception& error) {
        return Fail("norvexdb", error.what());
    }
    for (const Command& command : commands) {
        if (!command.subcommand->parsed()) {
            continue;
        }
        OutputRelay relay;
        try {
            return FinishOutput(Run(command, global, wait), relay);
        } catch (const std::exception& error) {
            return Fail("norvexdb", error.what());
        }
    }
    std::string names;
    for (const Command& command : commands) {
        names += (names.empty() ? "" : ", ") + command.subcommand->get_name();
    }
    Note("a command is required: " + names + " (see norvexdb --help)");
    return kExitFailure;
}
