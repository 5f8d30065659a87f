// The reports of a run (qa_run.h): plain text, JSON and one self-contained HTML page. The
// findings' texts are code page 1251; every report is UTF-8.
//
//   text  one line per finding, seven fields separated by tabs: set, record, check, source,
//         translation, message, key; a backslash, tab, line feed or carriage return inside a
//         field is written "\\", "\t", "\n", "\r". With the summary, lines beginning with "# "
//         follow.
//   json  {"findings": [{"set": "M", "record": 12, "check": "terminology", "key": "...",
//         "source": "...", "translation": "...", "message": "..."}, ...], "summary": {...}}.
//   html  the contents (findings per check and set), a filter by check and by set, the
//         progress of each set, the terms most often missed, a table per check, each sortable
//         by a click on a column's heading, and the texts of each record found, as
//         `norvexdb find` prints them, which its record numbers link to; no external file,
//         script or style, and no sideways scrolling in a window 1280 pixels wide.
#pragma once

#include <ostream>

#include "qa/qa_run.h"

namespace qa {

void WriteTextReport(std::ostream& out, const QaResult& result, bool withSummary);
void WriteJsonReport(std::ostream& out, const QaResult& result);
void WriteHtmlReport(std::ostream& out, const QaResult& result);

// The summary as the text report writes it, each line beginning with "# ".
void WriteTextSummary(std::ostream& out, const QaSummary& summary);

}  // namespace qa
