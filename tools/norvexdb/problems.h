// Printing the findings of the integrity check: check prints them, and compact the damage of a
// set it leaves alone.
#pragma once

#include <nlohmann/json.hpp>

#include "layout/integrity.h"

// "damage" or "notice".
const char* KindName(layout::FindingKind kind);

// One line per finding on standard output, the damage first: "KIND: FILE: record N: FIELD:
// MESSAGE", the record and the field left out when the finding has none; then a line per file
// and kind whose further findings were only counted.
void PrintProblems(const layout::IntegrityReport& report);
// The findings as a JSON array of {"kind", "file", "record" (or null), "field" (or null),
// "message"}.
nlohmann::json ProblemsJson(const layout::IntegrityReport& report);
// The findings counted but not listed, as a JSON array of {"kind", "file", "count"}.
nlohmann::json OmittedJson(const layout::IntegrityReport& report);
