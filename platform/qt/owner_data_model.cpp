#include "platform/qt/owner_data_model.h"

#include <algorithm>

namespace platform {

OwnerDataModel::OwnerDataModel(CellSource& cells, QObject* parent)
    : QAbstractTableModel(parent), m_cells(cells) {}

void OwnerDataModel::SetRowCount(int rows) {
    beginResetModel();
    m_rows = std::max(rows, 0);
    endResetModel();
}

int OwnerDataModel::InsertColumn(int index, const QString& heading, Qt::Alignment alignment) {
    if (index < 0 || index > int(m_columns.size())) {
        return -1;
    }
    beginInsertColumns({}, index, index);
    m_columns.insert(m_columns.begin() + index, Column{heading, alignment | Qt::AlignVCenter});
    endInsertColumns();
    return index;
}

void OwnerDataModel::RowsChanged(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    if (first <= last && !m_columns.empty()) {
        emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
    }
}

int OwnerDataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int OwnerDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant OwnerDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_cells.CellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return int(m_columns[size_t(index.column())].alignment);
        case kStateImageRole:
            return index.column() == 0 ? m_cells.StateImage(index.row()) : 0;
        default:
            return {};
    }
}

QVariant OwnerDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_columns[size_t(section)].heading;
        case Qt::TextAlignmentRole:
            return int(m_columns[size_t(section)].alignment);
        default:
            return {};
    }
}

Qt::ItemFlags OwnerDataModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace platform
