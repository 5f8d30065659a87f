#include "platform/qt/native_control.h"

#include <QWidget>

#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/edit.h"
#include "platform/list_ctrl.h"
#include "platform/progress_ctrl.h"
#include "platform/qt/window_handle.h"
#include "platform/rich_edit_ctrl.h"
#include "platform/wnd.h"

namespace platform {

NativeControl::NativeControl(QWidget& widget, int id, res::ControlKind kind)
    : m_widget(widget), m_id(id), m_kind(kind) {}

NativeControl* NativeControl::Of(QWidget* widget) {
    return dynamic_cast<NativeControl*>(widget);
}

const NativeControl* NativeControl::Of(const QWidget* widget) {
    return dynamic_cast<const NativeControl*>(widget);
}

std::unique_ptr<CWnd> NativeControl::MakeObject() const {
    switch (m_kind) {
        case res::ControlKind::PushButton:
        case res::ControlKind::CheckBox:
            return std::make_unique<CButton>();
        case res::ControlKind::Edit:
            return std::make_unique<CEdit>();
        case res::ControlKind::RichEdit:
            return std::make_unique<CRichEditCtrl>();
        case res::ControlKind::ListView:
            return std::make_unique<CListCtrl>();
        case res::ControlKind::ComboBox:
            return std::make_unique<CComboBox>();
        case res::ControlKind::Progress:
            return std::make_unique<CProgressCtrl>();
        case res::ControlKind::Static:
            break;
    }
    return std::make_unique<CWnd>();
}

LRESULT NativeControl::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void NativeControl::NotifyCommand(UINT code) const {
    if (CWnd* parent = ParentObject()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(m_id), WORD(code)),
                            reinterpret_cast<LPARAM>(HandleOf(&m_widget)));
    }
}

LRESULT NativeControl::NotifyParent(NMHDR& header, UINT code) const {
    header.hwndFrom = HandleOf(&m_widget);
    header.idFrom = UINT_PTR(m_id);
    header.code = code;
    CWnd* parent = ParentObject();
    return parent ? parent->SendMessage(WM_NOTIFY, WPARAM(m_id), reinterpret_cast<LPARAM>(&header))
                  : 0;
}

CWnd* NativeControl::ParentObject() const {
    return WindowObjectOf(m_widget.parentWidget());
}

}  // namespace platform
