#pragma once
// A read-only table model over the rows of a query; columns named "ID" are
// the hidden key and not shown.
#include <QAbstractTableModel>
#include <vector>

#include "platform/db/result.h"

namespace morvantis::ui {

class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void set_result(db::ResultSet result);
    const db::ResultSet& result() const { return result_; }
    // The value of a field of a row, by the field's name.
    db::Value value(int row, const std::string& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    db::ResultSet result_;
    std::vector<int> shown_;  // result columns shown, in order
};

}  // namespace morvantis::ui
