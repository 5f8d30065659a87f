// Record navigation and display in the main window: the buttons and their bounds, "&Go!",
// the saved position, twins, switching the table set, and sets that cannot be shown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dbf/dbf_catalog.h"
#include "tests/editor/editor_window_fixture.h"

namespace {

constexpr int kSetM = 0;
constexpr int kSetU = 1;

std::string PositionOf(int record, int count) {
    return std::to_string(record) + " / " + std::to_string(count);
}

// A set of count numbered records that opens at record start.
TestTableSet SetOpeningAt(int count, int start) {
    TestTableSet contents = NumberedTableSet(count);
    contents.savedPosition = static_cast<uint32_t>(start);
    return contents;
}

class Navigation : public EditorWindowFixture {
protected:
    // Expects record of count on screen, with its own texts.
    void ExpectShown(int record, int count) {
        const std::string number = std::to_string(record);
        EXPECT_EQ(Position(), PositionOf(record, count));
        EXPECT_EQ(Text(res::IDC_GOTO_NUMBER), number);
        EXPECT_EQ(Text(res::IDC_ENGLISH), "Source " + number);
        EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод " + number);
        EXPECT_EQ(Text(res::IDC_COMMENT), "Note " + number);
    }

    void GoTo(const std::string& typed) {
        Clear(res::IDC_GOTO_NUMBER);
        Type(res::IDC_GOTO_NUMBER, typed);
        Click(res::IDC_GO);
    }
};

// One button pressed on one record of a set.
struct StepCase {
    const char* name;
    int count;
    int start;
    int button;
    int expected;
    bool beeps;
};

class Step : public Navigation, public testing::WithParamInterface<StepCase> {};

TEST_P(Step, MovesWithinTheRecordsAndBeepsAtTheBounds) {
    const StepCase& step = GetParam();
    m_db.WriteTableSet(kSetM, SetOpeningAt(step.count, step.start));
    ASSERT_TRUE(Open());
    ExpectShown(step.start, step.count);

    Click(step.button);

    ExpectShown(step.expected, step.count);
    EXPECT_EQ(Beeps(MB_ICONHAND), step.beeps ? 1u : 0u);
    EXPECT_TRUE(Questions().empty());
}

// A page is the count divided into pages of at most 256 records.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Step,
    testing::Values(
        StepCase{"PageForwardInAThousandIs250", 1000, 1, res::IDC_PAGE_FORWARD, 251, false},
        StepCase{"PageForwardPastTheEndStopsAtTheLast", 1000, 900, res::IDC_PAGE_FORWARD, 1000,
                 true},
        StepCase{"PageBackInAThousandIs250", 1000, 600, res::IDC_PAGE_BACK, 350, false},
        StepCase{"PageBackBelowOneStopsAtTheFirst", 1000, 100, res::IDC_PAGE_BACK, 1, true},
        StepCase{"PageIn257IsHalf", 257, 1, res::IDC_PAGE_FORWARD, 129, false},
        StepCase{"PageIn200IsTheWholeSet", 200, 50, res::IDC_PAGE_FORWARD, 200, true},
        StepCase{"ForwardIsOne", 10, 5, res::IDC_FORWARD, 6, false},
        StepCase{"ForwardOnTheLastStays", 10, 10, res::IDC_FORWARD, 10, true},
        StepCase{"BackIsOne", 10, 5, res::IDC_BACK, 4, false},
        StepCase{"BackOnTheFirstStays", 10, 1, res::IDC_BACK, 1, true},
        StepCase{"FirstNeverBeeps", 10, 1, res::IDC_FIRST, 1, false},
        StepCase{"LastNeverBeeps", 10, 10, res::IDC_LAST, 10, false},
        StepCase{"First", 10, 7, res::IDC_FIRST, 1, false},
        StepCase{"Last", 10, 3, res::IDC_LAST, 10, false}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// A text typed into the number field of a set of 10 shown at record 5, then "&Go!".
struct GoCase {
    const char* name;
    const char* typed;
    int expected;
    bool beeps;
};

class Go : public Navigation, public testing::WithParamInterface<GoCase> {};

TEST_P(Go, ShowsTheNumberTypedClampedWithABeep) {
    const GoCase& go = GetParam();
    m_db.WriteTableSet(kSetM, SetOpeningAt(10, 5));
    ASSERT_TRUE(Open());

    GoTo(go.typed);

    ExpectShown(go.expected, 10);
    EXPECT_EQ(Beeps(MB_ICONHAND), go.beeps ? 1u : 0u);
}

// The number is what the text begins with, as a C library conversion reads it.
INSTANTIATE_TEST_SUITE_P(
    NumberField, Go,
    testing::Values(GoCase{"Number", "8", 8, false},
                    GoCase{"LeadingBlanksAndSign", "  +7", 7, false},
                    GoCase{"DigitsBeforeOtherText", "3rd", 3, false},
                    GoCase{"TheLast", "10", 10, false}, GoCase{"Zero", "0", 1, true},
                    GoCase{"Negative", "-5", 1, true}, GoCase{"NoDigits", "abc", 1, true},
                    GoCase{"Empty", "", 1, true}, GoCase{"AboveTheCount", "11", 10, true},
                    GoCase{"BeyondAnInteger", "99999999999", 10, true}),
    [](const testing::TestParamInfo<GoCase>& info) { return info.param.name; });

TEST_F(Navigation, GoToTheShownRecordOnlyBeeps) {
    m_db.WriteTableSet(kSetM, SetOpeningAt(10, 5));
    ASSERT_TRUE(Open());
    Type(res::IDC_COMMENT, " edited");

    GoTo("5");

    EXPECT_EQ(Beeps(MB_ICONHAND), 1u);
    EXPECT_TRUE(Questions().empty());                    // no offer to save the edit
    EXPECT_EQ(Text(res::IDC_COMMENT), "Note 5 edited");  // and no redisplay
    m_boxes.QueueAnswers({IDNO});                        // closing asks about the edit
}

// The Link header's current record decides the record shown when the set opens.
struct SavedCase {
    const char* name;
    uint32_t saved;
    int expected;
};

class SavedPosition : public Navigation, public testing::WithParamInterface<SavedCase> {};

TEST_P(SavedPosition, IsShownWhenTheSetOpens) {
    TestTableSet contents = NumberedTableSet(10);
    contents.savedPosition = GetParam().saved;
    m_db.WriteTableSet(kSetM, contents);
    ASSERT_TRUE(Open());
    ExpectShown(GetParam().expected, 10);
}

INSTANTIATE_TEST_SUITE_P(LinkHeader, SavedPosition,
                         testing::Values(SavedCase{"None", 0, 1}, SavedCase{"First", 1, 1},
                                         SavedCase{"Middle", 7, 7},
                                         SavedCase{"BeyondTheCountShowsTheLast", 50, 10}),
                         [](const testing::TestParamInfo<SavedCase>& info) {
                             return info.param.name;
                         });

TEST_F(Navigation, ClosingRemembersTheShownRecordForTheNextOpening) {
    m_db.WriteTableSet(kSetM, SetOpeningAt(10, 2));
    ASSERT_TRUE(Open());
    GoTo("6");
    Close();
    EXPECT_EQ(m_db.ReadSavedPosition(kSetM), 6u);

    CEditorDlg reopened;
    ASSERT_TRUE(reopened.Create());
    EXPECT_EQ(reopened.m_nCurrent, 6);
    EXPECT_EQ(reopened.m_strPosition, PositionOf(6, 10));
    reopened.DestroyWindow();
}

TEST_F(Navigation, ATwinShowsTheTextsOfTheRecordItLinksToWithItsOwnState) {
    TestTableSet contents = NumberedTableSet(10);
    contents.records[2].linkTo = 7;
    contents.records[2].translation.clear();
    contents.records[2].comment.clear();
    contents.records[2].flags = 0x05;
    contents.records[2].block = 2;
    contents.records[6].flags = 0x1A;
    contents.savedPosition = 3;
    m_db.WriteTableSet(kSetM, contents);
    ASSERT_TRUE(Open());

    EXPECT_EQ(Text(res::IDC_ENGLISH), "Source 3");
    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод 7");
    EXPECT_EQ(Text(res::IDC_COMMENT), "Note 7");
    EXPECT_EQ(Text(res::IDC_BLOCK), "3");
    EXPECT_EQ(Position(), PositionOf(3, 10));
    EXPECT_EQ(Text(res::IDC_GOTO_NUMBER), "3");
    EXPECT_TRUE(IsTicked(res::IDC_TRANSLATED));
    EXPECT_FALSE(IsTicked(res::IDC_CHECKED));
    EXPECT_TRUE(IsTicked(res::IDC_BOOKMARK));
    m_boxes.QueueAnswers({IDNO});  // closing offers to give the twin the texts it shows
}

TEST_F(Navigation, NumbersNamingNoRecordShowNoText) {
    TestTableSet contents = NumberedTableSet(3);
    contents.records[1].linkTo = 99;
    contents.records[1].recordNum = 99;
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    ASSERT_TRUE(Open());

    EXPECT_EQ(Position(), PositionOf(2, 3));
    for (int id : {res::IDC_ENGLISH, res::IDC_RUSSIAN, res::IDC_COMMENT}) {
        EXPECT_EQ(Text(id), "") << id;
    }
    m_boxes.QueueAnswers({IDNO});  // closing offers to store the empty texts shown
}

TEST_F(Navigation, ChoosingAnotherSetOpensExactlyItsFourTables) {
    m_db.WriteTableSet(kSetM, SetOpeningAt(10, 4));
    TestTableSet other = SetOpeningAt(5, 2);
    for (TestRecord& record : other.records) {
        record.english = "Other " + record.english;
    }
    m_db.WriteTableSet(kSetU, other);
    ASSERT_TRUE(Open());
    Type(res::IDC_RUSSIAN, " dropped");

    ChooseTableSet(kSetU);

    std::set<std::string> open;
    for (uint32_t i = 0; i < m_dialog.m_pCatalog->GetCount(); ++i) {
        open.insert(m_dialog.m_pCatalog->GetTable(i)->GetName());
    }
    EXPECT_EQ(open,
              (std::set<std::string>{"U_ENGLISH_10", "U_RUSSIAN_10", "U_LINK_10", "U_MAPPER_10"}));
    EXPECT_EQ(Position(), PositionOf(2, 5));
    EXPECT_EQ(Text(res::IDC_ENGLISH), "Other Source 2");
    EXPECT_EQ(Text(res::IDC_RUSSIAN), "Перевод 2");
    EXPECT_TRUE(Questions().empty());  // the edit of the set left is dropped, unasked

    const std::vector<uint8_t> bodyOfM = m_db.ReadLinkTableBody(kSetM);
    ChooseTableSet(kSetM);
    EXPECT_EQ(Position(), PositionOf(4, 10));
    Close();
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), bodyOfM);
    EXPECT_EQ(m_db.ReadSavedPosition(kSetM), 4u);
    EXPECT_EQ(m_db.ReadSavedPosition(kSetU), 2u);
}

TEST_F(Navigation, ChoosingTheOpenSetAgainChangesNothing) {
    m_db.WriteTableSet(kSetM, SetOpeningAt(10, 4));
    ASSERT_TRUE(Open());
    CDbfTable* link = m_dialog.m_pLink;
    Type(res::IDC_COMMENT, " kept");

    ChooseTableSet(kSetM);

    EXPECT_EQ(m_dialog.m_pLink, link);
    EXPECT_EQ(Text(res::IDC_COMMENT), "Note 4 kept");
    EXPECT_TRUE(Questions().empty());
    m_boxes.QueueAnswers({IDNO});  // closing asks about the edit
}

// What a set that cannot be shown looks like, and everything that reads or writes a record.
class EmptySet : public Navigation {
protected:
    void PressEverything() {
        Type(res::IDC_RUSSIAN, "typed");
        Type(res::IDC_COMMENT, "typed");
        for (int id : {res::IDC_FORWARD, res::IDC_BACK, res::IDC_PAGE_FORWARD, res::IDC_LAST,
                       res::IDC_FIRST, res::IDC_TRANSLATED, res::IDC_UPDATE}) {
            Click(id);
        }
        GoTo("1");
    }

    void ExpectEmpty() {
        EXPECT_EQ(Position(), "< empty >");
        for (int id : {res::IDC_ENGLISH, res::IDC_RUSSIAN, res::IDC_COMMENT, res::IDC_BLOCK,
                       res::IDC_GOTO_NUMBER}) {
            EXPECT_EQ(Text(id), "") << id;
        }
        EXPECT_FALSE(IsTicked(res::IDC_TRANSLATED));
    }
};

// A set that has no Link records, or one of whose files is missing.
struct UnshownCase {
    const char* name;
    int records;
    const char* missing;  // null: every file is there
};

class UnshownSet : public EmptySet, public testing::WithParamInterface<UnshownCase> {};

TEST_P(UnshownSet, ShowsEmptyAndTouchesNoRecord) {
    const UnshownCase& unshown = GetParam();
    m_db.WriteTableSet(kSetM, SetOpeningAt(unshown.records, 2));
    if (unshown.missing != nullptr) {
        m_db.RemoveFile(unshown.missing);
    }
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());
    ExpectEmpty();

    PressEverything();

    EXPECT_EQ(Position(), "< empty >");
    EXPECT_TRUE(Questions().empty());
    Close();
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
    EXPECT_EQ(m_db.ReadSavedPosition(kSetM), 2u);
}

INSTANTIATE_TEST_SUITE_P(Sets, UnshownSet,
                         testing::Values(UnshownCase{"NoLinkRecords", 0, nullptr},
                                         UnshownCase{"NoEnglishStore", 3, "DB/M_English_10.dbv"},
                                         UnshownCase{"NoRussianTable", 3, "DB/M_Russian_10.dbf"},
                                         UnshownCase{"NoLinkStore", 3, "DB/M_Link_10.dbv"},
                                         UnshownCase{"NoMapperTable", 3, "DB/M_Mapper_10.dbf"}),
                         [](const testing::TestParamInfo<UnshownCase>& info) {
                             return info.param.name;
                         });

// The set left stays partly open when a table of the chosen set is missing: its Link table
// must not receive what is typed or ticked while the chosen set shows "< empty >".
TEST_F(EmptySet, ChosenAfterAnotherLeavesTheOtherSetsRecordsAlone) {
    m_db.WriteTableSet(kSetM, SetOpeningAt(10, 4));
    m_db.WriteTableSet(kSetU, NumberedTableSet(5));
    m_db.RemoveFile("DB/U_English_10.dbf");
    const std::vector<uint8_t> bodyOfM = m_db.ReadLinkTableBody(kSetM);
    const std::vector<uint8_t> storeOfM = m_db.ReadLinkStore(kSetM);
    ASSERT_TRUE(Open());

    ChooseTableSet(kSetU);
    ExpectEmpty();
    PressEverything();

    EXPECT_TRUE(Questions().empty());
    Close();
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), bodyOfM);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), storeOfM);
    EXPECT_EQ(m_db.ReadSavedPosition(kSetM), 4u);  // no record of it was fetched either
}

}  // namespace
