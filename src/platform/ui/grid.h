#pragma once
// The grid control of the list, line and pick-list windows: a caption row,
// the rows of a data control (read lazily), column formats and a footer row
// of totals under the columns. Its columns fit their texts within the room
// the grid has (fit_columns).
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QTableView;
class QTableWidget;

namespace morvantis::ui {

class DataControl;
class GridModel;

class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    // Binds the grid to the data control's recordset; the grid follows every
    // later refresh of the data control.
    void bind(DataControl* data_control);
    // Shows the recordset again as it stands (after rows were added or
    // deleted), its current record the current row.
    void rebind();
    DataControl* data_control() const;

    GridModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    // Data rows shown so far (the caption row not counted) and columns.
    int row_count() const;
    int column_count() const;
    QString text(int row, int column) const;
    QString caption(int column) const;
    // The current cell, -1 when there is none.
    int current_row() const;
    int current_column() const;
    void set_current(int row, int column);

    void set_editable(bool editable);
    // Clicking a column heading sorts the rows by that column (a second
    // click the other way round) and the heading shows the direction. The
    // recordset's rows are ordered, so a row shown is the record the data
    // control stands on when it is chosen. Off unless turned on; a refresh
    // of the data control shows the rows in their query's order again.
    void set_heading_sort(bool on);
    // The sort of a heading click; false when the rows could not be ordered.
    bool sort_by_column(int column);
    // Asked before a cell's editor opens (row, column); false refuses the
    // edit without a word. Without it every editable cell opens.
    void set_before_edit(std::function<bool(int row, int column)> allow);
    // A typed text goes to `write` (the window's own check and format)
    // instead of straight into the recordset; false refuses it. Without it
    // the text is written to the cell's column.
    void set_cell_write(std::function<bool(int row, int column, const QString& text)> write);
    // Called from the destructor of the window that owns the grid: an editor
    // still open commits its value while the base widget takes the grid down,
    // after the window's own members are gone, so the hooks and the grid's and
    // model's connections to `window` are dropped first.
    void detach_from(QObject* window);
    // Enter, in a cell's editor or on a cell, moves to the next cell that may
    // be edited: to the right, then on the rows below. Off unless turned on.
    void set_enter_moves_on(bool on);
    // Opens the editor on a cell and gives the grid the focus.
    void open_editor(int row, int column);
    // Shows every row again as the recordset holds it, keeping the current
    // cell (after lines were written through the recordset).
    void refresh_rows();
    // A cell's rectangle in the coordinates of viewport(), which can host
    // controls that ride on a cell.
    QRect cell_rect(int row, int column) const;
    QWidget* viewport() const;
    void set_column_hidden(int column, bool hidden);
    // Every column as wide as its caption and the rows shown need, and no
    // narrower than `min_twips`. While the columns' needs fit the grid's
    // width, each column has what it needs; when they do not, the widest are
    // held to what the width leaves them, never below `max_twips` (the grid
    // then scrolls across). The grid keeps its columns fitted so, by these
    // bounds, as its rows, columns, formats and width change, until a column
    // is given a width of another kind (the operator drags it, the window
    // sets it); a new set of columns, or this call, fits them again. A new
    // grid fits by kDefaultFitMinTwips and kDefaultFitMaxTwips.
    void fit_columns(int min_twips, int max_twips);
    static constexpr int kDefaultFitMinTwips = 600;
    static constexpr int kDefaultFitMaxTwips = 2400;
    // The width the grid needs to show every column whole, by the bounds of
    // the fitting, its frame, row headers and scroll bar included.
    int columns_width() const;
    void set_column_format(int column, const std::string& pattern);
    // Qt::AlignRight or Qt::AlignHCenter for a column's cells (vertically
    // centred); an empty alignment gives back the value's own.
    void set_column_alignment(int column, Qt::Alignment alignment);
    void set_column_width_twips(int column, int twips);
    // The fixed column in front of the rows (the row markers).
    void set_row_header_width_twips(int twips);

    // The footer row of totals under the columns; hidden until a text is set.
    void set_footer_text(int column, const QString& text);
    QString footer_text(int column) const;
    void clear_footer();

signals:
    void row_double_clicked(int row);
    void current_cell_changed(int row, int column);
    // A key typed in a cell editor (Qt key code), before the editor acts on it.
    void editor_key_pressed(int key);
    // A cell editor closed, its value stored, dropped or refused.
    void edit_finished();
    // A typed value was refused (its message shown): the cursor stays on its
    // cell, and the Enter that ended the edit moves nowhere.
    void edit_refused(int row, int column);
    // Enter on a cell whose editor is not open.
    void enter_on_cell(int row, int column);
    // The rows or columns scrolled.
    void scrolled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync_footer();
    // The widths of fit_columns for the current rows and room.
    void apply_column_fit();
    // What each column's caption and shown rows need; 0 for a hidden one.
    std::vector<int> column_needs() const;
    QStringList column_captions() const;
    // Makes the next cell after (row, column) that may be edited current.
    void move_to_next_cell(int row, int column);
    bool may_edit(int row, int column) const;
    void refuse_edit(int row, int column);

    void clear_sort();

    QTableView* view_;
    QTableWidget* footer_;
    GridModel* model_;
    bool enter_moves_on_ = false;
    // Column fitting: the bounds in pixels, whether the widths are still the
    // grid's own, and the columns they were fitted for.
    int fit_min_ = 0;
    int fit_max_ = 0;
    bool fitting_columns_ = true;
    bool applying_fit_ = false;
    bool resetting_ = false;
    QStringList fitted_captions_;
    bool heading_sort_ = false;
    int sort_column_ = -1;
    bool sort_ascending_ = true;
};

}  // namespace morvantis::ui
