// Fuzz target: one glossary file, read as the terminology check reads it (TBX, CSV or TSV by
// its contents, since the scratch file's name has no ending), then indexed, and every term
// looked up in the terms themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch_file.h"
#include "qa/glossary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile file("glossary");
    static qa::RussianStemmer stemmer;
    if (!file.Write(data, size)) {
        return 0;
    }
    qa::GlossaryFile glossary;
    std::string error;
    if (!qa::ReadGlossary(file.GetPath(), glossary, error)) {
        return 0;
    }
    const qa::TermIndex index(glossary.entries, stemmer);
    for (const qa::DictionaryEntry& entry : glossary.entries) {
        for (const qa::TermIndex::TermId term : index.FindTerms(entry.english)) {
            index.IsRendered(term, index.StemsOf(entry.article, stemmer));
        }
    }
    return 0;
}
