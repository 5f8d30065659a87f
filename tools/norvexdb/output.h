// What the commands share in what they print: exit statuses, the one-line reason of a failure,
// texts of the database in UTF-8, JSON documents, and progress on a terminal.
//
// Standard output carries the command's data (text, or one JSON document with --json);
// standard error carries failures, notes and progress. Texts of the database are code page 1251
// and are printed in UTF-8.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "layout/database_files.h"

enum ExitStatus : int {
    kExitOk = 0,        // all is well
    kExitProblems = 1,  // the command found problems (check), or nothing (find)
    kExitFailure = 2,   // a usage error, or a database that cannot be read or written
};

// Prints "norvexdb: WHAT: REASON" on standard error and returns kExitFailure. It and Note clear
// the progress line first.
int Fail(const std::string& what, const std::string& reason);
int Fail(const layout::ReadFailure& failure);
// Prints "norvexdb: NOTE" on standard error.
void Note(const std::string& note);

// Adds --json to a command: print one JSON document instead of text.
void AddJsonFlag(CLI::App& command, bool& json);

// Prints a JSON document on standard output, in UTF-8.
void PrintJson(const nlohmann::json& document);

// A text of the database in UTF-8.
std::string Utf8(std::string_view cp1251);
// A "TIMESTAMP" as an ISO 8601 time in UTC ("2004-03-14T12:30:10Z").
std::string IsoTime(uint32_t stamp);

bool IsTerminal(int fd);

// Progress of a long piece of work, shown on standard error only when that is a terminal and
// only once the work has taken longer than a moment, updated a few times a second; the line is
// cleared when the object goes, and before anything else the program prints on standard error
// (Fail, Note). A command that prints on standard output while its progress lives hides it
// first. One progress lives at a time.
class Progress {
public:
    explicit Progress(std::string what);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress();

    // fraction: the share done, from 0 to 1.
    void Show(double fraction);
    // Clears the line, so that something else can be printed; the next Show draws it again.
    void Hide();
    // A callback for the layout library's progress reports.
    std::function<void(double)> Callback() {
        return [this](double fraction) { Show(fraction); };
    }

private:
    std::string m_strWhat;
    bool m_bTerminal;
    bool m_bShown = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
};
