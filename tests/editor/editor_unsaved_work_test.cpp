// Typing that the end of the session interrupts is kept beside the tables, never in them, and
// offered back at the next start.
#include <gtest/gtest.h>

#include "codepage/cp1251.h"
#include "layout/unsaved_work.h"
#include "tests/editor/editor_window_fixture.h"

namespace {

constexpr int kSetU = 1;

class UnsavedWork : public EditorWindowFixture {
protected:
    void SetUp() override {
        TestTableSet contents = NumberedTableSet(4);
        contents.savedPosition = 3;
        m_db.WriteTableSet(0, NumberedTableSet(2));
        m_db.WriteTableSet(kSetU, contents);
    }
};

TEST_F(UnsavedWork, TheEndOfTheSessionKeepsTheTypingOutOfTheTables) {
    ASSERT_TRUE(Open());
    ChooseTableSet(kSetU);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetU);
    Clear(res::IDC_RUSSIAN);
    Type(res::IDC_RUSSIAN, "Несохраненный перевод");

    m_dialog.SendMessage(WM_ENDSESSION, TRUE, 0);

    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(m_db.ReadLinkStore(kSetU), store);
    const auto work = layout::LoadUnsavedWork(layout::kDbFolder);
    ASSERT_TRUE(work.has_value());
    EXPECT_EQ(work->tableSet, kSetU);
    EXPECT_EQ(work->record, 3u);
    EXPECT_EQ(work->translation, cp1251::FromUtf8Literal("Несохраненный перевод"));
    EXPECT_EQ(work->comment, "Note 3");
}

TEST_F(UnsavedWork, NothingIsKeptWithoutTyping) {
    ASSERT_TRUE(Open());
    m_dialog.SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(layout::LoadUnsavedWork(layout::kDbFolder).has_value());
}

TEST_F(UnsavedWork, YesAtTheNextStartPutsTheTypingBackUnsaved) {
    ASSERT_TRUE(layout::SaveUnsavedWork(layout::kDbFolder,
                                        {kSetU, 3, cp1251::FromUtf8Literal("Вернулся"), "Note 3"}));
    m_boxes.QueueAnswers({IDYES});
    ASSERT_TRUE(Open());

    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_NE(Questions()[0].text.find("U_English_10"), std::string::npos);
    EXPECT_EQ(Position(), "3 / 4");
    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Вернулся");
    EXPECT_FALSE(layout::LoadUnsavedWork(layout::kDbFolder).has_value());

    m_boxes.QueueAnswers({IDNO, IDNO});
    Click(res::IDC_FORWARD);  // the usual question follows
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions()[1].caption, "Last chance!");
}

TEST_F(UnsavedWork, NoAtTheNextStartDiscardsIt) {
    ASSERT_TRUE(layout::SaveUnsavedWork(layout::kDbFolder, {kSetU, 3, "x", ""}));
    m_boxes.QueueAnswers({IDNO});
    ASSERT_TRUE(Open());

    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод 1");  // set M's saved record, as always
    EXPECT_FALSE(layout::LoadUnsavedWork(layout::kDbFolder).has_value());
}

}  // namespace
