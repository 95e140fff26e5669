#pragma once
// The table model of a grid over a data control's recordset.
//
// It reports the rows the recordset has read so far and asks for more
// (canFetchMore/fetchMore) when the view scrolls to the end; the data of a
// row is read with its page only when the view asks for it. An edited cell is
// written back to its column at once.
#include <QAbstractTableModel>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/item_roles.h"

namespace morvantis::ui {

class DataControl;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Shows the data control's recordset as it stands (nullptr: nothing).
    void bind(DataControl* data_control);
    // Reads the recordset's shape and row count again (after a refresh,
    // an added or deleted row).
    void rebind();
    DataControl* data_control() const { return data_control_; }

    // Column c of the grid shows recordset field field_of(c).
    int field_of(int column) const;
    int column_of_field(int field) const;
    // A format such as "0.00" for the numbers of a column.
    void set_column_format(int column, const std::string& pattern);
    // The alignment of a column's cells in place of the value's own (numbers
    // right, the rest left); an empty alignment gives it back.
    void set_column_alignment(int column, Qt::Alignment alignment);
    void set_editable(bool editable);
    bool editable() const { return editable_; }
    // The text a cell shows.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A cell was written back (row and grid column).
    void cell_written(int row, int column);
    // A typed value could not be written back (the message has been shown).
    void cell_refused(int row, int column);

private:
    QPointer<DataControl> data_control_;
    std::vector<int> fields_;
    int rows_ = 0;
    bool editable_ = true;
    std::map<int, std::string> formats_;
    std::map<int, Qt::Alignment> alignments_;
};

}  // namespace morvantis::ui
