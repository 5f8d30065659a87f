// How a command joins norvexdb.
//
// Every command lives in a source file of its own and is added to the program by a function
//     Command AddXxxCommand(CLI::App& app);
// that adds a subcommand to app, with its options and its --help text, and returns what the
// command needs of the database and what it runs. main.cpp keeps the table of these functions
// in the order the help lists them and does what every command needs done, once:
//   - opens the database (the global --db FOLDER, layout/database.h) as the command needs it,
//     putting right what a crash interrupted and saying so on standard error; a writing
//     command takes the database's lock, waiting --wait SECONDS for another writer (the
//     dispatcher adds the option), and is refused, naming the holder, while one has it;
//   - runs the command, which returns its exit status (output.h: 0 all is well, 1 the command
//     found problems, 2 a usage error or a database that cannot be read or written);
//   - closes the database: a failure there (a journal that cannot be removed) is exit 2 with
//     its reason, even after the command's own work stood;
//   - makes sure the output reached standard output: a failure to write it (a full device, a
//     closed descriptor) is exit 2 with the system's reason; a pager that quits ends the
//     program quietly, as it ends any program that writes into a pipe.
//
// A command that prints data takes --json (AddJsonFlag) and then prints one JSON document on
// standard output instead of its text. Commands never include Qt; a command may count or
// check the table sets on threads of their own, and prints from the main thread only.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

#include "layout/database.h"

// What a command needs of the database.
enum class DatabaseUse {
    none,     // nothing: the command does not open it
    read,     // reading, beside a writer if one has it open
    inspect,  // reading, leaving interrupted work for the command to report (check)
    write,    // writing: the database's lock
};

struct Command {
    CLI::App* subcommand = nullptr;
    DatabaseUse use = DatabaseUse::read;
    // A writing command's --dry-run: when set, the command only reads.
    const bool* dryRun = nullptr;
    // Runs the command over the database, open as use says (null for DatabaseUse::none), and
    // returns its exit status.
    std::function<int(layout::Database*)> run;
};

Command AddInfoCommand(CLI::App& app);
Command AddCheckCommand(CLI::App& app);
Command AddStatsCommand(CLI::App& app);
Command AddFindCommand(CLI::App& app);
Command AddCompactCommand(CLI::App& app);
Command AddExportCommand(CLI::App& app);
Command AddExportDictionaryCommand(CLI::App& app);
Command AddImportCommand(CLI::App& app);
Command AddQaCommand(CLI::App& app);
// Prints the bash completion script of the whole program (every command and option of app).
Command AddCompletionCommand(CLI::App& app);
