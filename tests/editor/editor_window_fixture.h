// EditorWindowFixture: the main window built modelessly over a TestDatabase, with scripted
// message boxes (an empty queue answers Yes), recorded beeps and a scripted desktop and
// notification area, driven through its real controls on the offscreen platform.
//
// A test writes its database first, then calls Open; Close destroys the window (which asks
// once more about unsaved edits and has the catalog write the headers back), after which the
// files can be read. A window still open when the test ends is closed the same way.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "editor/editor_dlg.h"
#include "platform/test_seams.h"
#include "res/resource.h"
#include "tests/support/test_database.h"

// The desktop's own message boxes, shown on the offscreen screen, in place of the scripted
// ones for as long as the object lives.
class DesktopMessageBoxes {
public:
    DesktopMessageBoxes() : m_previous(MessageBoxService::Replace(nullptr)) {}
    ~DesktopMessageBoxes() { MessageBoxService::Replace(m_previous); }
    DesktopMessageBoxes(const DesktopMessageBoxes&) = delete;
    DesktopMessageBoxes& operator=(const DesktopMessageBoxes&) = delete;

private:
    MessageBoxService* m_previous;
};

class EditorWindowFixture : public testing::Test {
protected:
    // Destroys a window the test left open, while the seams still stand, and expects every
    // wait cursor taken down.
    void TearDown() override;

    // Builds the window; false when it could not be built.
    bool Open();
    void Close();

    QWidget* Control(int id);
    void Click(int id);
    // Types a UTF-8 text into the control, one key at a time, where the focus is in it.
    void Type(int id, const std::string& utf8);
    // Empties an edit as a person would: select everything, then Delete.
    void Clear(int id);
    // Pastes a UTF-8 text into the control through the clipboard (one change of its text).
    void Paste(int id, const std::string& utf8);
    // The control's text in UTF-8.
    std::string Text(int id);
    bool IsTicked(int id);
    // Picks a set in the combo box's drop-down list, which closes it (CBN_CLOSEUP).
    void ChooseTableSet(int index);
    // The window's position text, "n / count".
    std::string Position() { return Text(res::IDC_POSITION); }

    // The beeps so far with this sound.
    size_t Beeps(UINT sound) const;
    const std::vector<MessageBoxRequest>& Questions() const { return m_boxes.Shown(); }

    // Declared first so that the window goes before the files and the seams it stands on.
    TestDatabase m_db;
    test_seams::ScriptedMessageBoxes m_boxes;
    test_seams::RecordedBeeps m_beeps;
    test_seams::ScriptedDesktop m_desktop;
    test_seams::ScriptedNotificationArea m_tray;
    CEditorDlg m_dialog;
};
