// Reading a whole file into memory.
#pragma once

#include <optional>
#include <string>

// The file's bytes; nullopt when it cannot be opened or read to its end.
std::optional<std::string> ReadFileContents(const std::string& path);
