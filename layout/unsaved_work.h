// Unsaved work: the translation and comment that a translator typed into the shown record and
// did not save, kept when the program has to end without asking (the end of the desktop
// session, SIGTERM). They go to a file of their own beside the tables, never into the tables
// (nobody answered the question), and are offered back at the next start.
//
// The file, UnsavedWorkPath of the database folder, is text with lengths, so the texts keep
// every byte (code page 1251, line ends included):
//   NorvexDB unsaved work 1\n
//   set <0 M, 1 U, 2 V>\n
//   record <Link record number>\n
//   translation <byte count>\n<the bytes>\n
//   comment <byte count>\n<the bytes>\n
// It is written to a new file, made durable and then renamed over the old one, so it is whole
// or absent. A file that does not read whole is no unsaved work.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace layout {

struct UnsavedWork {
    int tableSet = 0;
    uint32_t record = 0;
    std::string translation;
    std::string comment;
};

std::string UnsavedWorkPath(const std::string& folder);

// Writes the work durably; false when a step fails (errno tells why).
bool SaveUnsavedWork(const std::string& folder, const UnsavedWork& work);
// The work kept in the folder; nothing when there is none or it does not read whole.
std::optional<UnsavedWork> LoadUnsavedWork(const std::string& folder);
// Removes the file; true when it is gone.
bool DiscardUnsavedWork(const std::string& folder);

}  // namespace layout
