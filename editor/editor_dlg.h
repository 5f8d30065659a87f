// CEditorDlg: the main window (dialog template 101). It shows one Link record of the open
// table set at a time (source text, translation, comment, state checkboxes, block number and
// position), offers the navigation buttons, the table-set selector and "&Update", and carries
// the technical dictionary's list, search box and translation field.
//
// Ownership: the window owns the catalog of open tables (and through it every table), the
// tray icon object and the text font; the dictionary and table-set pointers are borrowed from
// the catalog, and so are the Twins window's while it runs. Everything is released in
// OnDestroy, the catalog last, which writes the headers of the read-write tables back.
//
// Closing: the close button, Alt+F4 and WM_CLOSE hide the window into the tray (while its icon
// is there); a left click on the icon brings it back. Only the system menu's Exit item
// ends the window from inside: it sets m_bExiting and posts WM_CLOSE, which then reaches
// OnCancel. From outside, the end of the session (WM_ENDSESSION) ends it, and the Twins
// window over it, without a question.
//
// The window's operations live in sources by concern: the window itself (editor_dlg.cpp),
// record navigation and display (editor_navigation.cpp), editing and saving
// (editor_editing.cpp) and the dictionary (editor_dictionary.cpp). "&Twins" runs the Twins
// window (CTwinsDlg) modally over the open table set.
#pragma once

#include <cstdint>
#include <string>

#include "layout/db_layout.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/font.h"
#include "platform/list_ctrl.h"

class CDbfCatalog;
class CDbfTable;
class CSystemTray;
namespace layout {
struct WriteError;
}

// The tray icon's callback message.
inline constexpr UINT WM_TRAYICON = WM_APP + 10;
// The caption of the window and of its own message boxes.
inline constexpr const char* kProgramTitle = "NorvexDB Editor";

class CEditorDlg : public CDialog {
public:
    explicit CEditorDlg(CWnd* parent = nullptr);
    ~CEditorDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // Shows "Haven't yet implemented !".
    void OnNotImplemented();

    // Record navigation and display (the operations the Twins window also uses).
    void LoadTableSet();
    void OpenTableSet();
    int GetSavedPosition() const;
    void ShowRecord();

    // Editing and saving: each returns true when nothing needed saving or the save succeeded.
    // A save that fails tells the translator what failed and leaves the files as they were;
    // the typed texts stay in the controls. CheckForChanges is false when the translator
    // answered Yes and the save failed: the caller then stays on the record.
    bool CheckForChanges();
    bool SaveComment();
    bool SaveTranslation();
    bool SaveFlags();
    bool SetCommentFlag(bool on);
    bool SetTranslationFlag(bool on);
    // Stores length bytes of text as a new block of the Link text store and points the named
    // field of the shown record at it, with a new time stamp and the field's "has text" bit,
    // as one change.
    bool StoreText(const char* field, const char* text, uint32_t length);
    // The engine's append and release on the Link text store, each on its own and not made
    // durable (StoreText makes both within its change): the new block's offset, 0 when it
    // could not be written; whether the block was released.
    uint32_t AppendTextBlock(const char* text, uint32_t length);
    bool ReleaseTextBlock(uint32_t offset);

    // The dictionary.
    void OpenDictionary();
    void SearchDictionary();

    // Members, in the order the window's design gives them; the Twins window reads the table
    // members and the record count and current record while it is shown.
    CSystemTray* m_pTray = nullptr;
    CDbfCatalog* m_pCatalog = nullptr;
    CDbfTable* m_pDictionary = nullptr;
    int m_nTableSet = 0;
    bool m_bFirstLoad = false;
    bool m_bExiting = false;
    CDbfTable* m_pEnglish = nullptr;
    CDbfTable* m_pRussian = nullptr;
    CDbfTable* m_pLink = nullptr;
    CDbfTable* m_pMapper = nullptr;
    std::string m_strEnglishName, m_strEnglishDbf, m_strEnglishDbv;
    std::string m_strRussianName, m_strRussianDbf;
    std::string m_strLinkName, m_strLinkDbf, m_strLinkDbv;
    std::string m_strMapperName, m_strMapperDbf;
    std::string m_strSearch;
    CFont m_fontText;
    int m_nRecordCount = 1;
    int m_nCurrent = 1;
    int m_nPageCount = 1;
    CEdit m_editSearch;
    CListCtrl m_listDictionary;
    CComboBox m_comboTableSet;
    std::string m_strPosition;
    int m_bTranslated = 0;
    int m_bChecked = 0;
    int m_bBookmark = 0;
    std::string m_strComment;
    std::string m_strGoTo;
    std::string m_strEnglish;
    std::string m_strRussian;
    std::string m_strDictRussian;
    std::string m_strBlock;
    // The shown record's translation and comment as their controls gave them back when the
    // record was shown (or as saved since), and the record whose texts they are (its "LINK
    // TO").
    std::string m_strShownRussian;
    std::string m_strShownComment;
    uint32_t m_nShownTarget = 0;
    HICON m_hIcon = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDestroy();
    void OnClose();
    // SIGTERM, SIGINT or the end of the desktop session, while every control and table is
    // still there: typing the shown record holds unsaved is kept in the unsaved-work file
    // (layout/unsaved_work.h), never in the tables. The window then ends without a question:
    // a "Last chance!" question open or asked on the way out gets no answer, and OnDestroy
    // closes the tables as at exit (headers written).
    void OnEndSession(BOOL ending);
    LRESULT OnTrayIconMessage(WPARAM wParam, LPARAM lParam);
    void OnSearch();
    void OnCompact();
    void OnCommentChange();
    void OnDictRussianClick(NMHDR* header, LRESULT* result);
    void ReleaseResources();
    bool HasTrayIcon() const;

    void OnFlagClicked();
    void OnFirst();
    void OnPageBack();
    void OnBack();
    void OnForward();
    void OnPageForward();
    void OnLast();
    void OnGo();
    void OnUpdate();
    void OnTwins();

    void OnSearchChange();
    void OnDictionaryClick(NMHDR* header, LRESULT* result);
    void OnDictionaryGetDispInfo(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    void SetTableSetPaths(const layout::TableSet& set);
    bool IsTableSetOpen() const;
    void SetPositionText();
    // Empties the record's controls when there is no record to show.
    void ClearRecord();
    int PageStep() const;
    void ClampCurrentWithBeep();
    // Offers to save, moves to record (clamped to the records with a beep when asked) and
    // shows it.
    void MoveTo(int record, bool clamp);

    // The shown Link record in the mapping, or null when there is none.
    const uint8_t* ShownLinkRecord();
    // Whether text differs from the text that field of the shown record names (line ends
    // aside) and saving it would change something a person asked for: the text was edited
    // since it was shown, or the record shows another record's texts (its "LINK TO"), which
    // saving makes its own. A text that only came back from its control otherwise than the
    // file holds it (cut to the control's length, a byte the control cannot show) is no edit.
    bool IsChanged(const char* field, const std::string& text);
    // What the window showed of field ("TEXT" or "COMMENT") of the shown record, or saved since.
    std::string& ShownText(const char* field);
    // The check states of the "FLAGS" byte flags.
    void ShowFlags(uint8_t flags);
    void KeepUnsavedWork();
    // At start: offers back the typing kept at the end of the last session.
    void OfferUnsavedWork();
    // Whether a change went through; a failed one (not a refusal) is told in a message box
    // with the file and the system's error.
    bool Saved(const layout::WriteError& error);

    bool HasDictionaryRows() const;
    // The mapped text that field of the dictionary's row names; null when there is none.
    const char* DictionaryText(int row, CDbfField* field) const;
    void CutSearchTextTo(size_t length);

    bool m_bSearching = false;  // the search box is being cut back by SearchDictionary
};
