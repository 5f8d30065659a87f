#include "fuzz/integrity_database.h"

#include <array>

#include "tools/norvexdb-demo/builtin_texts.h"
#include "tools/norvexdb-demo/demo_database.h"

const std::vector<layout::TableSpec>& ReplaceableTables() {
    static const std::vector<layout::TableSpec> tables = {
        layout::kTableSets[0].link,   layout::kTableSets[0].english, layout::kTableSets[0].russian,
        layout::kTableSets[0].mapper, layout::kDictionary,
    };
    return tables;
}

bool WriteSoundDatabase(const std::string& root) {
    const DemoDatabase database(root);
    const std::array<TextSet, kSetCount> sets = ComposeTextSets(BuiltInCatalogs());
    std::string error;
    uint32_t twinGroups = 0;
    return database.CreateFolder(error) && database.WriteDictionary(BuiltInDictionary(), error) &&
           database.WriteTableSet(0, sets[0], twinGroups, error);
}
