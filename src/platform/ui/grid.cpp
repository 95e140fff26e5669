/*
 * Shows a GridModel in a table view, with cell editing, sorting from the headings, columns fitted
 * to the room and a one-row footer that follows the columns. A typed value goes from the cell
 * editor through GridDelegate either to the window's write function or to the model; a refusal on
 * either way ends in refuse_edit, which keeps the operator in the cell. Column widths are fitted
 * while fitting_columns_ is set, and applying_fit_ and resetting_ tell the grid's own width
 * changes from those made by the operator or the window. The bound data control decides which row
 * is current after a rebind.
 */
#include "platform/ui/grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/data_control.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"

namespace morvantis::ui {

namespace {

// The table view with the points a grid's editing needs: a say before a
// cell's editor opens, and Enter on a cell that is not being edited.
class GridView final : public QTableView {
public:
    explicit GridView(Grid* grid) : QTableView(grid), grid_(grid) {}
    // Given the row and column; false keeps the editor closed. When it is empty, nothing is asked.
    std::function<bool(int, int)> before_edit;
    std::function<void(int, int)> enter_moved;  // Enter on a cell moves on from it
    // What the rows shown need of a column's width.
    int rows_width(int column) const { return sizeHintForColumn(column); }

protected:
    // The view also calls this for clicks and keys that open no editor. before_edit is asked only
    // when an editor would open, so a function that shows a message does not do so on a mere
    // click. AllEditTriggers is what a call from code such as open_editor arrives with, and it
    // passes the same question.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        const bool would_open = (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger)) &&
                                (model()->flags(index) & Qt::ItemIsEditable);
        if (index.isValid() && before_edit && would_open && state() != QAbstractItemView::EditingState &&
            !before_edit(index.row(), index.column()))
            return false;
        return QTableView::edit(index, trigger, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
            // A copy, so a slot of enter_on_cell that changes the current cell does not alter the
            // place enter_moved starts from.
            const QModelIndex current = currentIndex();
            emit grid_->enter_on_cell(current.row(), current.column());
            if (enter_moved) enter_moved(current.row(), current.column());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    Grid* grid_;
};

// Reports the keys typed in a cell editor before the editor sees them, hands
// a typed text to the window's own write when it has one, and remembers
// whether the edit now ending was ended by Enter and whether it was refused.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    // Takes the row, column and typed text and returns whether the value was stored. While it is
    // set, the delegate does not write to the model itself.
    std::function<bool(int, int, const QString&)> write;
    // Must be set before a write function is used, since it is called without a check; the Grid
    // constructor does so.
    std::function<void(int, int)> refused;
    // Mutable because the delegate's const createEditor resets both flags. was_refused is set from
    // outside, by Grid::refuse_edit.
    mutable bool ended_by_enter = false;
    mutable bool was_refused = false;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        ended_by_enter = was_refused = false;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (!write) {
            // A value the model cannot store comes back through its cell_refused.
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // The editor's user property holds its value, "text" for a line edit; an editor that
        // declares none is asked for "text".
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString text = editor->property(property.isEmpty() ? "text" : property.constData()).toString();
        // Stays false unless write returns true, so a write that gives no result counts as a
        // refusal.
        bool stored = false;
        run_window_action([&] { stored = write(index.row(), index.column(), text); });
        if (!stored) refused(index.row(), index.column());
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Noted before the base class handles the key, because that is what commits the value
            // and closes the editor, and the closeEditor handler reads this flag.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) ended_by_enter = true;
            emit grid_->editor_key_pressed(key);
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    Grid* grid_;
};

}  // namespace

Grid::Grid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new GridView(this);
    // The grid is its table as far as the focus goes: a window that gives
    // the grid the focus (after a new line, a new document) gives it to the
    // table and its current cell, where the keys are read. Held by the grid
    // itself the focus reached no control: Ctrl+Tab went on to another
    // child window and the keys typed next were lost.
    setFocusProxy(view_);
    auto* delegate = new GridDelegate(this);
    delegate->refused = [this](int row, int column) { refuse_edit(row, column); };
    view_->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this, delegate] {
        // The value is committed before closeEditor is emitted, so a refusal is already known
        // here. Enter then moves on only from a cell whose value was not refused. The result is
        // taken before the flags are cleared.
        const bool move_on = enter_moves_on_ && delegate->ended_by_enter && !delegate->was_refused;
        delegate->ended_by_enter = delegate->was_refused = false;
        emit edit_finished();
        if (!move_on) return;
        // Once the editor has gone and the view has settled on the cell.
        const int row = current_row(), column = current_column();
        QTimer::singleShot(0, this, [this, row, column] { move_to_next_cell(row, column); });
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit scrolled(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit scrolled(); });
    model_ = new GridModel(this);
    view_->setModel(model_);
    fit_min_ = twips_to_pixels(kDefaultFitMinTwips);
    fit_max_ = twips_to_pixels(kDefaultFitMaxTwips);
    view_->viewport()->installEventFilter(this);
    // Width changes the header reports between here and modelReset come from the reset, not from
    // the operator, and must not switch the fitting off.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    connect(model_, &GridModel::cell_refused, this, [this](int row, int column) { refuse_edit(row, column); });
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(20);
    view_->verticalHeader()->setMinimumWidth(14);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    layout->addWidget(view_);

    // The footer is a separate table, so it stays in place while the rows scroll. It has no scroll
    // bars of its own and takes its widths and horizontal position from the view.
    footer_ = new QTableWidget(1, 0, this);
    footer_->horizontalHeader()->hide();
    footer_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    footer_->setVerticalHeaderLabels({QString()});
    footer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer_->setFocusPolicy(Qt::NoFocus);
    footer_->setFixedHeight(view_->verticalHeader()->defaultSectionSize() + 4);
    footer_->hide();
    layout->addWidget(footer_);

    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit row_double_clicked(index.row());
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (heading_sort_) sort_by_column(section);
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // The footer gets its columns after the view does, so during a reset the view can
                // report a section the footer does not have yet.
                if (section < footer_->columnCount()) footer_->setColumnWidth(section, size);
                // A width the grid did not fit: the operator's or the window's, kept.
                if (!applying_fit_ && !resetting_) fitting_columns_ = false;
            });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        resetting_ = false;
        // Other captions mean other columns, so widths set by hand no longer apply and fitting
        // starts again. With the same captions, fitting stays off if a width had been set.
        if (column_captions() != fitted_captions_) fitting_columns_ = true;
        if (fitting_columns_) apply_column_fit();
        sync_footer();
    });
    // A value typed or written through the recordset may need more room.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        if (fitting_columns_ && !resetting_) apply_column_fit();
    });
    // Connected after setModel, which creates the selection model; setting another model on the
    // view would replace it and lose this connection. With no current cell the signal carries -1
    // and -1.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                emit current_cell_changed(current.row(), current.column());
            });
}

void Grid::bind(DataControl* data_control) {
    // Must come before the model takes the new control, while the old one is still known. It also
    // keeps a second bind of the same control from connecting twice.
    if (auto* old = model_->data_control()) disconnect(old, nullptr, this, nullptr);
    model_->bind(data_control);
    clear_sort();
    if (data_control) connect(data_control, &DataControl::refreshed, this, [this] {
        clear_sort();
        rebind();
    });
}

void Grid::rebind() {
    // Read before the model is rebound, as a reset clears the current cell. Without a current cell
    // the first column is taken.
    const int column = std::max(0, current_column());
    model_->rebind();
    // The row of the record the data control stands on is the current row:
    // after an add, the record just stored; after a change, the one changed.
    DataControl* data_control = model_->data_control();
    if (!data_control || !data_control->is_open()) return;
    const int row = data_control->recordset().position();
    // A position outside the rows, as with an empty recordset, moves nothing.
    if (row >= 0 && row < model_->rowCount() && column < model_->columnCount()) set_current(row, column);
}

DataControl* Grid::data_control() const { return model_->data_control(); }

int Grid::row_count() const { return model_->rowCount(); }
int Grid::column_count() const { return model_->columnCount(); }
QString Grid::text(int row, int column) const { return model_->text(row, column); }
QString Grid::caption(int column) const { return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); }

int Grid::current_row() const {
    auto index = view_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

int Grid::current_column() const {
    auto index = view_->currentIndex();
    return index.isValid() ? index.column() : -1;
}

void Grid::set_current(int row, int column) { view_->setCurrentIndex(model_->index(row, column)); }

// Both the model and the view's triggers are switched, and may_edit looks at both the cell's flags
// and the triggers.
void Grid::set_editable(bool editable) {
    model_->set_editable(editable);
    view_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
}

void Grid::set_heading_sort(bool on) { heading_sort_ = on; }

// A second sort of the same column turns the direction round and another column starts ascending,
// so three clicks on one heading give ascending, descending, ascending. Returns false when the
// data control is missing or closed, the column has no field, or the sort fails.
bool Grid::sort_by_column(int column) {
    DataControl* data_control = model_->data_control();
    const int field = model_->field_of(column);
    if (!data_control || !data_control->is_open() || field < 0) return false;
    const bool ascending = column == sort_column_ ? !sort_ascending_ : true;
    try {
        auto& recordset = data_control->recordset();
        recordset.sort(recordset.field_name(field), ascending);
    } catch (const std::exception& e) {
        messages().info(std::string("排序失败:") + e.what());
        return false;
    }
    // Recorded only after the sort succeeded; a failed one leaves the heading's mark and the next
    // direction as they were.
    sort_column_ = column;
    sort_ascending_ = ascending;
    rebind();
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    return true;
}

// Forgets the sort mark without reordering any records. The next click on any heading sorts
// ascending.
void Grid::clear_sort() {
    sort_column_ = -1;
    sort_ascending_ = true;
    view_->horizontalHeader()->setSortIndicatorShown(false);
}

// The cast, like those for the delegate below, relies on the constructor having installed a
// GridView and a GridDelegate; neither may be swapped for another class.
void Grid::set_before_edit(std::function<bool(int, int)> allow) {
    static_cast<GridView*>(view_)->before_edit = std::move(allow);
}

void Grid::set_cell_write(std::function<bool(int, int, const QString&)> write) {
    static_cast<GridDelegate*>(view_->itemDelegate())->write = std::move(write);
}

// Drops the two functions the window supplied and its connections to the model and the grid, so an
// editor that closes while the window is being destroyed no longer calls into it. The Enter
// handler stays, as it refers to the grid alone.
void Grid::detach_from(QObject* window) {
    set_cell_write(nullptr);
    set_before_edit(nullptr);
    model()->disconnect(window);
    disconnect(window);
}

// Enter reaches move_to_next_cell by two ways: from a cell not being edited through enter_moved,
// and from an open editor through the closeEditor handler, which checks enter_moves_on_.
void Grid::set_enter_moves_on(bool on) {
    enter_moves_on_ = on;
    static_cast<GridView*>(view_)->enter_moved =
        on ? std::function<void(int, int)>([this](int row, int column) { move_to_next_cell(row, column); }) : nullptr;
}

void Grid::refuse_edit(int row, int column) {
    // Keeps the closeEditor handler from moving on. createEditor clears it, so a refusal outside
    // an edit does not carry over to the next one.
    static_cast<GridDelegate*>(view_->itemDelegate())->was_refused = true;
    set_current(row, column);
    // The refusal's message took the focus along with the closing editor:
    // the grid takes it back, so the value typed next lands in this cell.
    QTimer::singleShot(0, view_, [view = view_] { view->setFocus(); });
    emit edit_refused(row, column);
}

// Calls before_edit without opening an editor, so that function has to bear being asked about
// cells the operator never edits.
bool Grid::may_edit(int row, int column) const {
    const QModelIndex index = model_->index(row, column);
    if (!index.isValid() || view_->isColumnHidden(column) || !(model_->flags(index) & Qt::ItemIsEditable) ||
        view_->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    const auto& before_edit = static_cast<GridView*>(view_)->before_edit;
    return !before_edit || before_edit(row, column);
}

// Goes right through the row, then on from the first column of the rows below: from the last cell
// of row 0 the search continues at row 1, column 0. It does not wrap, so when no cell further on
// may be edited the current cell stays. A row of -1 does nothing.
void Grid::move_to_next_cell(int row, int column) {
    for (int r = row; r >= 0 && r < row_count(); ++r)
        for (int c = r == row ? column + 1 : 0; c < column_count(); ++c)
            if (may_edit(r, c)) {
                set_current(r, c);
                return;
            }
}

void Grid::open_editor(int row, int column) {
    QModelIndex index = model_->index(row, column);
    if (!index.isValid()) return;
    view_->setCurrentIndex(index);
    view_->setFocus();
    // Goes through GridView::edit, so before_edit can still refuse.
    view_->edit(index);
}

void Grid::refresh_rows() {
    // An empty model has no last cell to name. Besides the repaint, the signal refits the columns
    // while fitting is on.
    if (model_->rowCount() > 0 && model_->columnCount() > 0)
        emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
}

// In the coordinates of viewport(), not of the grid.
QRect Grid::cell_rect(int row, int column) const { return view_->visualRect(model_->index(row, column)); }

QWidget* Grid::viewport() const { return view_->viewport(); }

void Grid::set_column_hidden(int column, bool hidden) {
    // Hiding or showing a column changes its width in the header, which would otherwise be taken
    // for the operator's choice and end the fitting.
    applying_fit_ = true;
    view_->setColumnHidden(column, hidden);
    applying_fit_ = false;
    if (fitting_columns_) apply_column_fit();
}

void Grid::fit_columns(int min_twips, int max_twips) {
    fit_min_ = twips_to_pixels(min_twips);
    // Never below the minimum, even if the caller passes the bounds the wrong way round.
    fit_max_ = std::max(fit_min_, twips_to_pixels(max_twips));
    fitting_columns_ = true;
    apply_column_fit();
}

QStringList Grid::column_captions() const {
    QStringList captions;
    for (int c = 0; c < model_->columnCount(); ++c) captions.push_back(caption(c));
    return captions;
}

// Hidden columns need 0. For the others it is the wider of rows and heading plus 8 pixels, at
// least fit_min_: rows of 90 and a heading of 60 give 98.
std::vector<int> Grid::column_needs() const {
    QHeaderView* header = view_->horizontalHeader();
    std::vector<int> need(model_->columnCount(), 0);
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (view_->isColumnHidden(c)) continue;
        const int rows = static_cast<GridView*>(view_)->rows_width(c);
        const int text = std::max(rows, header->isHidden() ? 0 : header->sectionSizeHint(c));
        need[c] = std::max(text + 8, fit_min_);
    }
    return need;
}

// The width at which no column has to be cut. The vertical scroll bar is counted whether or not it
// is showing.
int Grid::columns_width() const {
    int total = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width();
    if (!view_->verticalHeader()->isHidden()) total += view_->verticalHeader()->sizeHint().width();
    for (int need : column_needs()) total += need;
    return total;
}

void Grid::apply_column_fit() {
    const int columns = model_->columnCount();
    // Noted even when there are no columns, so the next reset compares with what was last seen.
    // The return below also guarantees that max_element has an element to find.
    fitted_captions_ = column_captions();
    if (columns == 0) return;
    // What each shown column's caption and rows need.
    const std::vector<int> need = column_needs();
    const int widest = *std::max_element(need.begin(), need.end());
    const int room = view_->viewport()->width();
    auto total_under = [&](int cap) {
        long long total = 0;
        for (int w : need) total += std::min(w, cap);
        return total;
    };
    // The largest cap under which every column fits the room; never below
    // the upper bound, under which the grid scrolls across instead.
    int cap = widest;
    if (total_under(widest) > room) {
        // Halves the range between the upper bound and the widest need. Needs of 50, 100 and 300
        // in a room of 300 with a bound of 80 give a cap of 150, since 50 + 100 + 150 just fits.
        // With a bound of 200 the cap stays at 200 and the grid scrolls.
        int low = std::min(fit_max_, widest), high = widest;
        while (low < high) {
            // Rounded up, because low = middle would otherwise repeat forever once high is low +
            // 1.
            const int middle = (low + high + 1) / 2;
            if (total_under(middle) <= room) low = middle;
            else high = middle - 1;
        }
        cap = low;
    }
    applying_fit_ = true;
    for (int c = 0; c < columns; ++c)
        if (!view_->isColumnHidden(c)) view_->setColumnWidth(c, std::min(need[c], cap));
    applying_fit_ = false;
    sync_footer();
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // The room changed: the columns are fitted to it again.
    if (watched == view_->viewport() && event->type() == QEvent::Resize && fitting_columns_) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A change of height alone does not affect the columns.
        if (resize->size().width() != resize->oldSize().width()) apply_column_fit();
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::set_column_format(int column, const std::string& pattern) { model_->set_column_format(column, pattern); }
void Grid::set_column_alignment(int column, Qt::Alignment alignment) { model_->set_column_alignment(column, alignment); }

// Not marked as a fit, so a changed width ends the fitting until fit_columns is called or the
// captions change.
void Grid::set_column_width_twips(int column, int twips) { view_->setColumnWidth(column, twips_to_pixels(twips)); }

void Grid::set_row_header_width_twips(int twips) {
    int width = twips_to_pixels(twips);
    // Equal minimum and maximum fix the header at this width.
    view_->verticalHeader()->setMinimumWidth(width);
    view_->verticalHeader()->setMaximumWidth(width);
    sync_footer();
}

void Grid::sync_footer() {
    int columns = model_->columnCount();
    if (footer_->columnCount() != columns) footer_->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) footer_->setColumnWidth(c, view_->columnWidth(c));
    // Makes the footer's first column start below the view's first column.
    footer_->verticalHeader()->setFixedWidth(view_->verticalHeader()->width());
}

void Grid::set_footer_text(int column, const QString& text) {
    // Brings the footer to the model's column count before the range check. Text for a column
    // outside it is dropped and does not show the footer.
    sync_footer();
    if (column < 0 || column >= footer_->columnCount()) return;
    auto* item = footer_->item(0, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        footer_->setItem(0, column, item);
    }
    item->setText(text);
    footer_->show();
}

QString Grid::footer_text(int column) const {
    // Null for a column that was never given a text, which reads as an empty one.
    auto* item = footer_->item(0, column);
    return item ? item->text() : QString();
}

void Grid::clear_footer() {
    // Deletes the items but keeps the columns, so set_footer_text can fill them again.
    footer_->clearContents();
    footer_->hide();
}

}  // namespace morvantis::ui
