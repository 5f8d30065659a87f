// The dictionary beside the editor: its rows, the prefix search in the box under it, and the
// clicks that copy a translation into the top field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "tests/editor/editor_window_fixture.h"

namespace {

constexpr int kFillerRows = 40;  // enough to put the rows below out of view at first
constexpr int kBeta = kFillerRows;
constexpr int kBetatron = kFillerRows + 1;
constexpr int kUpperApple = kFillerRows + 2;
constexpr int kLowerApple = kFillerRows + 3;
constexpr int kGammaRay = kFillerRows + 4;
constexpr int kEmptyTerm = kFillerRows + 6;
constexpr int kNoTranslation = kFillerRows + 7;

std::string Numbered(const std::string& text, int n) {
    return text + (n < 10 ? " 0" : " ") + std::to_string(n);
}

std::vector<TestTerm> Terms() {
    std::vector<TestTerm> terms;
    for (int n = 0; n < kFillerRows; ++n) {
        terms.push_back({Numbered("Anchor", n), Numbered("якорь", n)});
    }
    terms.insert(terms.end(), {{"Beta", "бета"},
                               {"BETATRON", "бетатрон"},
                               {"ЯБЛОКО", "ЯБЛОКО"},
                               {"яблоко", "яблоко"},
                               {"Gamma ray", "гамма-луч"},
                               {"gamma", "гамма"},
                               {"", "пусто"},
                               {"Delta", ""}});
    for (int n = 0; n < kFillerRows; ++n) {
        terms.push_back({Numbered("Zeta", n), Numbered("дзета", n)});
    }
    return terms;
}

enum class Press { kClick, kDoubleClick, kRightClick };

class Dictionary : public EditorWindowFixture {
protected:
    QAbstractItemView* List() {
        return qobject_cast<QAbstractItemView*>(Control(res::IDC_DICTIONARY));
    }
    int FirstShownRow() { return List()->verticalScrollBar()->value(); }
    bool IsWhollyInView(int row) {
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        return rect.top() >= 0 && rect.bottom() < List()->viewport()->height();
    }
    void PressAt(QPoint point, Press press) {
        QWidget* viewport = List()->viewport();
        switch (press) {
            case Press::kClick:
                QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
                break;
            case Press::kDoubleClick:
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
                break;
            case Press::kRightClick:
                QTest::mouseClick(viewport, Qt::RightButton, {}, point);
                break;
        }
    }
    void PressRow(int row, Press press) {
        const QModelIndex index = List()->model()->index(row, 0);
        List()->scrollTo(index);
        PressAt(QPoint(10, List()->visualRect(index).center().y()), press);
    }
};

TEST_F(Dictionary, RowsShowTheEnglishTermsInRecordOrder) {
    m_db.WriteDictionary(Terms());
    ASSERT_TRUE(Open());
    const QAbstractItemModel* rows = List()->model();
    EXPECT_EQ(rows->rowCount(), static_cast<int>(Terms().size()));
    EXPECT_EQ(rows->index(0, 0).data().toString(), "Anchor 00");
    EXPECT_EQ(rows->index(kBeta, 0).data().toString(), "Beta");
    EXPECT_EQ(rows->index(kUpperApple, 0).data().toString(), QString::fromUtf8("ЯБЛОКО"));
    EXPECT_EQ(rows->index(kEmptyTerm, 0).data().toString(), "");
}

TEST_F(Dictionary, ATermLongerThanTheRowsBufferShowsItsBeginning) {
    const std::string term(2000, 'W');
    m_db.WriteDictionary({{term, "вэ"}});
    ASSERT_TRUE(Open());
    const QString shown = List()->model()->index(0, 0).data().toString();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(QString::fromStdString(term).startsWith(shown));
}

// Text typed (or pasted) into the search box, the row it scrolls to, what stays in the box.
struct SearchCase {
    const char* name;
    const char* text;
    bool pasted;
    int row;  // -1: the list does not move
    const char* left;
    size_t beeps;
};

class Search : public Dictionary, public testing::WithParamInterface<SearchCase> {};

TEST_P(Search, ScrollsToTheFirstTermBeginningWithTheTextAndCutsOffWhatNoneHas) {
    const SearchCase& search = GetParam();
    m_db.WriteDictionary(Terms());
    ASSERT_TRUE(Open());
    ASSERT_FALSE(IsWhollyInView(kBeta));

    if (search.pasted) {
        Paste(res::IDC_DICT_SEARCH, search.text);
    } else {
        Type(res::IDC_DICT_SEARCH, search.text);
    }

    EXPECT_EQ(Text(res::IDC_DICT_SEARCH), search.left);
    EXPECT_EQ(Beeps(MB_ICONEXCLAMATION), search.beeps);
    EXPECT_EQ(m_beeps.Sounds().size(), search.beeps);
    if (search.row >= 0) {
        // Scrolled down the least needed: the row found is the last one wholly in view.
        EXPECT_TRUE(IsWhollyInView(search.row));
        EXPECT_FALSE(IsWhollyInView(search.row + 1));
    } else {
        EXPECT_EQ(FirstShownRow(), 0);
    }
    EXPECT_FALSE(List()->selectionModel()->hasSelection());
    EXPECT_EQ(Text(res::IDC_DICT_RUSSIAN), "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Search,
    testing::Values(
        SearchCase{"LowerCaseFindsCapitalised", "be", false, kBeta, "be", 0},
        SearchCase{"MixedCaseFindsUpperCase", "bEtAt", false, kBetatron, "bEtAt", 0},
        SearchCase{"FirstTermWinsOverALaterExactOne", "gamma", false, kGammaRay, "gamma", 0},
        SearchCase{"CyrillicLowerIsNotFolded", "яб", false, kLowerApple, "яб", 0},
        SearchCase{"CyrillicUpperIsNotFolded", "ЯБ", false, kUpperApple, "ЯБ", 0},
        SearchCase{"CyrillicMixedCaseIsCutBack", "Яб", false, kUpperApple, "Я", 1},
        SearchCase{"TypedCharacterMatchingNothingIsRemoved", "betx", false, kBeta, "bet", 1},
        SearchCase{"TermShorterThanTheTextNeverMatches", "betatrons", false, kBetatron, "betatron",
                   1},
        SearchCase{"NothingMatchesTheFirstCharacter", "q", false, -1, "", 1},
        SearchCase{"PastedTextIsCutToItsLongestMatchingBeginning", "betaxyz", true, kBeta, "beta",
                   3},
        SearchCase{"PastedTextMatchingNothingEmptiesTheBox", "qxz", true, -1, "", 3}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(Dictionary, EmptyingTheSearchBoxLeavesTheListWhereItIs) {
    m_db.WriteDictionary(Terms());
    ASSERT_TRUE(Open());
    Type(res::IDC_DICT_SEARCH, "gam");
    List()->scrollToTop();

    Clear(res::IDC_DICT_SEARCH);

    EXPECT_EQ(FirstShownRow(), 0);
    EXPECT_TRUE(m_beeps.Sounds().empty());
}

// A press on a row after a click on the first row.
struct PressCase {
    const char* name;
    Press press;
    int row;
    const char* translation;
};

class PressOnRow : public Dictionary, public testing::WithParamInterface<PressCase> {};

TEST_P(PressOnRow, CopiesItsTranslationIntoTheTopField) {
    m_db.WriteDictionary(Terms());
    ASSERT_TRUE(Open());
    PressRow(0, Press::kClick);
    ASSERT_EQ(Text(res::IDC_DICT_RUSSIAN), "якорь 00");

    PressRow(GetParam().row, GetParam().press);

    EXPECT_EQ(Text(res::IDC_DICT_RUSSIAN), GetParam().translation);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressOnRow,
    testing::Values(PressCase{"Click", Press::kClick, kBeta, "бета"},
                    PressCase{"DoubleClick", Press::kDoubleClick, kBetatron, "бетатрон"},
                    PressCase{"RightClick", Press::kRightClick, kLowerApple, "яблоко"},
                    PressCase{"EmptyTranslation", Press::kClick, kNoTranslation, ""}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(Dictionary, PressesBelowTheLastRowChangeNothing) {
    m_db.WriteDictionary({{"Alpha", "альфа"}, {"Beta", "бета"}});
    ASSERT_TRUE(Open());
    PressRow(0, Press::kClick);

    for (Press press : {Press::kClick, Press::kDoubleClick, Press::kRightClick}) {
        PressAt(QPoint(10, List()->viewport()->height() - 4), press);
    }

    EXPECT_EQ(Text(res::IDC_DICT_RUSSIAN), "альфа");
}

TEST_F(Dictionary, AClickRefreshesEveryControlFromTheWindowsHeldValues) {
    TestTableSet contents = NumberedTableSet(2);
    contents.savedPosition = 1;
    m_db.WriteTableSet(0, contents);
    m_db.WriteDictionary(Terms());
    ASSERT_TRUE(Open());
    Type(res::IDC_COMMENT, " typed");

    PressRow(kBeta, Press::kClick);

    EXPECT_EQ(Text(res::IDC_DICT_RUSSIAN), "бета");
    EXPECT_EQ(Text(res::IDC_COMMENT), "Note 1");
    EXPECT_TRUE(Questions().empty());
}

// The dictionary's files as they are when it cannot be opened.
struct UnopenedCase {
    const char* name;
    bool table;
    bool store;
};

class UnopenedDictionary : public Dictionary, public testing::WithParamInterface<UnopenedCase> {};

TEST_P(UnopenedDictionary, HasNoRowsAndTypingIsSilent) {
    m_db.WriteDictionary(Terms());
    if (!GetParam().table) {
        m_db.RemoveFile(layout::kDictionary.dbf);
    }
    if (!GetParam().store) {
        m_db.RemoveFile(layout::kDictionary.dbv);
    }
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_dialog.m_pDictionary, nullptr);
    EXPECT_EQ(List()->model()->rowCount(), 0);

    Type(res::IDC_DICT_SEARCH, "qxz");
    PressAt(QPoint(10, 10), Press::kClick);

    EXPECT_EQ(Text(res::IDC_DICT_SEARCH), "qxz");
    EXPECT_TRUE(m_beeps.Sounds().empty());
    EXPECT_EQ(Text(res::IDC_DICT_RUSSIAN), "");
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenedDictionary,
                         testing::Values(UnopenedCase{"NoFiles", false, false},
                                         UnopenedCase{"NoTable", false, true},
                                         UnopenedCase{"NoTextStore", true, false}),
                         [](const testing::TestParamInfo<UnopenedCase>& info) {
                             return info.param.name;
                         });

}  // namespace
