// The main window's table-set combo box lists the database layout's sets, in the layout's
// order, so that item i opens set i.
#include <gtest/gtest.h>

#include <string>

#include "layout/db_layout.h"
#include "res/dialog_templates.h"
#include "res/resource.h"

TEST(TableSetItems, TheComboItemsOfTheMainWindowAreTheLayoutsSets) {
    const res::DialogTemplate* main = res::FindDialogTemplate(res::IDD_EDITOR_DIALOG);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->comboItemCount, size_t{layout::kTableSetCount});
    for (size_t i = 0; i < main->comboItemCount; ++i) {
        EXPECT_EQ(main->comboItems[i].controlId, res::IDC_TABLE_SET);
        EXPECT_EQ(std::string(main->comboItems[i].text), layout::kTableSets[i].comboItem) << i;
    }
}
