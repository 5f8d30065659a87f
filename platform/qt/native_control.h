// NativeControl: what every control widget of the layer is besides its Qt widget class: it
// knows its control id and kind, gives and takes its text, answers the control messages of its
// kind (EM_*, BM_*, CB_*, LVM_*), and tells the window it lies in what happens to it through
// WM_COMMAND and WM_NOTIFY.
#pragma once

#include <QString>
#include <memory>

#include "platform/message_records.h"
#include "platform/types.h"
#include "res/dialog_template.h"

class CWnd;
class QWidget;

namespace platform {

class NativeControl {
public:
    NativeControl(QWidget& widget, int id, res::ControlKind kind);
    virtual ~NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    // The control behind a widget, or null for a widget that is not one of the layer's.
    static NativeControl* Of(QWidget* widget);
    static const NativeControl* Of(const QWidget* widget);

    int Id() const { return m_id; }
    // A new object of the control's class (CButton, CEdit, ...), not yet attached.
    std::unique_ptr<CWnd> MakeObject() const;

    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    // Answers a message of the control's kind; 0 for any other.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // WM_COMMAND with this control's id and the code, to the window the control lies in.
    void NotifyCommand(UINT code) const;
    // WM_NOTIFY to that window, after filling the header's sender fields; returns its result.
    LRESULT NotifyParent(NMHDR& header, UINT code) const;

private:
    CWnd* ParentObject() const;

    QWidget& m_widget;
    int m_id;
    res::ControlKind m_kind;
};

}  // namespace platform
