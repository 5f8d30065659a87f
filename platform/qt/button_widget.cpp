#include "platform/qt/button_widget.h"

#include <type_traits>

#include "platform/messages.h"
#include "platform/qt/handle_objects.h"

namespace platform {
namespace {

constexpr uint32_t kButtonTypeMask = 0x0F;

}  // namespace

template <class QtButton>
ButtonWidget<QtButton>::ButtonWidget(const res::ControlTemplate& control, QWidget& parent)
    : QtButton(&parent),
      NativeControl(*this, control.id, control.kind),
      m_imageOnly((control.style & res::BS_BITMAP) != 0) {
    if constexpr (std::is_same_v<QtButton, QPushButton>) {
        this->setDefault((control.style & kButtonTypeMask) == res::BS_DEFPUSHBUTTON);
    }
    SetText(QString::fromUtf8(control.text));
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { NotifyCommand(BN_CLICKED); });
}

template <class QtButton>
void ButtonWidget<QtButton>::SetText(const QString& text) {
    m_caption = text;
    if (m_imageOnly) {
        this->setShortcut(QKeySequence::mnemonic(text));
    } else {
        this->setText(text);
    }
}

template <class QtButton>
LRESULT ButtonWidget<QtButton>::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case BM_GETCHECK:
            return this->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            this->setChecked(int(wParam) == BST_CHECKED);
            return 0;
        case BM_SETIMAGE: {
            if (wParam != IMAGE_BITMAP) {
                return 0;
            }
            const HBITMAP previous = m_image;
            m_image = reinterpret_cast<HBITMAP>(lParam);
            const QImage image = m_image != nullptr ? m_image->image : QImage();
            this->setIcon(QIcon(QPixmap::fromImage(image)));
            this->setIconSize(image.size());
            return reinterpret_cast<LRESULT>(previous);
        }
        default:
            return 0;
    }
}

template class ButtonWidget<QPushButton>;
template class ButtonWidget<QCheckBox>;

}  // namespace platform
