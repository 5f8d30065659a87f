#include "platform/qt/list_item_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "platform/qt/owner_data_model.h"

namespace platform {
namespace {

constexpr int kImageMargin = 2;
constexpr int kHalf = 128;

// The image of a selected row, blended half and half with the highlight colour, as an image
// list draws a selected item's image: a white box is no white square on the highlight.
QPixmap Highlighted(const QPixmap& image, const QPalette& palette) {
    QPixmap blended = image;
    QPainter painter(&blended);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor highlight = palette.color(QPalette::Highlight);
    highlight.setAlpha(kHalf);
    painter.fillRect(blended.rect(), highlight);
    return blended;
}

}  // namespace

ListItemDelegate::ListItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ListItemDelegate::SetStateImages(std::vector<QPixmap> images, QSize size) {
    m_images = std::move(images);
    m_size = size;
}

QRect ListItemDelegate::StateImageRect(const QRect& cell) const {
    return {cell.left() + kImageMargin, cell.top() + (cell.height() - m_size.height()) / 2,
            m_size.width(), m_size.height()};
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (index.column() != 0 || m_images.empty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's background (the highlight on a selected row) runs under the image too.
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, view);
    const QRect imageRect = StateImageRect(option.rect);
    const int image = index.data(OwnerDataModel::kStateImageRole).toInt();
    if (image >= 1 && size_t(image) <= m_images.size()) {
        const QPixmap& pixmap = m_images[size_t(image) - 1];
        const bool selected = option.state & QStyle::State_Selected;
        painter->drawPixmap(imageRect.topLeft(),
                            selected ? Highlighted(pixmap, option.palette) : pixmap);
    }
    QStyleOptionViewItem textOption(option);
    textOption.rect.setLeft(imageRect.right() + 1 + kImageMargin);
    QStyledItemDelegate::paint(painter, textOption, index);
}

}  // namespace platform
