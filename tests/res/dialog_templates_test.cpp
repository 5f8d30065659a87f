#include "res/dialog_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "res/resource.h"

namespace res {
namespace {

std::span<const ControlTemplate> Controls(const DialogTemplate& dialog) {
    return {dialog.controls, dialog.controlCount};
}

const ControlTemplate* FindControl(const DialogTemplate& dialog, int id) {
    for (const ControlTemplate& control : Controls(dialog)) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

struct DialogCase {
    const char* name;
    int id;
    const char* caption;
    size_t controlCount;
};

class DialogTemplateTest : public testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override {
        dialog_ = FindDialogTemplate(GetParam().id);
        ASSERT_NE(dialog_, nullptr);
    }
    const DialogTemplate& Dialog() const { return *dialog_; }

private:
    const DialogTemplate* dialog_ = nullptr;
};

TEST_P(DialogTemplateTest, HasItsCaptionAndEveryControl) {
    const DialogTemplate& dialog = Dialog();
    EXPECT_EQ(dialog.id, GetParam().id);
    EXPECT_STREQ(dialog.caption, GetParam().caption);
    EXPECT_EQ(dialog.controlCount, GetParam().controlCount);
}

// Two controls with one id would make the second unreachable by id.
TEST_P(DialogTemplateTest, ControlIdsAreUnique) {
    std::set<int> seen;
    for (const ControlTemplate& control : Controls(Dialog())) {
        if (control.id != IDC_STATIC) {
            EXPECT_TRUE(seen.insert(control.id).second) << "id " << control.id;
        }
    }
}

// A mistyped position or size puts a control partly outside its window. A combo box's height
// includes its drop-down list, which may reach past the window.
TEST_P(DialogTemplateTest, ControlsLieInsideTheDialog) {
    const DialogTemplate& dialog = Dialog();
    for (const ControlTemplate& control : Controls(dialog)) {
        const int bottom =
            control.kind == ControlKind::ComboBox ? control.y : control.y + control.cy;
        EXPECT_GE(control.x, 0) << "id " << control.id;
        EXPECT_GE(control.y, 0) << "id " << control.id;
        EXPECT_LE(control.x + control.cx, dialog.cx) << "id " << control.id;
        EXPECT_LE(bottom, dialog.cy) << "id " << control.id;
    }
}

// Enter presses the default button, so each window has exactly one.
TEST_P(DialogTemplateTest, HasOneDefaultButton) {
    int defaults = 0;
    for (const ControlTemplate& control : Controls(Dialog())) {
        if (control.kind == ControlKind::PushButton && (control.style & 0xF) == BS_DEFPUSHBUTTON) {
            ++defaults;
        }
    }
    EXPECT_EQ(defaults, 1);
}

TEST_P(DialogTemplateTest, ComboItemsBelongToAComboBox) {
    const DialogTemplate& dialog = Dialog();
    for (const ComboItem& item : std::span(dialog.comboItems, dialog.comboItemCount)) {
        const ControlTemplate* combo = FindControl(dialog, item.controlId);
        ASSERT_NE(combo, nullptr) << item.text;
        EXPECT_EQ(combo->kind, ControlKind::ComboBox) << item.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplateTest,
                         testing::Values(DialogCase{"Editor", IDD_EDITOR_DIALOG, "NorvexDB Editor",
                                                    26},
                                         DialogCase{"Twins", IDD_TWINS_DIALOG, "Twins", 19},
                                         DialogCase{"FirstStart", IDD_FIRST_START,
                                                    "NorvexDB Editor — папка базы данных", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTemplates, UnknownIdGivesNull) {
    EXPECT_EQ(FindDialogTemplate(0), nullptr);
    EXPECT_EQ(FindDialogTemplate(102), nullptr);
    EXPECT_EQ(FindDialogTemplate(IDI_PROGRAM), nullptr);
}

// The Twins lists carry exactly these list-view bits; the window's own bits sit above them.
TEST(DialogTemplates, TwinsListsHaveTheirListStyle) {
    const DialogTemplate* twins = FindDialogTemplate(IDD_TWINS_DIALOG);
    ASSERT_NE(twins, nullptr);
    for (int id : {IDC_TWINS_LEFT, IDC_TWINS_RIGHT}) {
        const ControlTemplate* list = FindControl(*twins, id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->style & 0xFFFF, 0x918Du) << "id " << id;
    }
}

}  // namespace
}  // namespace res
