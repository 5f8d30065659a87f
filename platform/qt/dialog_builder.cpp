#include "platform/qt/dialog_builder.h"

#include "platform/qt/button_widget.h"
#include "platform/qt/combo_box_widget.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/line_edit_widget.h"
#include "platform/qt/list_view_widget.h"
#include "platform/qt/progress_widget.h"
#include "platform/qt/static_text_widget.h"
#include "platform/qt/text_edit_widget.h"
#include "platform/qt/window_handle.h"

namespace platform {
namespace {

QWidget* MakeControl(const res::ControlTemplate& control, QWidget& dialog) {
    switch (control.kind) {
        case res::ControlKind::PushButton:
            return new ButtonWidget<QPushButton>(control, dialog);
        case res::ControlKind::CheckBox:
            return new ButtonWidget<QCheckBox>(control, dialog);
        case res::ControlKind::Edit:
            return new LineEditWidget(control, dialog);
        case res::ControlKind::RichEdit:
            if (control.style & res::ES_MULTILINE) {
                return new TextEditWidget(control, dialog);
            }
            return new LineEditWidget(control, dialog);
        case res::ControlKind::ListView:
            return new ListViewWidget(control, dialog);
        case res::ControlKind::ComboBox:
            return new ComboBoxWidget(control, dialog);
        case res::ControlKind::Progress:
            return new ProgressWidget(control, dialog);
        case res::ControlKind::Static:
            break;
    }
    return new StaticTextWidget(control, dialog);
}

void PlaceControl(QWidget& widget, const res::ControlTemplate& control, const DialogUnits& units) {
    QRect place = units.ToPixels(control.x, control.y, control.cx, control.cy);
    if (control.kind == res::ControlKind::ComboBox) {
        // The template's height includes the drop-down list; the box is as tall as its font.
        place.setHeight(widget.sizeHint().height());
    }
    widget.setGeometry(place);
    RecordStyle(widget, control.style);
    if (!(control.style & res::WS_VISIBLE)) {
        widget.hide();
    }
    widget.setEnabled(!(control.style & res::WS_DISABLED));
    if (!(control.style & res::WS_TABSTOP) && widget.focusPolicy() != Qt::NoFocus) {
        widget.setFocusPolicy(Qt::ClickFocus);
    }
}

void AddComboItems(QWidget& dialog, const res::DialogTemplate& dialogTemplate) {
    for (size_t i = 0; i < dialogTemplate.comboItemCount; ++i) {
        const res::ComboItem& item = dialogTemplate.comboItems[i];
        for (auto* combo : dialog.findChildren<ComboBoxWidget*>(Qt::FindDirectChildrenOnly)) {
            if (combo->Id() == item.controlId) {
                combo->AddTemplateItem(QString::fromUtf8(item.text));
            }
        }
    }
}

Qt::WindowFlags WindowFlagsOf(const res::DialogTemplate& dialogTemplate) {
    // A window with a taskbar button of its own is a main window; others are dialogs that
    // stay with their owner. Neither has minimise or maximise buttons.
    Qt::WindowFlags flags =
        (dialogTemplate.exStyle & res::WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogTemplate.style & res::WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

}  // namespace

QWidget* BuildDialogWindow(const res::DialogTemplate& dialogTemplate) {
    auto* dialog = new DialogWidget(WindowFlagsOf(dialogTemplate));
    const QFont font = DialogFont(dialogTemplate.fontFace, dialogTemplate.fontPoints);
    dialog->setFont(font);
    const DialogUnits units(font);
    dialog->setFixedSize(units.ToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy).size());
    dialog->setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    RecordStyle(*dialog, dialogTemplate.style);
    for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
        const res::ControlTemplate& control = dialogTemplate.controls[i];
        PlaceControl(*MakeControl(control, *dialog), control, units);
    }
    AddComboItems(*dialog, dialogTemplate);
    return dialog;
}

}  // namespace platform
