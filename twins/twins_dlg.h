// CTwinsDlg: the Twins window (dialog template 103). Two owner-data report lists show every
// Link record of the open table set side by side: on the left the English source record each
// Link record stands for, on the right the Link record's own link fields and the translation
// its "LINK TO" names. The translator marks one row in each panel and re-binds translations
// with "&Sync" (the left row takes the right row's translation and the other way round), "&Up"
// and "&Dn" (the selected translation trades places with its neighbour's). Every exchange is
// written to the tables at once: only "LINK TO" of Link records and "LINK FROM" of Mapper
// records are ever written.
//
// The window borrows the open tables, the Link record count (m_nRecordCount) and the shown
// record (m_nCurrent) of the main window given to SetEditor; the main window must outlive it
// and leave its table set alone while it is shown (it is disabled while DoModal runs). The
// panels hold no data: every cell is read from the tables when a list asks for it, and a
// table set that did not open completely shows rows with empty cells and changes nothing.
//
// Ownership: the window owns its row marks and the image list of the two mark images, made in
// OnInitDialog and released in OnDestroy; the lists only use the images.
//
// The sources are split by side: the window (twins_dlg.cpp: initialisation, marks, clicks,
// keys, buttons, closing) and the data (twins_pairing.cpp: the cells, the partner look-up and
// the writes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/image_list.h"
#include "platform/list_ctrl.h"

class CDbfTable;
class CEditorDlg;
namespace layout {
struct WriteError;
}

class CTwinsDlg : public CDialog {
public:
    explicit CTwinsDlg(CWnd* parent = nullptr);
    // Destroys the window while the object is still a CTwinsDlg, so that OnDestroy runs.
    ~CTwinsDlg() override;

    // The main window whose tables are shown; not owned. Call before the window is built.
    void SetEditor(CEditorDlg* editor) { m_pEditor = editor; }

    // Swallows Escape, so that it never closes the window.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // The data side. Record numbers are 1-based; rows count from 0 and row r stands for Link
    // record r + 1.

    // The "LINK FROM" of the Link record whose "INDEX FROM" equals index (compared unsigned),
    // found by a binary search over the mapped Link records; 0 when the set is not open, the
    // table lacks either field, or no record carries the index. Which record answers when
    // several carry the index is not defined.
    uint32_t FindLinkFromByIndex(uint32_t index);
    // Exchanges the "LINK TO" values of Link records a and b, touching no other field; writes
    // nothing when either record does not exist. a == b rewrites the record unchanged.
    void SwapLinkTo(uint32_t a, uint32_t b);
    // Sets "LINK FROM" of the Mapper record whose key (its first field) equals key, found by a
    // binary search over the mapped Mapper records; nothing when no record carries the key.
    void SetMapperLinkFrom(uint32_t key, uint32_t value);
    // Each of the writes above is a change of its own. The buttons make the whole exchange
    // through RecordSwap instead, so that it reaches the files all together or not at all.
    // How RecordSwap chooses the right list's row to select.
    static constexpr int kMoveUp = 1;         // the row above rightRow
    static constexpr int kMoveDown = 2;       // the row below rightRow
    static constexpr int kMoveToLeftRow = 3;  // leftRow; any other value: rightRow itself
    // Exchanges the "LINK TO" values of Link records a and b and notes the exchange in the
    // Mapper (key a := b, key b := a), all as one change; then selects leftRow in the left
    // list (unless -1) and, unless rightRow is -1, the row of the right list that move
    // chooses. A failed change is told in a message box and selects nothing.
    void RecordSwap(uint32_t a, uint32_t b, int leftRow, int rightRow, int move);

    // The window side.

    // Enables "&Sync" exactly while both panels have a marked row.
    void UpdateSyncButton();
    // Marks row, unmarking every other row of the panel, or unmarks it when it was marked.
    void ToggleLeftMark(int row);
    void ToggleRightMark(int row);
    // Enables "&Up" and "&Dn" for a row of the right list (-1: none), with a beep at either end
    // of the records; a row past the records leaves them as they are.
    void UpdateMoveButtons(int row);

    // Members, in the order the window's design gives them. At most one row per panel is
    // marked; m_bLeftMarked and m_nLeftMarkedRow (and their right twins) describe it.
    std::unique_ptr<uint8_t[]> m_pLeftMarks;   // m_nRows bytes: 1 marked, 0 not
    std::unique_ptr<uint8_t[]> m_pRightMarks;  // m_nRows bytes
    bool m_bLeftMarked = false;
    bool m_bRightMarked = false;
    int m_nRows = 0;  // rows of each panel: the Link record count, at least 1
    std::unique_ptr<CImageList> m_pStateImages;  // the two mark images, shared by both lists
    int m_nLeftMarkedRow = 0;                    // 1-based, 0 when no left row is marked
    int m_nRightMarkedRow = 0;                   // 1-based, 0 when no right row is marked
    CEditorDlg* m_pEditor = nullptr;
    CButton m_btnDown;
    CButton m_btnUp;
    CListCtrl m_listRight;
    CListCtrl m_listLeft;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    // The unfinished controls' answer, the main window's "Haven't yet implemented !" box.
    void OnNotImplemented();
    void OnLeftClick(NMHDR* header, LRESULT* result);
    void OnRightClick(NMHDR* header, LRESULT* result);
    void OnLeftRClick(NMHDR* header, LRESULT* result);
    void OnRightRClick(NMHDR* header, LRESULT* result);
    void OnLeftDblClk(NMHDR* header, LRESULT* result);
    void OnRightDblClk(NMHDR* header, LRESULT* result);
    void OnLeftGetDispInfo(NMHDR* header, LRESULT* result);
    void OnRightGetDispInfo(NMHDR* header, LRESULT* result);
    void OnLeftKeyDown(NMHDR* header, LRESULT* result);
    void OnRightKeyDown(NMHDR* header, LRESULT* result);
    void OnSync();
    void OnUp();
    void OnDown();

    DECLARE_MESSAGE_MAP()

private:
    using CellReader = std::string (CTwinsDlg::*)(int row, int column) const;

    // The four tables of the main window's set are open. A set that did not open completely
    // may leave tables of the set before it open: those are neither read nor written.
    bool IsTableSetOpen() const;

    // The text of a cell; empty when the record it comes from does not exist.
    std::string LeftCellText(int row, int column) const;
    std::string RightCellText(int row, int column) const;
    // The "INDEX" of the English record that the row's Link record stands for; false when
    // either record does not exist.
    bool ReadSourceIndex(int row, uint32_t& index) const;

    // Whether a change went through; a failed one (not a refusal) is told in a message box.
    bool Saved(const layout::WriteError& error);
    // Answers a list's cell request: the text through cell, the mark from marks.
    void AnswerDispInfo(NMHDR* header, const uint8_t* marks, CellReader cell) const;
    void ToggleMark(CListCtrl& list, uint8_t* marks, int row, bool& marked, int& markedRow);
    // The row under a list's click, -1 for none; onMark tells whether it hit the row's mark.
    static int RowUnderClick(CListCtrl& list, NMHDR* header, bool& onMark);
    // Selects row, makes it the selection mark and wholly visible, and repaints the panel.
    void SelectRow(CListCtrl& list, int row);
    // Has every row of the panel painted again, with the list's painting held meanwhile.
    void RepaintPanel(CListCtrl& list);
    // Selects row in the right list and brings it to the top of the list's page.
    void ShowPartner(int row);
    bool IsRow(int row) const { return row >= 0 && row < m_nRows; }
};
