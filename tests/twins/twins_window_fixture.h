// TwinsWindowFixture: the Twins window built modelessly over the main window of
// EditorWindowFixture (scripted message boxes, recorded beeps, a TestDatabase), and driven
// through its real lists and buttons on the offscreen platform.
//
// A test writes set M (m_db.WriteTableSet), adjusts the fields only the Twins window reads (the
// table_file functions, on the paths below), then calls OpenTwins; the files can be read back
// at any time, since the window writes straight into the mapped tables.
#pragma once

#include <QTableView>
#include <string>

#include "layout/db_layout.h"
#include "tests/editor/editor_window_fixture.h"
#include "twins/twins_dlg.h"

class TwinsWindowFixture : public EditorWindowFixture {
protected:
    static constexpr int kLeft = res::IDC_TWINS_LEFT;
    static constexpr int kRight = res::IDC_TWINS_RIGHT;
    // The files of set M.
    static constexpr const char* kEnglishFile = layout::kTableSets[0].english.dbf;
    static constexpr const char* kLinkFile = layout::kTableSets[0].link.dbf;
    static constexpr const char* kMapperFile = layout::kTableSets[0].mapper.dbf;

    // Destroys the Twins window before the main window whose tables it borrows.
    void TearDown() override;

    // Opens the main window, then the Twins window over it, shown; false when either could not
    // be built.
    bool OpenTwins();

    QTableView* List(int id);
    // A cell's text in UTF-8, as the list asks for it.
    std::string Cell(int list, int row, int column);
    // The row's mark image: 2 the arrow, 1 the white box.
    int Mark(int list, int row);
    int SelectionMark(int list);
    bool IsSelected(int list, int row);
    // The first row the list shows whole.
    int TopRow(int list);

    // Clicks on a row: on its mark image, or on its text.
    void ClickMark(int list, int row, Qt::MouseButton button);
    void ClickText(int list, int row, Qt::MouseButton button);
    void PressKey(int list, Qt::Key key);
    void ClickTwins(int id);
    bool IsEnabled(int id);

    // The Mapper's "LINK FROM" of the record with this key (its own number).
    uint32_t MapperLinkFrom(uint32_t key);

    CTwinsDlg m_twins;
};
