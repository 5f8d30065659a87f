// Editing and saving the shown record's translation, comment and state bits.
//
// A changed text is appended to the Link text store as a new block; the record is then
// pointed at it (with a new time stamp) and the block it named before is chained as released.
// The append comes before the release, so a failure on the way leaves the record naming its
// old, intact text; on success the store ends up byte for byte as if the release had come
// first, since a released block only ever extends the store up to the next multiple of 8.
#include <ctime>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "dbf/dbf_table.h"
#include "layout/db_layout.h"
#include "editor/editor_dlg.h"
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

uint32_t StampNow() {
    return layout::MakeTimestamp(std::time(nullptr));
}

// The stored length of a text: its bytes and the terminating zero, or 0 for an empty text.
uint32_t StoredLength(const std::string& text) {
    return text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1);
}

// The text with "\r\n" and "\r" made "\n". A multi-line control gives every line end back
// as "\n", so a translation stored with other line ends (a database written on another
// system) must not count as changed when nobody changed it.
std::string WithNewlines(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            result += '\n';
        }
    }
    return result;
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
    if (ShownLinkRecord() == nullptr) {
        return false;
    }
    const std::string stored =
        layout::ReadStoredText(m_pLink, static_cast<uint32_t>(m_nCurrent), field);
    return WithNewlines(text) != WithNewlines(stored);
}

void CEditorDlg::CheckForChanges() {
    UpdateData(TRUE);
    const bool translationChanged = IsChanged(layout::kLinkText, m_strRussian);
    const bool commentChanged = IsChanged(layout::kLinkComment, m_strComment);
    if (!translationChanged && !commentChanged) {
        return;
    }
    const std::string& question = translationChanged && commentChanged ? kBothChanged
                                  : commentChanged                     ? kCommentChanged
                                                                       : kTranslationChanged;
    if (MessageBox(question.c_str(), kLastChance.c_str(), MB_YESNO | MB_ICONERROR) == IDYES) {
        SaveComment();
        SaveTranslation();
    }
}

void CEditorDlg::OnUpdate() {
    SaveComment();
    SaveTranslation();
}

// Each save sets its state bit only once the text is stored, so a failed save leaves the bit
// describing the text the record still names.
bool CEditorDlg::SaveComment() {
    CWaitCursor wait;
    UpdateData(TRUE);
    if (!IsChanged(layout::kLinkComment, m_strComment)) {
        return true;
    }
    const uint32_t length = StoredLength(m_strComment);
    return StoreText(layout::kLinkComment, m_strComment.c_str(), length) &&
           SetCommentFlag(length != 0);
}

bool CEditorDlg::SaveTranslation() {
    CWaitCursor wait;
    UpdateData(TRUE);
    if (!IsChanged(layout::kLinkText, m_strRussian)) {
        return true;
    }
    const uint32_t length = StoredLength(m_strRussian);
    return StoreText(layout::kLinkText, m_strRussian.c_str(), length) &&
           SetTranslationFlag(length != 0);
}

bool CEditorDlg::SetCommentFlag(bool on) {
    CWaitCursor wait;
    return SetFlagBit(layout::kFlagHasComment, on);
}

bool CEditorDlg::SetTranslationFlag(bool on) {
    CWaitCursor wait;
    return SetFlagBit(layout::kFlagHasTranslation, on);
}

bool CEditorDlg::SetFlagBit(uint8_t bit, bool on) {
    const uint8_t* record = ShownLinkRecord();
    CDbfField* flags = m_pLink != nullptr ? m_pLink->FindField(layout::kLinkFlags) : nullptr;
    if (record == nullptr || flags == nullptr) {
        return false;
    }
    const auto before = static_cast<uint8_t>(flags->GetUInt32(record));
    return RewriteShownRecord(record, flags, on ? (before | bit) : (before & ~bit), false);
}

bool CEditorDlg::RewriteShownRecord(const uint8_t* record, CDbfField* field, uint32_t value,
                                    bool stamp) {
    std::vector<uint8_t> image(record, record + m_pLink->GetRecordLength());
    field->SetUInt32(image.data(), value);
    if (CDbfField* timestamp = stamp ? m_pLink->FindField(layout::kLinkTimestamp) : nullptr) {
        timestamp->SetUInt32(image.data(), StampNow());
    }
    return m_pLink->WriteRecord(static_cast<uint32_t>(m_nCurrent), image.data());
}

bool CEditorDlg::StoreText(const char* field, const char* text, uint32_t length) {
    CDbfField* target = m_pLink != nullptr ? m_pLink->FindField(field) : nullptr;
    const uint8_t* record = ShownLinkRecord();
    if (record == nullptr || target == nullptr || !m_pLink->GetTextFile().IsValid()) {
        return false;
    }
    const uint32_t old = target->GetUInt32(record);
    const uint32_t added = AppendTextBlock(text, length);
    // An old offset that names no block of the store (a damaged record) has nothing to release.
    if (added == 0 || (old != 0 && m_pLink->IsTextBlockOffset(old) && !ReleaseTextBlock(old))) {
        return false;
    }
    return RewriteShownRecord(record, target, added, true);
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
    const uint8_t* record = ShownLinkRecord();
    CDbfField* flags = m_pLink != nullptr ? m_pLink->FindField(layout::kLinkFlags) : nullptr;
    if (record == nullptr || flags == nullptr) {
        return false;
    }
    const auto before = static_cast<uint8_t>(flags->GetUInt32(record));
    UpdateData(TRUE);
    constexpr uint8_t kTicked =
        layout::kFlagTranslated | layout::kFlagChecked | layout::kFlagBookmark;
    const auto after = static_cast<uint8_t>(
        (before & ~kTicked) | (m_bTranslated ? layout::kFlagTranslated : 0) |
        (m_bChecked ? layout::kFlagChecked : 0) | (m_bBookmark ? layout::kFlagBookmark : 0));
    return after == before || RewriteShownRecord(record, flags, after, true);
}
