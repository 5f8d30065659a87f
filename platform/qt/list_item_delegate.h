// ListItemDelegate paints the cells of a list view; with state images, the first cell of a
// row begins with the row's state image, and its text follows. The row's background (its
// highlight when selected) runs under the image, and a selected row's image is blended with
// the highlight colour.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>
#include <vector>

namespace platform {

class ListItemDelegate final : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(QObject* parent);

    // Images counted from 1 in the model's state image role; none by default.
    void SetStateImages(std::vector<QPixmap> images, QSize size);
    bool HasStateImages() const { return !m_images.empty(); }
    QSize StateImageSize() const { return m_size; }
    // Where a cell of the first column shows its state image.
    QRect StateImageRect(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::vector<QPixmap> m_images;
    QSize m_size;
};

}  // namespace platform
