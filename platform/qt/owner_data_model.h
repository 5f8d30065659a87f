// OwnerDataModel: the model of an owner-data list view. It holds the row count and the
// columns, never the cells: Qt asks it for the cells it is about to paint, and it asks the
// list's CellSource for them, one request per cell (and one per row for its state image).
#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace platform {

class CellSource {
public:
    virtual QString CellText(int row, int column) = 0;
    // The row's state image, counted from 1; 0 for none.
    virtual int StateImage(int row) = 0;

protected:
    ~CellSource() = default;
};

class OwnerDataModel final : public QAbstractTableModel {
public:
    static constexpr int kStateImageRole = Qt::UserRole;

    OwnerDataModel(CellSource& cells, QObject* parent);

    void SetRowCount(int rows);
    // Returns the column's index, or -1 for an index beyond the columns.
    int InsertColumn(int index, const QString& heading, Qt::Alignment alignment);
    // Has the views paint rows first to last again (clamped to the rows there are).
    void RowsChanged(int first, int last);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Column {
        QString heading;
        Qt::Alignment alignment;
    };

    CellSource& m_cells;
    int m_rows = 0;
    std::vector<Column> m_columns;
};

}  // namespace platform
