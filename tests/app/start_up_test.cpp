// The application object's steps before the main window: going to the database's folder given
// on the command line, and undoing a change that a crash interrupted.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "app/editor_app.h"
#include "codepage/cp1251.h"
#include "layout/change.h"
#include "layout/link_writes.h"
#include "layout/lock_file.h"
#include "platform/test_seams.h"
#include "tests/layout/opened_set.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/test_database.h"

namespace {

class StartUp : public testing::Test {
protected:
    StartUp() : m_home(std::filesystem::current_path()) {}
    ~StartUp() override { std::filesystem::current_path(m_home); }

    std::string LastBox() const {
        return m_boxes.Shown().empty() ? std::string()
                                       : cp1251::ToUtf8(m_boxes.Shown().back().text);
    }

    test_seams::ScriptedMessageBoxes m_boxes;
    CEditorApp m_app;
    const std::filesystem::path m_home;
};

TEST_F(StartUp, WithoutAFolderTheDatabaseIsThatOfTheCurrentFolder) {
    EXPECT_TRUE(m_app.EnterDatabaseFolder());
    EXPECT_EQ(std::filesystem::current_path(), m_home);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(StartUp, AFolderHoldingADatabaseBecomesTheCurrentOne) {
    TempDir folder;
    std::filesystem::create_directory(folder.Path() / "DB");
    m_app.m_arguments = {folder.Path().string()};

    EXPECT_TRUE(m_app.EnterDatabaseFolder());
    EXPECT_EQ(std::filesystem::current_path(), folder.Path());
}

TEST_F(StartUp, AFolderThatCannotBeUsedIsToldAndEndsTheStart) {
    TempDir empty;
    const std::string missing = (empty.Path() / "missing").string();
    const struct {
        std::vector<std::string> arguments;
        const char* told;
        std::string command;  // the command that writes the demo database there, if any
    } cases[] = {
        {{missing}, "не найдена", "norvexdb-demo " + missing},
        {{empty.Path().string()}, "нет базы данных", "norvexdb-demo " + empty.Path().string()},
        {{empty.Path().string(), "more"}, "одно необязательное значение", ""},
        {{"--user-database", "more"}, "--user-database", ""},
    };
    for (const auto& test : cases) {
        m_app.m_arguments = test.arguments;
        EXPECT_FALSE(m_app.EnterDatabaseFolder());
        EXPECT_NE(LastBox().find(test.told), std::string::npos) << LastBox();
        EXPECT_NE(LastBox().find(test.arguments.front()), std::string::npos) << LastBox();
        EXPECT_NE(LastBox().find(test.command), std::string::npos) << LastBox();
        std::filesystem::current_path(m_home);
    }
}

TEST_F(StartUp, AnInterruptedChangeIsUndoneAndTold) {
    TestDatabase db;
    db.WriteTableSet(0, NumberedTableSet(2));
    const std::vector<uint8_t> store = db.ReadLinkStore(0);
    {
        // A save, and then its journal put back as a crash after the writes leaves it.
        OpenedSet set;
        RecordingFileSystem recorder;
        ASSERT_FALSE(layout::StoreText(*set.link, 1, layout::kLinkText, "x", 2, 1));
        const std::string journal = layout::JournalPath(layout::kDbFolder);
        for (const FileOperation& operation : recorder.Operations()) {
            if (operation.kind == FileOperation::kWrite && operation.path == journal) {
                std::ofstream(journal, std::ios::binary)
                    .write(reinterpret_cast<const char*>(operation.bytes.data()),
                           static_cast<std::streamsize>(operation.bytes.size()));
                break;
            }
        }
    }
    ASSERT_NE(db.ReadLinkStore(0), store);
    EXPECT_TRUE(m_app.OpenDatabase());
    EXPECT_EQ(db.ReadLinkStore(0), store);
    EXPECT_FALSE(layout::HasInterruptedChange(layout::kDbFolder));
    EXPECT_NE(LastBox().find("отменено"), std::string::npos) << LastBox();

    m_app.m_pDatabase.reset();
    const size_t boxes = m_boxes.Shown().size();
    EXPECT_TRUE(m_app.OpenDatabase());  // nothing more to undo, nothing told
    EXPECT_EQ(m_boxes.Shown().size(), boxes);
}

TEST_F(StartUp, ADatabaseAnotherProgramWritesIsNotOpenedAndTheWriterNamed) {
    TestDatabase db;
    db.WriteTableSet(0, NumberedTableSet(2));
    layout::LockFile import;
    ASSERT_EQ(import.Acquire(layout::kDbFolder, "norvexdb import", std::chrono::milliseconds(0)),
              layout::LockFile::Result::acquired);
    EXPECT_FALSE(m_app.OpenDatabase());
    EXPECT_NE(LastBox().find("norvexdb import (process "), std::string::npos) << LastBox();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication toolkit(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
