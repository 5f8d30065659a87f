// The start from the desktop's launcher (--user-database): the user's database folder, and the
// first-start dialog when it holds no database (write the demo database there, choose another
// folder, or quit), in-process with a scripted folder dialog and scripted message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/editor_app.h"
#include "app/user_database.h"
#include "codepage/cp1251.h"
#include "layout/db_layout.h"
#include "platform/qt/native_control.h"
#include "platform/test_seams.h"
#include "res/resource.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The built-in texts only: quick, and the same on every machine.
const DemoSources kBuiltInTexts = {"/nonexistent/locale", "/nonexistent/dictd", 0};

// The button with this control id in a window shown now; null while there is none.
QAbstractButton* ShownButton(int id) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const platform::NativeControl* control = platform::NativeControl::Of(button);
            if (control != nullptr && control->Id() == id) {
                return button;
            }
        }
    }
    return nullptr;
}

// Clicks the buttons in turn from the dialog's own loop: each once it is shown and enabled,
// the next once the click's handler has returned.
void ClickInTurn(std::vector<int> ids) {
    if (ids.empty()) {
        return;
    }
    QTimer::singleShot(10, [ids] {
        QAbstractButton* button = ShownButton(ids.front());
        if (button == nullptr || !button->isEnabled()) {
            ClickInTurn(ids);
            return;
        }
        button->click();
        ClickInTurn(std::vector<int>(ids.begin() + 1, ids.end()));
    });
}

// A home, a data folder and a settings folder of the test's own, and the start's current
// folder put back afterwards.
class FirstStart : public testing::Test {
protected:
    FirstStart() : m_previous(fs::current_path()) {
        ::setenv("HOME", m_home.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_home.File("data").c_str(), 1);
        m_app.WriteProfileString("Database", "Folder", "");
    }
    ~FirstStart() override { fs::current_path(m_previous); }

    std::string DataFolder() const { return m_home.File("data/norvexdb"); }

    std::string LastBox() const {
        return m_boxes.Shown().empty() ? std::string()
                                       : cp1251::ToUtf8(m_boxes.Shown().back().text);
    }

    TempDir m_home;
    test_seams::ScriptedMessageBoxes m_boxes;
    test_seams::ScriptedFolderPicker m_folders;
    CEditorApp m_app;
    const fs::path m_previous;
};

bool HoldsWholeDemoDatabase(const fs::path& folder) {
    const std::vector<fs::path> expected = {
        folder / layout::kDictionary.dbf, folder / layout::kDictionary.dbv,
        folder / layout::kTableSets[0].link.dbf, folder / layout::kTableSets[2].mapper.dbf};
    for (const fs::path& file : expected) {
        if (!fs::is_regular_file(file)) {
            return false;
        }
    }
    // Nothing but DB/ is left beside it: the writing's own folder is gone.
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == 1;
}

TEST_F(FirstStart, TheUserDatabaseFolderIsTheDataFolderOrTheOneChosen) {
    EXPECT_EQ(UserDatabaseFolder(m_app), DataFolder());
    ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not a base folder by the standard
    EXPECT_EQ(UserDatabaseFolder(m_app), m_home.File(".local/share/norvexdb"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDatabaseFolder(m_app), m_home.File(".local/share/norvexdb"));
    ASSERT_TRUE(m_app.WriteProfileString("Database", "Folder", "/srv/переводы"));
    EXPECT_EQ(UserDatabaseFolder(m_app), "/srv/переводы");
}

TEST_F(FirstStart, AFolderHoldingADatabaseOpensWithoutTheDialog) {
    fs::create_directories(fs::path(DataFolder()) / "DB");
    m_app.m_arguments = {kUserDatabaseOption};
    EXPECT_TRUE(m_app.EnterDatabaseFolder());
    EXPECT_EQ(fs::current_path(), DataFolder());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(FirstStart, TheDemoDatabaseIsWrittenIntoTheEmptyDataFolder) {
    ClickInTurn({res::IDC_WRITE_DEMO});
    ASSERT_TRUE(EnterUserDatabaseFolder(m_app, kBuiltInTexts)) << LastBox();
    EXPECT_EQ(fs::current_path(), DataFolder());
    EXPECT_TRUE(HoldsWholeDemoDatabase(DataFolder()));
    EXPECT_TRUE(m_boxes.Shown().empty()) << LastBox();
    EXPECT_EQ(UserDatabaseFolder(m_app), DataFolder());
}

TEST_F(FirstStart, AFolderChosenThatHoldsADatabaseOpensAndIsRemembered) {
    const TempDir chosen;
    fs::create_directory(chosen.Path() / "DB");
    m_folders.QueueAnswers({chosen.Path().string()});
    ClickInTurn({res::IDC_CHOOSE_FOLDER});
    ASSERT_TRUE(EnterUserDatabaseFolder(m_app, kBuiltInTexts));
    EXPECT_EQ(fs::current_path(), chosen.Path());
    EXPECT_EQ(UserDatabaseFolder(m_app), chosen.Path().string());
    EXPECT_FALSE(fs::exists(DataFolder())) << "nothing is written where nothing was asked";
    ASSERT_EQ(m_folders.Shown().size(), 1u);
    EXPECT_EQ(m_folders.Shown()[0].folder, DataFolder()) << "the dialog opens where it stands";
}

TEST_F(FirstStart, AFolderChosenWithoutADatabaseGetsTheDemoDatabase) {
    const TempDir chosen;
    m_folders.QueueAnswers({std::nullopt, chosen.Path().string()});
    ClickInTurn({res::IDC_CHOOSE_FOLDER, res::IDC_CHOOSE_FOLDER, res::IDC_WRITE_DEMO});
    ASSERT_TRUE(EnterUserDatabaseFolder(m_app, kBuiltInTexts)) << LastBox();
    EXPECT_EQ(fs::current_path(), chosen.Path());
    EXPECT_TRUE(HoldsWholeDemoDatabase(chosen.Path()));
    EXPECT_EQ(UserDatabaseFolder(m_app), chosen.Path().string());
    EXPECT_FALSE(fs::exists(DataFolder()));
}

TEST_F(FirstStart, QuittingWritesNothingAndEndsTheStart) {
    ClickInTurn({res::IDC_FIRST_START_QUIT});
    m_app.m_arguments = {kUserDatabaseOption};
    EXPECT_FALSE(m_app.EnterDatabaseFolder());
    EXPECT_FALSE(fs::exists(DataFolder()));
    EXPECT_EQ(fs::current_path(), m_previous);
}

// A data folder that cannot be made (a file stands in its way): the box says why, nothing is
// left behind, and the dialog stays for another choice.
TEST_F(FirstStart, AWriteThatFailsIsToldAndTheDialogStays) {
    std::ofstream(m_home.File("data")) << "a file, not a folder";
    ClickInTurn({res::IDC_WRITE_DEMO, res::IDC_FIRST_START_QUIT});
    EXPECT_FALSE(EnterUserDatabaseFolder(m_app, kBuiltInTexts));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(LastBox().find("записать не удалось"), std::string::npos) << LastBox();
    EXPECT_NE(LastBox().find(m_home.File("data")), std::string::npos) << LastBox();
    EXPECT_TRUE(fs::is_regular_file(m_home.File("data")));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application's settings go to a folder of the test's own, fixed before the first use.
    static const TempDir settings;
    ::setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);
    QApplication toolkit(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
