#include "platform/qt/combo_box_widget.h"

#include <QAbstractItemView>

#include "platform/messages.h"
#include "platform/qt/input_gate.h"

namespace platform {

ComboBoxWidget::ComboBoxWidget(const res::ControlTemplate& control, QWidget& parent)
    : QComboBox(&parent),
      NativeControl(*this, control.id, control.kind),
      m_sorted((control.style & res::CBS_SORT) != 0) {
    setEditable((control.style & res::CBS_DROPDOWN) != 0);
    if (isEditable()) {
        setValidator(new InputGate(*lineEdit()));
        setInsertPolicy(QComboBox::NoInsert);
    }
}

void ComboBoxWidget::AddTemplateItem(const QString& text) {
    int index = count();
    if (m_sorted) {
        for (index = 0; index < count(); ++index) {
            if (QString::compare(text, itemText(index), Qt::CaseInsensitive) < 0) {
                break;
            }
        }
    }
    insertItem(index, text);
}

void ComboBoxWidget::SetText(const QString& text) {
    if (isEditable()) {
        setEditText(text);
    } else {
        setCurrentIndex(findText(text));
    }
}

LRESULT ComboBoxWidget::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case CB_GETCOUNT:
            return count();
        case CB_GETCURSEL:
            return currentIndex();
        case CB_SETCURSEL: {
            const int index = int(wParam);
            setCurrentIndex(index >= 0 && index < count() ? index : -1);
            return index >= 0 && index < count() ? index : CB_ERR;
        }
        default:
            return 0;
    }
}

void ComboBoxWidget::hidePopup() {
    const bool wasOpen = view()->isVisible();
    QComboBox::hidePopup();
    if (!wasOpen) {
        return;
    }
    // Posted: the list closes before the item clicked in it becomes the selection.
    QMetaObject::invokeMethod(
        this, [this] { NotifyCommand(CBN_CLOSEUP); }, Qt::QueuedConnection);
}

}  // namespace platform
