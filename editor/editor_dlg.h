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
// Closing: the close button, Alt+F4 and WM_CLOSE hide the window into the tray (when there is
// a tray object); a left click on the icon brings it back. Only the system menu's Exit item
// ends the window: it sets m_bExiting and posts WM_CLOSE, which then reaches OnCancel.
//
// The window's operations live in sources by concern: the window itself (editor_dlg.cpp),
// record navigation and display (editor_navigation.cpp), editing and saving
// (editor_editing.cpp) and the dictionary (editor_dictionary.cpp). Navigation, editing, the
// dictionary and the Twins window are not built yet: their handlers are bound and do nothing,
// and "&Twins" answers "Haven't yet implemented !".
#pragma once

#include <string>

#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/font.h"
#include "platform/list_ctrl.h"

class CDbfCatalog;
class CDbfTable;
class CSystemTray;

// The tray icon's callback message.
inline constexpr UINT WM_TRAYICON = WM_APP + 10;

class CEditorDlg : public CDialog {
public:
    explicit CEditorDlg(CWnd* parent = nullptr);
    ~CEditorDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // Shows "Haven't yet implemented !"; also used by the Twins window's unfinished controls.
    void OnNotImplemented();

    // Loads the table set selected in the combo box and shows its saved record.
    void LoadTableSet();
    // Offers to save edits of the shown record ("Last chance!").
    void CheckForChanges();
    // Opens the technical dictionary and lists its terms.
    void OpenDictionary();

    // Members, in this order; the Twins window reads the table members and the record count
    // and current record while it is shown.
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
    HICON m_hIcon = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDestroy();
    void OnClose();
    LRESULT OnTrayIconMessage(WPARAM wParam, LPARAM lParam);
    void OnSearch();
    void OnCompact();
    void OnCommentChange();
    void OnDictRussianClick(NMHDR* header, LRESULT* result);
    void ReleaseResources();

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
};
