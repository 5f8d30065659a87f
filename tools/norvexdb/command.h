// How a command joins norvexdb.
//
// Every command lives in a source file of its own and is added to the program by a function
//     void AddXxxCommand(CLI::App& app, Program& program);
// that adds a subcommand to app, with its options, its --help text and a callback. The callback
// reads the global options from program (the root folder that holds DB/) and leaves its exit
// status in program.status (output.h: 0 all is well, 1 the command found problems, 2 a usage
// error or an unreadable database). main.cpp lists the Add functions in the order the help
// shows them; adding a command is a new source file, a line there and a line in CMakeLists.txt.
//
// A command that prints data takes --json (AddJsonFlag) and then prints one JSON document on
// standard output instead of its text. A command that writes the database first takes
// a WriteAccess (writing.h). Commands never include Qt; a command may
// count or check the table sets on threads of their own (each with tables of its own), and
// prints from the main thread only.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

struct Program {
    std::string root = ".";  // --db: the folder that holds DB/
    int status = 0;          // the exit status the command leaves
};

void AddInfoCommand(CLI::App& app, Program& program);
void AddCheckCommand(CLI::App& app, Program& program);
void AddStatsCommand(CLI::App& app, Program& program);
void AddFindCommand(CLI::App& app, Program& program);
void AddCompactCommand(CLI::App& app, Program& program);
// export, export-dictionary and import.
void AddExchangeCommands(CLI::App& app, Program& program);
void AddQaCommand(CLI::App& app, Program& program);
// Prints the bash completion script of the whole program (every command and option of app).
void AddCompletionCommand(CLI::App& app, Program& program);
