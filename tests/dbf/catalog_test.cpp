#include "dbf/dbf_catalog.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

class CatalogTest : public testing::Test {
protected:
    CatalogTest() {
        DbfWriter writer({BinaryField("TEXT", 4)});
        writer.AddRecord(writer.NewRecord());
        for (const char* name : {"a.dbf", "b.dbf", "c.dbf"}) {
            writer.WriteFile(m_dir.File(name));
        }
    }
    std::string Path(const char* name) const { return m_dir.File(name); }

    TempDir m_dir;
};

}  // namespace

TEST_F(CatalogTest, OpensATableOnceUnderItsNameIgnoringCase) {
    CDbfCatalog catalog;
    CDbfTable* table = catalog.OpenTable("DIX_ER_TECHNICAL", Path("a.dbf").c_str(), nullptr,
                                         modeMapRead, modeNone);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsOpen());
    // A second request returns the open table, whatever its paths and modes.
    EXPECT_EQ(
        catalog.OpenTable("dix_er_technical", Path("b.dbf").c_str(), nullptr, modeFile, modeNone),
        table);
    EXPECT_EQ(catalog.FindTable("Dix_Er_Technical"), table);
    EXPECT_EQ(catalog.GetCount(), 1u);

    EXPECT_TRUE(catalog.CloseTable("dix_er_technical"));
    EXPECT_EQ(catalog.FindTable("DIX_ER_TECHNICAL"), nullptr);
    EXPECT_FALSE(catalog.CloseTable("DIX_ER_TECHNICAL"));
}

TEST_F(CatalogTest, RefusesWhatCannotBeOpened) {
    CDbfCatalog catalog;
    EXPECT_EQ(catalog.OpenTable("A", Path("a.dbf").c_str(), nullptr, modeNone, modeNone), nullptr);
    EXPECT_EQ(catalog.OpenTable("A", "", nullptr, modeMapRead, modeNone), nullptr);
    EXPECT_EQ(catalog.OpenTable("A", nullptr, nullptr, modeMapRead, modeNone), nullptr);
    EXPECT_EQ(catalog.OpenTable("A", Path("missing.dbf").c_str(), nullptr, modeMapRead, modeNone),
              nullptr);
    EXPECT_EQ(catalog.GetCount(), 0u);
}

TEST_F(CatalogTest, CloseTableClearsTheCallersPointer) {
    CDbfCatalog catalog;
    CDbfTable* table =
        catalog.OpenTable("A", Path("a.dbf").c_str(), nullptr, modeMapWrite, modeNone);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(catalog.CloseTable(table));
    EXPECT_EQ(table, nullptr);
    EXPECT_FALSE(catalog.CloseTable(table));
    // The file is free again: it can be mapped for writing once more.
    EXPECT_NE(catalog.OpenTable("A", Path("a.dbf").c_str(), nullptr, modeMapWrite, modeNone),
              nullptr);
}

TEST_F(CatalogTest, DestructionClosesEveryTableAndWritesHeadersBack) {
    {
        CDbfCatalog catalog;
        for (const char* name : {"a.dbf", "b.dbf", "c.dbf"}) {
            CDbfTable* table =
                catalog.OpenTable(name, Path(name).c_str(), nullptr, modeMapWrite, modeNone);
            ASSERT_NE(table, nullptr);
            table->SetCurrentRecord(9);
        }
        EXPECT_STREQ(catalog.GetTable(2)->GetName(), "c.dbf");
    }
    for (const char* name : {"a.dbf", "b.dbf", "c.dbf"}) {
        EXPECT_EQ(ReadWholeFile(Path(name))[24], 9) << name;
    }
}
