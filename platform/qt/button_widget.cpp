#include "platform/qt/button_widget.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <iterator>
#include <type_traits>

#include "platform/messages.h"
#include "platform/qt/handle_objects.h"

namespace platform {
namespace {

constexpr uint32_t kButtonTypeMask = 0x0F;

// The grey shades that button bitmaps are drawn in, as the desktop's standard 3-D colours.
constexpr QRgb kFaceGreys[] = {qRgb(192, 192, 192), qRgb(212, 208, 200)};
constexpr QRgb kShadowGrey = qRgb(128, 128, 128);
constexpr QRgb kLightGrey = qRgb(223, 223, 223);

// The bitmap with its 3-D colours made the button's own, as a desktop's loader maps them for
// button bitmaps: the face greys become transparent, so that the button's face shows through
// whatever its colour or shading, and the shadow and light greys take the palette's.
QImage InButtonColours(const QImage& bitmap, const QPalette& palette) {
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    const QRgb light = palette.color(QPalette::Midlight).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            if (std::find(std::begin(kFaceGreys), std::end(kFaceGreys), colour) !=
                std::end(kFaceGreys)) {
                line[x] = 0;
            } else if (colour == kShadowGrey) {
                line[x] = shadow;
            } else if (colour == kLightGrey) {
                line[x] = light;
            }
        }
    }
    return image;
}

// The style of an automatic checkbox: a click anywhere in the checkbox's cell toggles it, as
// the template lays the cell out, not only one on the box and its caption; and the
// accessibility bus, which asks the style for that rectangle, reports the whole cell too.
class CellWideCheckBoxStyle final : public QProxyStyle {
public:
    // Based on the application's style, whose drawing it keeps.
    explicit CellWideCheckBoxStyle(QObject* owner)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
        setParent(owner);
    }

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element == SE_CheckBoxClickRect && option != nullptr) {
            return option->rect;
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

// A caption as it reads: "&Up" reads "Up", "&&" reads "&".
QString WithoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        text += caption[i];
    }
    return text;
}

}  // namespace

template <class QtButton>
ButtonWidget<QtButton>::ButtonWidget(const res::ControlTemplate& control, QWidget& parent)
    : QtButton(&parent),
      NativeControl(*this, control.id, control.kind),
      m_imageOnly((control.style & res::BS_BITMAP) != 0) {
    if constexpr (std::is_same_v<QtButton, QPushButton>) {
        this->setDefault((control.style & kButtonTypeMask) == res::BS_DEFPUSHBUTTON);
    } else {
        this->setStyle(new CellWideCheckBoxStyle(this));
    }
    SetText(QString::fromUtf8(control.text));
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { NotifyCommand(BN_CLICKED); });
}

template <class QtButton>
void ButtonWidget<QtButton>::SetText(const QString& text) {
    m_caption = text;
    if (m_imageOnly) {
        // The caption is not shown, but it stays the button's name for the accessibility bus.
        this->setShortcut(QKeySequence::mnemonic(text));
        this->setAccessibleName(WithoutMnemonic(text));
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
            m_bitmap = m_image != nullptr ? m_image->image : QImage();
            ShowBitmap();
            return reinterpret_cast<LRESULT>(previous);
        }
        default:
            return 0;
    }
}

template <class QtButton>
void ButtonWidget<QtButton>::changeEvent(QEvent* event) {
    QtButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_bitmap.isNull()) {
        ShowBitmap();
    }
}

template <class QtButton>
void ButtonWidget<QtButton>::ShowBitmap() {
    this->setIcon(m_bitmap.isNull()
                      ? QIcon()
                      : QIcon(QPixmap::fromImage(InButtonColours(m_bitmap, this->palette()))));
    this->setIconSize(m_bitmap.size());
}

template class ButtonWidget<QPushButton>;
template class ButtonWidget<QCheckBox>;

}  // namespace platform
