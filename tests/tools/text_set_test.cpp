#include "tools/norvexdb-demo/text_set.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A catalog of count messages "<name> <i>" translated "<name> ru <i>", then the extra ones.
MessageCatalog Catalog(const std::string& name, int count,
                       const std::vector<MessagePair>& extra = {}) {
    MessageCatalog catalog{name, {}};
    for (int i = 0; i < count; ++i) {
        catalog.messages.push_back(
            {name + " " + std::to_string(i), name + " ru " + std::to_string(i)});
    }
    catalog.messages.insert(catalog.messages.end(), extra.begin(), extra.end());
    return catalog;
}

// How many times each English text occurs in the set.
std::map<std::string, int> Occurrences(const TextSet& set) {
    std::map<std::string, int> counts;
    for (const SetText& text : set.texts) {
        ++counts[text.english];
    }
    return counts;
}

size_t TwinGroups(const TextSet& set) {
    size_t groups = 0;
    for (const auto& [text, count] : Occurrences(set)) {
        groups += count > 1 ? 1 : 0;
    }
    return groups;
}

TEST(TextSet, DealsTheCatalogsOutBySize) {
    const auto sets = ComposeTextSets(
        {Catalog("a", 2), Catalog("b", 5), Catalog("c", 1), Catalog("d", 4), Catalog("e", 3)});
    EXPECT_EQ(sets[0].blocks, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(sets[1].blocks, (std::vector<std::string>{"d", "c"}));
    EXPECT_EQ(sets[2].blocks, (std::vector<std::string>{"e"}));
    // Each catalog's messages in its order, then three texts repeated as twins.
    const std::vector<std::string> own = {"b 0", "b 1", "b 2", "b 3", "b 4", "a 0", "a 1"};
    ASSERT_EQ(sets[0].texts.size(), own.size() + 3);
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(sets[0].texts[i].english, own[i]);
        EXPECT_EQ(sets[0].texts[i].block, i < 5 ? 0 : 1);
    }
    for (const TextSet& set : sets) {
        EXPECT_EQ(TwinGroups(set), 3u);
    }
}

TEST(TextSet, TakesTwinsFromOtherCatalogsWithTheirTranslations) {
    const auto sets = ComposeTextSets({Catalog("alpha", 4, {{"Shared", "alpha ru"}}),
                                       Catalog("beta", 3, {{"Shared", "beta ru"}}),
                                       Catalog("gamma", 2, {{"Shared", "gamma ru"}})});
    const TextSet& set = sets[0];
    EXPECT_EQ(set.blocks, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    std::vector<std::pair<std::string, uint8_t>> shared;
    for (const SetText& text : set.texts) {
        if (text.english == "Shared") {
            shared.push_back({text.russian, text.block});
        }
    }
    EXPECT_EQ(shared, (std::vector<std::pair<std::string, uint8_t>>{
                          {"alpha ru", 0}, {"beta ru", 1}, {"gamma ru", 2}}));
    EXPECT_EQ(TwinGroups(set), 3u);  // "Shared" and two repeated texts of alpha
}

TEST(TextSet, SpreadsTheTextsOfALargeCatalog) {
    const auto sets = ComposeTextSets({Catalog("big", 1000)});
    const TextSet& set = sets[0];
    ASSERT_GE(set.texts.size(), kTextsPerCatalog);
    EXPECT_EQ(set.texts.front().english, "big 0");
    EXPECT_EQ(set.texts[kTextsPerCatalog - 1].english, "big 998");
    EXPECT_EQ(set.texts[300].english, "big 500");
    EXPECT_EQ(TwinGroups(set), (kTextsPerCatalog + kTwinShare - 1) / kTwinShare);
    // With a single catalog every set draws from it.
    EXPECT_EQ(sets[1].blocks, (std::vector<std::string>{"big"}));
    EXPECT_EQ(sets[2].blocks, (std::vector<std::string>{"big"}));
}

TEST(TextSet, NoCatalogGivesEmptySets) {
    for (const auto& catalogs :
         {std::vector<MessageCatalog>{}, std::vector<MessageCatalog>{Catalog("empty", 0)}}) {
        for (const TextSet& set : ComposeTextSets(catalogs)) {
            EXPECT_TRUE(set.texts.empty());
            EXPECT_TRUE(set.blocks.empty());
        }
    }
}

}  // namespace
