// The end of the session (SIGTERM here) while the main window asks "Last chance!" or runs the
// Twins window: every modal loop ends, nothing is saved without an answer, and the tables are
// closed as at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <functional>
#include <vector>

#include "platform/qt/session_end_watcher.h"
#include "platform/win_app.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/platform/window_support.h"

namespace {

constexpr int kSetM = 0;

class SessionEnd : public EditorWindowFixture {
protected:
    // Runs the main window modally as the program does, with step done once its loop runs.
    INT_PTR RunMainWindow(const std::function<void()>& step) {
        AfxGetApp()->m_pMainWnd = &m_dialog;
        QTimer::singleShot(0, step);
        const INT_PTR result = m_dialog.DoModal();
        AfxGetApp()->m_pMainWnd = nullptr;
        return result;
    }

    // Whether a window with this caption shows now.
    static bool Shows(const QString& caption) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == caption) {
                return true;
            }
        }
        return false;
    }

    platform::SessionEndWatcher m_watcher;
};

TEST_F(SessionEnd, WithLastChanceOpenNothingIsSavedAndTheWindowEnds) {
    TestTableSet contents = NumberedTableSet(3);
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> body = m_db.ReadLinkTableBody(kSetM);
    const std::vector<uint8_t> store = m_db.ReadLinkStore(kSetM);
    bool asked = false;

    const INT_PTR result = RunMainWindow([&] {
        Type(res::IDC_RUSSIAN, "Новый ");
        const DesktopMessageBoxes desktop;
        QTimer::singleShot(0, [&] {
            asked = Shows("Last chance!");
            std::raise(SIGTERM);
        });
        Click(res::IDC_FORWARD);
    });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Questions().empty()) << "nothing more is asked on the way out";
    EXPECT_EQ(m_dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_dialog.m_pCatalog, nullptr);
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), body);
    EXPECT_EQ(m_db.ReadLinkStore(kSetM), store);
}

TEST_F(SessionEnd, WithTheTwinsWindowOpenBothWindowsEnd) {
    TestTableSet contents = NumberedTableSet(3);
    contents.savedPosition = 2;
    m_db.WriteTableSet(kSetM, contents);
    const std::vector<uint8_t> body = m_db.ReadLinkTableBody(kSetM);
    bool twinsShown = false;

    const INT_PTR result = RunMainWindow([&] {
        QTimer::singleShot(0, [&] {
            twinsShown = Shows("Twins");
            std::raise(SIGTERM);
        });
        Click(res::IDC_TWINS);
    });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(twinsShown);
    EXPECT_FALSE(Shows("Twins"));
    EXPECT_EQ(m_dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_dialog.m_pCatalog, nullptr);
    EXPECT_EQ(m_db.ReadLinkTableBody(kSetM), body);
    EXPECT_EQ(m_db.ReadSavedPosition(kSetM), 2u);  // the header was written at the close
}

}  // namespace
