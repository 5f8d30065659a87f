// Editing and saving the shown record's translation, comment and state bits. The rules of
// storing a text and setting the flags live in the database layout (layout/link_writes.h);
// each save there is one all-or-nothing, durable change. This window decides when to ask and
// what to save, and tells the translator when a save failed: the files are then as they were
// before, and the typed text stays in its control so that it can be saved again.
#include <cstring>
#include <ctime>
#include <string>

#include "codepage/cp1251.h"
#include "dbf/dbf_table.h"
#include "editor/editor_dlg.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "layout/link_writes.h"
#include "platform/wait_cursor.h"

namespace {

const std::string kLastChance = "Last chance!";
const std::string kBothChanged = cp1251::FromUtf8Literal(
    "Комментарий к записи и перевод текста были изменены.\nСохранить изменения?\n\n"
    "При ответе 'No', все измения будут утеряны.");
const std::string kCommentChanged = cp1251::FromUtf8Literal(
    "Комментарий к записи был изменен.\nСохранить изменения?\n\n"
    "При ответе 'No', все измения будут утеряны.");
const std::string kTranslationChanged = cp1251::FromUtf8Literal(
    "Перевод текста был изменен.\nСохранить изменения?\n\n"
    "При ответе 'No', все измения будут утеряны.");
const std::string kSaveFailed = cp1251::FromUtf8Literal("Изменения не сохранены.\n\n");
const std::string kTypingKept = cp1251::FromUtf8Literal(
    "\n\nБаза данных осталась такой, какой была до сохранения. Введенный текст остался в "
    "окне: устраните причину (например, освободите место на диске) и сохраните снова.");
const std::string kUndoPending = cp1251::FromUtf8Literal(
    "\n\nБазу данных не удалось сразу вернуть в прежнее состояние; это будет сделано при "
    "следующем запуске программы. Закройте программу.");
const std::string kUndoLost = cp1251::FromUtf8Literal(
    "\n\nБазу данных не удалось вернуть в прежнее состояние, и сохранить сведения для этого "
    "тоже не удалось: запись может содержать часть изменения. Закройте программу и проверьте "
    "базу данных командой norvexdb check.");

uint32_t StampNow() {
    return layout::MakeTimestamp(std::time(nullptr));
}

}  // namespace

// A set that did not open completely may leave the Link table of the set shown before it
// open; that table's records are not the shown ones, so nothing may be read or written there.
const uint8_t* CEditorDlg::ShownLinkRecord() {
    return IsTableSetOpen() && m_nCurrent >= 1
               ? m_pLink->GetRecord(static_cast<uint32_t>(m_nCurrent))
               : nullptr;
}

// Without a shown record there is nothing to save, so nothing counts as changed.
bool CEditorDlg::IsChanged(const char* field, const std::string& text) {
    if (ShownLinkRecord() == nullptr ||
        layout::SameText(
            text, layout::ReadStoredText(m_pLink, static_cast<uint32_t>(m_nCurrent), field))) {
        return false;
    }
    return !layout::SameText(text, ShownText(field)) ||
           m_nShownTarget != static_cast<uint32_t>(m_nCurrent);
}

std::string& CEditorDlg::ShownText(const char* field) {
    return std::strcmp(field, layout::kLinkText) == 0 ? m_strShownRussian : m_strShownComment;
}

bool CEditorDlg::CheckForChanges() {
    UpdateData(TRUE);
    const bool translationChanged = IsChanged(layout::kLinkText, m_strRussian);
    const bool commentChanged = IsChanged(layout::kLinkComment, m_strComment);
    if (!translationChanged && !commentChanged) {
        return true;
    }
    const std::string& question = translationChanged && commentChanged ? kBothChanged
                                  : commentChanged                     ? kCommentChanged
                                                                       : kTranslationChanged;
    if (MessageBox(question.c_str(), kLastChance.c_str(), MB_YESNO | MB_ICONERROR) != IDYES) {
        return true;
    }
    return SaveComment() && SaveTranslation();
}

void CEditorDlg::OnUpdate() {
    if (SaveComment()) {
        SaveTranslation();
    }
}

bool CEditorDlg::SaveComment() {
    CWaitCursor wait;
    UpdateData(TRUE);
    if (!IsChanged(layout::kLinkComment, m_strComment)) {
        return true;
    }
    return StoreText(layout::kLinkComment, m_strComment.c_str(),
                     layout::StoredLength(m_strComment));
}

bool CEditorDlg::SaveTranslation() {
    CWaitCursor wait;
    UpdateData(TRUE);
    if (!IsChanged(layout::kLinkText, m_strRussian)) {
        return true;
    }
    return StoreText(layout::kLinkText, m_strRussian.c_str(), layout::StoredLength(m_strRussian));
}

bool CEditorDlg::SetCommentFlag(bool on) {
    CWaitCursor wait;
    return ShownLinkRecord() != nullptr &&
           Saved(layout::SetFlagBits(*m_pLink, static_cast<uint32_t>(m_nCurrent),
                                     layout::kFlagHasComment, on));
}

bool CEditorDlg::SetTranslationFlag(bool on) {
    CWaitCursor wait;
    return ShownLinkRecord() != nullptr &&
           Saved(layout::SetFlagBits(*m_pLink, static_cast<uint32_t>(m_nCurrent),
                                     layout::kFlagHasTranslation, on));
}

// The text's "has comment" or "has translation" bit is written with it, in the same record
// write, so the bit always describes the text the record names.
bool CEditorDlg::StoreText(const char* field, const char* text, uint32_t length) {
    if (ShownLinkRecord() == nullptr ||
        !Saved(layout::StoreText(*m_pLink, static_cast<uint32_t>(m_nCurrent), field, text, length,
                                 StampNow()))) {
        return false;
    }
    // The record now holds, and the window shows, the text saved.
    ShownText(field) = text;
    return true;
}

uint32_t CEditorDlg::AppendTextBlock(const char* text, uint32_t length) {
    return m_pLink != nullptr ? m_pLink->AppendText(text, length) : 0;
}

bool CEditorDlg::ReleaseTextBlock(uint32_t offset) {
    return m_pLink != nullptr && m_pLink->ReleaseText(offset);
}

void CEditorDlg::OnFlagClicked() {
    SaveFlags();
}

bool CEditorDlg::SaveFlags() {
    CWaitCursor wait;
    if (ShownLinkRecord() == nullptr) {
        return false;
    }
    UpdateData(TRUE);
    const auto state = static_cast<uint8_t>((m_bTranslated ? layout::kFlagTranslated : 0) |
                                            (m_bChecked ? layout::kFlagChecked : 0) |
                                            (m_bBookmark ? layout::kFlagBookmark : 0));
    if (Saved(layout::SetStateFlags(*m_pLink, static_cast<uint32_t>(m_nCurrent), state,
                                    StampNow()))) {
        return true;
    }
    // The boxes show the state the record still holds.
    ShowFlags(static_cast<uint8_t>(
        layout::ReadFieldUInt32(m_pLink, static_cast<uint32_t>(m_nCurrent), layout::kLinkFlags)));
    UpdateData(FALSE);
    return false;
}

bool CEditorDlg::Saved(const layout::WriteError& error) {
    if (error && !error.refused) {
        const std::string text = kSaveFailed + error.Describe() +
                                 (error.undoLost      ? kUndoLost
                                  : error.undoPending ? kUndoPending
                                                      : kTypingKept);
        MessageBox(text.c_str(), kProgramTitle, MB_OK | MB_ICONERROR);
    }
    return !error;
}
