// ComboBoxWidget: a combo box made from a template: with an edit field (CBS_DROPDOWN) or
// without, its items kept sorted (CBS_SORT) or in the order given. It answers CB_GETCOUNT,
// CB_GETCURSEL and CB_SETCURSEL, and sends CBN_CLOSEUP after its drop-down list has closed and
// the choice made in it has become the selection.
#pragma once

#include <QComboBox>

#include "platform/qt/native_control.h"
#include "res/dialog_template.h"

namespace platform {

class ComboBoxWidget final : public QComboBox, public NativeControl {
public:
    ComboBoxWidget(const res::ControlTemplate& control, QWidget& parent);

    // Adds an item from the template: at its sorted place in a sorted box, else at the end.
    void AddTemplateItem(const QString& text);

    QString Text() const override { return currentText(); }
    void SetText(const QString& text) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void hidePopup() override;

private:
    bool m_sorted;
};

}  // namespace platform
