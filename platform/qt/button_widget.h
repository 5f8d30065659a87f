// ButtonWidget: a push button (QPushButton) or an automatic checkbox (QCheckBox) made from a
// template. A click sends BN_CLICKED (a checkbox has toggled itself by then). It answers
// BM_GETCHECK, BM_SETCHECK and BM_SETIMAGE. A BS_BITMAP button shows only its image, drawn
// with the bitmap's 3-D greys in the button's own colours; its text still gives the Alt
// mnemonic and is its accessible name. BS_DEFPUSHBUTTON makes it the dialog's default button.
// A checkbox takes a click anywhere in its template's rectangle, and reports that rectangle as
// its own on the accessibility bus.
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

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowBitmap();

    bool m_imageOnly;
    QString m_caption;
    HBITMAP m_image = nullptr;  // identifies the image last set
    QImage m_bitmap;            // the button's copy of it
};

extern template class ButtonWidget<QPushButton>;
extern template class ButtonWidget<QCheckBox>;

}  // namespace platform
