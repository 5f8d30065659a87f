// Glossaries for the terminology check: the English terms a team has fixed and their Russian
// equivalents, from files other tools write.
//
//   TBX    TBX-Basic and TBX 2 ("martif": termEntry, langSet, tig or ntig/termGrp) and TBX 3
//          ("tbx": conceptEntry, langSec, termSec), as export-dictionary and translate-toolkit
//          write them. The language of a set of terms is its xml:lang ("en", "en-US"; "ru");
//          each English term of an entry is paired with the entry's Russian terms, or, in an
//          entry without Russian, with those of its one other language (translate-toolkit
//          names a language it was not told "xx"). A term whose administrative status says it
//          is deprecated, superseded or not recommended is no equivalent.
//   CSV    RFC 4180, comma- or tab-separated (by the file's ending: .tsv and .tab are
//          tab-separated; any other file whose first line has a tab and no comma too). A
//   TSV    header row may name the columns ("source" and "target", "en" and "ru", "english"
//          and "russian", in any case); without one, the first column is the English term and
//          the second the Russian.
//
// A file ending in .tbx or .xml, or beginning with '<', is read as TBX. Files are UTF-8 (a
// byte order mark is skipped). A pair whose terms code page 1251 cannot hold is left out and
// counted. The Russian side of a pair is read as an article (dictionary_article.h): "файл;
// документ" gives two equivalents.
#pragma once

#include <string>
#include <vector>

#include "qa/term_index.h"

namespace qa {

struct GlossaryFile {
    std::vector<DictionaryEntry> entries;  // code page 1251
    size_t unreadable = 0;                 // pairs left out: a term that code page 1251 cannot hold
};

// Reads a glossary file; false, with the reason for a person (UTF-8, naming the file and,
// where there is one, the line) in error, when it cannot be read or holds no pair.
bool ReadGlossary(const std::string& path, GlossaryFile& glossary, std::string& error);

}  // namespace qa
