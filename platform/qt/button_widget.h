// ButtonWidget: a push button (QPushButton) or an automatic checkbox (QCheckBox) made from a
// template. A click sends BN_CLICKED (a checkbox has toggled itself by then). It answers
// BM_GETCHECK, BM_SETCHECK and BM_SETIMAGE; a BS_BITMAP button shows only its image, and its
// text still gives the Alt mnemonic. BS_DEFPUSHBUTTON makes it the dialog's default button.
#pragma once

#include <QCheckBox>
#include <QPushButton>

#include "platform/qt/native_control.h"
#include "res/dialog_template.h"

namespace platform {

template <class QtButton>
class ButtonWidget final : public QtButton, public NativeControl {
public:
    ButtonWidget(const res::ControlTemplate& control, QWidget& parent);

    QString Text() const override { return m_caption; }
    void SetText(const QString& text) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_imageOnly;
    QString m_caption;
    HBITMAP m_image = nullptr;  // identifies the image last set; the button keeps a copy
};

extern template class ButtonWidget<QPushButton>;
extern template class ButtonWidget<QCheckBox>;

}  // namespace platform
