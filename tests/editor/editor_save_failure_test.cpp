// Saves that fail in the main window: every failing write, flush or journal step of a save is
// told in a message box with the file and the system's error, the files stay as they were, and
// the typing stays in its control so that it can be saved again.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/support/recording_file_system.h"

namespace {

constexpr int kSetM = 0;

class SaveFailures : public EditorWindowFixture {
protected:
    void SetUp() override {
        TestTableSet contents = NumberedTableSet(3);
        contents.savedPosition = 2;
        m_db.WriteTableSet(kSetM, contents);
    }

    std::vector<uint8_t> Files() const {
        std::vector<uint8_t> files = m_db.ReadLinkStore(kSetM);
        const std::vector<uint8_t> table = m_db.ReadLinkTableBody(kSetM);
        files.insert(files.end(), table.begin(), table.end());
        return files;
    }

    // The last message box, which must tell of a failed save with the system's error text.
    void ExpectToldOfFailure(size_t boxesBefore, int error) {
        ASSERT_EQ(Questions().size(), boxesBefore + 1);
        const MessageBoxRequest& box = Questions().back();
        EXPECT_EQ(box.caption, kProgramTitle);
        EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
        EXPECT_NE(box.text.find("DB/"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(std::strerror(error)), std::string::npos) << box.text;
    }
};

TEST_F(SaveFailures, EveryFailingCallOfASaveIsToldAndLosesNothing) {
    ASSERT_TRUE(Open());
    Clear(res::IDC_RUSSIAN);
    Type(res::IDC_RUSSIAN, "Новый перевод");
    size_t failures = 0;
    for (const int error : {ENOSPC, EIO}) {
        for (size_t call = 0;; ++call) {
            SCOPED_TRACE(std::string(std::strerror(error)) + ", call " + std::to_string(call));
            const size_t boxes = Questions().size();
            const std::vector<uint8_t> before = Files();
            {
                RecordingFileSystem failing;
                failing.FailAt(call, error);
                Click(res::IDC_UPDATE);
            }
            if (Questions().size() == boxes) {
                break;  // no call failed: the save went through
            }
            ExpectToldOfFailure(boxes, error);
            EXPECT_EQ(Text(res::IDC_RUSSIAN), "Новый перевод");
            EXPECT_EQ(Files(), before);
            ++failures;
            if (HasFailure()) {
                return;
            }
        }
        // The next round starts from the text as it was.
        Clear(res::IDC_RUSSIAN);
        Type(res::IDC_RUSSIAN, "Перевод 2");
        Click(res::IDC_UPDATE);
        Clear(res::IDC_RUSSIAN);
        Type(res::IDC_RUSSIAN, "Новый перевод");
    }
    EXPECT_GE(failures, 2 * 10u);
    RecordProperty("failed_calls", static_cast<int>(failures));
}

TEST_F(SaveFailures, AFailedSaveOnTheWayToTheNextRecordStaysOnTheRecord) {
    ASSERT_TRUE(Open());
    const std::vector<uint8_t> before = Files();
    Clear(res::IDC_RUSSIAN);
    Type(res::IDC_RUSSIAN, "Перевод 2!");
    {
        RecordingFileSystem failing;
        failing.FailAt(1, ENOSPC);  // the journal's first write
        Click(res::IDC_FORWARD);    // "Last chance!" is answered Yes
    }
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions()[0].caption, "Last chance!");
    ExpectToldOfFailure(1, ENOSPC);
    EXPECT_EQ(Position(), "2 / 3");
    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод 2!");
    EXPECT_EQ(Files(), before);

    Click(res::IDC_FORWARD);
    EXPECT_EQ(Position(), "3 / 3");
    Close();
    EXPECT_EQ(m_db.ReadLinkText(kSetM, m_db.ReadLinkRecord(kSetM, 2).text), "Перевод 2!");
}

TEST_F(SaveFailures, AFailedTickShowsTheStateTheRecordStillHolds) {
    ASSERT_TRUE(Open());
    const std::vector<uint8_t> before = Files();
    {
        RecordingFileSystem failing;
        failing.FailAt(0, EIO);
        Click(res::IDC_CHECKED);
    }
    ExpectToldOfFailure(0, EIO);
    EXPECT_FALSE(IsTicked(res::IDC_CHECKED));
    EXPECT_EQ(Files(), before);
}

}  // namespace
