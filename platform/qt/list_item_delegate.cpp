#include "platform/qt/list_item_delegate.h"

#include <QPainter>

#include "platform/qt/owner_data_model.h"

namespace platform {
namespace {

constexpr int kImageMargin = 2;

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
    const QRect imageRect = StateImageRect(option.rect);
    const int image = index.data(OwnerDataModel::kStateImageRole).toInt();
    if (image >= 1 && size_t(image) <= m_images.size()) {
        painter->drawPixmap(imageRect.topLeft(), m_images[size_t(image) - 1]);
    }
    QStyleOptionViewItem textOption(option);
    textOption.rect.setLeft(imageRect.right() + 1 + kImageMargin);
    QStyledItemDelegate::paint(painter, textOption, index);
}

}  // namespace platform
