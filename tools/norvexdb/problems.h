// Printing the problems that the integrity check found: check prints them, and compact when it
// refuses a damaged set.
#pragma once

#include <nlohmann/json.hpp>

#include "layout/integrity.h"

// One line per problem on standard output: "FILE: record N: FIELD: MESSAGE", the record and
// the field left out when the problem has none; then a line per file whose further problems
// were only counted.
void PrintProblems(const layout::IntegrityReport& report);
// The problems as a JSON array of {"file", "record" (or null), "field" (or null), "message"}.
nlohmann::json ProblemsJson(const layout::IntegrityReport& report);
