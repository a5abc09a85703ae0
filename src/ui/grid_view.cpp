/*
 * Shows a read-only text grid whose row 0 is the header and whose rows 1 and up are data, held in
 * a table model that numbers data rows from 0. Writes are announced in batches: the first write
 * queues one flush to the event loop, and that flush reports the whole table as changed.
 * Optionally, a second table view over the same model and selection model is laid over the left
 * edge to keep fixed columns in view, and its vertical scroll position follows the grid's. A
 * double click, or Enter or Space on the current cell, records that cell's grid row and column and
 * then emits dblClick.
 */
#include "ui/grid_view.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "data/records.h"
#include "ui/qt_text.h"

namespace mitoran {

// Cell texts of the data rows (model rows 0.. = grid rows 1..) and of the header row, which the
// view shows as its horizontal header. Changes to texts are announced once per batch: the screens
// write tens of thousands of cells in a row, and one notification per cell would be slow.
class GridModel : public QAbstractTableModel {
  public:
    // key holds the cell's leading number for sorting; NaN marks it as not yet computed, and
    // setText resets it to NaN.
    struct Cell {
        QString text;
        mutable double key = std::numeric_limits<double>::quiet_NaN();  // numeric value, cached
    };

    // Only data rows are model rows, so the grid has rowCount() + 1 rows; a valid parent has no
    // children because the table is flat.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= cols_) return {};
        if (role == Qt::DisplayRole)
            return rows_[static_cast<std::size_t>(index.row())]
                        [static_cast<std::size_t>(index.column())]
                            .text;
        if (role == Qt::TextAlignmentRole) return alignment(index.column());
        return {};
    }

    // Only the horizontal header has texts; the vertical header is hidden by the view.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= cols_) return {};
        if (role == Qt::DisplayRole) return header_[static_cast<std::size_t>(section)];
        if (role == Qt::TextAlignmentRole) return alignment(section);
        return {};
    }

    // No ItemIsEditable flag is set, so cells can be selected but never edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // A column count that differs resets the model; texts beyond the new count are dropped, and
    // new columns are empty and not centred.
    void setColumns(int cols) {
        cols = std::max(0, cols);
        if (cols == cols_) return;
        beginResetModel();
        cols_ = cols;
        header_.resize(static_cast<std::size_t>(cols));
        centred_.resize(static_cast<std::size_t>(cols), false);
        for (auto& r : rows_) r.resize(static_cast<std::size_t>(cols));
        endResetModel();
    }

    // Rows, columns and centring stay as they are. dirty_ is cleared because the reset already
    // tells the views everything, so a flush still queued returns at once.
    void clearTexts() {
        beginResetModel();
        dirty_ = false;
        for (auto& h : header_) h.clear();
        for (auto& r : rows_)
            for (auto& c : r) c = Cell{};
        endResetModel();
    }

    // Rows are removed or inserted, not reset, so the views keep their selection on the surviving
    // rows; each new row gets cols_ empty cells.
    void setDataRows(int n) {
        n = std::max(0, n);
        const int old = rowCount();
        if (n < old) {
            beginRemoveRows({}, n, old - 1);
            rows_.resize(static_cast<std::size_t>(n));
            endRemoveRows();
        } else if (n > old) {
            beginInsertRows({}, old, n - 1);
            rows_.resize(static_cast<std::size_t>(n),
                         std::vector<Cell>(static_cast<std::size_t>(cols_)));
            endInsertRows();
        }
    }

    // `row` in grid numbering (0 the header).
    bool setText(int row, int col, const QString& text) {
        // row may equal rowCount() because grid rows are one higher than model rows: with 3 data
        // rows, grid rows 0 to 3 are accepted.
        if (col < 0 || col >= cols_ || row < 0 || row > rowCount()) return false;
        if (row == 0) {
            header_[static_cast<std::size_t>(col)] = text;
        } else {
            Cell& c = rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
            c.text = text;
            // A new text makes the cached sort key stale, so the next sort parses the text again.
            c.key = std::numeric_limits<double>::quiet_NaN();
        }
        markDirty();
        return true;
    }

    QString text(int row, int col) const {
        if (col < 0 || col >= cols_ || row < 0 || row > rowCount()) return {};
        if (row == 0) return header_[static_cast<std::size_t>(col)];
        return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)].text;
    }

    // Centring can only be switched on; a column regains left alignment only by being dropped and
    // added again.
    void setCentred(int col) {
        if (col < 0 || col >= cols_) return;
        centred_[static_cast<std::size_t>(col)] = true;
        markDirty();
    }

    // Pending texts are announced first, so the views are current before the layout change. The
    // stable sort keeps rows with equal keys in their previous order. The descending order swaps
    // the comparison's arguments rather than reversing the result, so ties keep their order in
    // both directions.
    void sortBy(int col, bool descending) {
        if (col < 0 || col >= cols_ || rows_.size() < 2) return;
        flush();
        std::vector<double> keys(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Cell& c = rows_[i][static_cast<std::size_t>(col)];
            if (std::isnan(c.key)) c.key = leadingNumber(utf8(c.text));
            keys[i] = c.key;
        }
        std::vector<std::size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (descending)
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

        // Views must hear of the change before rows move, so they can hold their persistent
        // indexes until layoutChanged.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<std::vector<Cell>> sorted;
        sorted.reserve(rows_.size());
        for (std::size_t i : order) sorted.push_back(std::move(rows_[i]));
        rows_ = std::move(sorted);
        // A selected cell would now show another row's text; drop the selection instead.
        const QModelIndexList persistent = persistentIndexList();
        // A default-constructed list holds invalid indexes, so every persistent index, including
        // the selection and current cell, becomes invalid.
        changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Announces the texts written since the last announcement.
    void flush() {
        // A single headerDataChanged and a single dataChanged covering the whole table stand for
        // every write since the last flush.
        if (!dirty_) return;
        dirty_ = false;
        if (cols_ > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
            if (!rows_.empty())
                emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1),
                                 {Qt::DisplayRole, Qt::TextAlignmentRole});
        }
    }

  private:
    QVariant alignment(int col) const {
        const bool centred = col >= 0 && col < cols_ && centred_[static_cast<std::size_t>(col)];
        return QVariant::fromValue(centred ? Qt::Alignment(Qt::AlignCenter)
                                           : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }

    // Only the first write after a flush queues a call. The queued call runs once control returns
    // to the event loop, so writes made within one handler give one announcement.
    void markDirty() {
        if (dirty_) return;
        dirty_ = true;
        QMetaObject::invokeMethod(
            this, [this] { flush(); }, Qt::QueuedConnection);
    }

    // header_ and centred_ hold one entry per column, and each entry of rows_ holds cols_ cells.
    int cols_ = 0;
    std::vector<QString> header_;
    std::vector<bool> centred_;
    std::vector<std::vector<Cell>> rows_;
    // dirty_ is true while a flush is queued and texts written since the last one are still
    // unannounced.
    bool dirty_ = false;
};

// The view owns its model. Sorting is done only through sortRows, and per-item vertical scrolling
// keeps a whole row at the top.
GridView::GridView(QWidget* parent) : QTableView(parent), model_(std::make_unique<GridModel>()) {
    setModel(model_.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Header sections cannot be clicked, but a double click on one still reports grid row 0 of
    // that column.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (section >= 0) activateCell(0, section);
    });
    updateRowHeight();
}

GridView::~GridView() {
    // The views must let go of the model before it is destroyed.
    if (frozen_) frozen_->setModel(nullptr);
    // model_ is destroyed after this body, but before the QTableView base and the child overlay
    // view, so both views are detached from it here.
    setModel(nullptr);
}

void GridView::setColumnCount(int cols) {
    // The fixed columns may now cover every column, or new columns may need hiding in the overlay.
    model_->setColumns(cols);
    applyFixedColumns();
}

int GridView::columnCount() const { return model_->columnCount(); }

// Only texts are cleared; rows, columns, widths and centring stay.
void GridView::clear() { model_->clearTexts(); }

void GridView::setFontSize(int points) {
    QFont f = font();
    // A size of 0 or less keeps the current size, but the font still reaches the overlay, and the
    // row height is measured again.
    if (points > 0) f.setPointSize(points);
    setFont(f);
    if (frozen_) frozen_->setFont(f);
    updateRowHeight();
}

void GridView::setHeaderFontSize(int points) {
    QFont f = horizontalHeader()->font();
    if (points > 0) f.setPointSize(points);
    horizontalHeader()->setFont(f);
    if (frozen_) frozen_->horizontalHeader()->setFont(f);
    updateFrozenGeometry();
}

// Grid rows include the header, so setRows(5) makes 4 data rows, and any value of 1 or less leaves
// none.
void GridView::setRows(int rows) { model_->setDataRows(std::max(1, rows) - 1); }

int GridView::rows() const { return model_->rowCount() + 1; }

void GridView::setColumnWidthTwips(int col, int twips) {
    if (col < 0 || col >= columnCount()) return;
    // 15 twips make a pixel at 96 dpi, scaled by the logical dpi: 1500 twips give 100 px at 96 dpi
    // and 150 px at 144 dpi. The result is never below 1 px.
    const double px = twips / 15.0 * logicalDpiX() / 96.0;
    const int w = std::max(1, static_cast<int>(std::lround(px)));
    setColumnWidth(col, w);
    if (frozen_) frozen_->setColumnWidth(col, w);
    updateFrozenGeometry();
}

int GridView::twipsFitting(int twips, const QString& widest) const {
    // The widest text plus 12 px of room, converted to twips. At 96 dpi, an 88 px text needs 100
    // px, or 1500 twips, so asking for 1200 twips returns 1500.
    const int needed = QFontMetrics(font()).horizontalAdvance(widest) + 12;
    const double twipsPerPixel = 15.0 * 96.0 / std::max(1, logicalDpiX());
    return std::max(twips, static_cast<int>(std::ceil(needed * twipsPerPixel)));
}

void GridView::setColumnCentred(int col) { model_->setCentred(col); }

// Headings fill columns from 0 and centre each one; the column count must already be set, since
// columns beyond it are ignored.
void GridView::setHeadings(std::initializer_list<Heading> headings) {
    int col = 0, total = 0;
    for (const Heading& h : headings) {
        setColumnWidthTwips(col, h.twips);
        setText(0, col, QString::fromUtf8(h.text));
        setColumnCentred(col);
        total += columnWidth(col);
        ++col;
    }
    // Columns widened for a wider font would push the last ones out of view: the grid keeps room
    // for every column of its design, and its vertical scroll bar.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The minimum width only grows, so a wider earlier minimum is kept.
    setMinimumWidth(std::max(minimumWidth(), total + 2 * frameWidth() + scrollBar));
}

void GridView::setFixedColumns(int cols) {
    fixedColumns_ = std::max(0, cols);
    applyFixedColumns();
}

// row is in grid numbering; out-of-range cells are ignored.
void GridView::setText(int row, int col, const QString& text) { model_->setText(row, col, text); }

QString GridView::text(int row, int col) const { return model_->text(row, col); }

// The target row is clamped to the data rows: 0 or 1 gives the first data row, and a number past
// the end gives the last.
void GridView::setFirstVisibleRow(int row) {
    model_->flush();
    if (model_->rowCount() == 0) return;
    // The scroll range follows the rows only once the pending layout has been done.
    executeDelayedItemsLayout();
    // Without these layout steps, rows added since the last layout would be missing from the
    // scroll range, and scrollTo would stop short.
    updateGeometries();
    const int modelRow = std::clamp(row - 1, 0, model_->rowCount() - 1);
    scrollTo(model_->index(modelRow, 0), QAbstractItemView::PositionAtTop);
}

int GridView::firstVisibleRow() const {
    // rowAt(0) is the data row at the top of the viewport, which lies below the header; it is -1
    // when there are no rows, which becomes 0.
    const int r = rowAt(0);
    return r < 0 ? 0 : r + 1;
}

void GridView::sortRows(int col, bool descending) { model_->sortBy(col, descending); }

int GridView::currentRow() const { return currentRow_; }

int GridView::currentCol() const { return currentCol_; }

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the selection first; only then is the cell under the pointer
    // recorded.
    QTableView::mouseDoubleClickEvent(event);
    noteCellAt(indexAt(event->position().toPoint()));
}

void GridView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad modifier is ignored, so the keypad's Enter counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        currentIndex().isValid()) {
        noteCellAt(currentIndex());
        return;
    }
    // Any other key, or one pressed with no current cell, keeps the table's own navigation.
    QTableView::keyPressEvent(event);
}

void GridView::noteCellAt(const QModelIndex& index) {
    // A double click beside the cells names no cell; the screens act on a cell, so say nothing.
    if (!index.isValid()) return;
    activateCell(index.row() + 1, index.column());
}

void GridView::activateCell(int row, int col) {
    // The cell is stored before the signal, so slots read it through currentRow and currentCol;
    // the header is row 0.
    currentRow_ = row;
    currentCol_ = col;
    emit dblClick();
}

void GridView::updateRowHeight() {
    // Both views get the same row height so their rows line up; the minimum of 1 keeps small fonts
    // from being held at the style's minimum height.
    const int h = fontMetrics().height() + 6;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(h);
    if (frozen_) {
        frozen_->verticalHeader()->setMinimumSectionSize(1);
        frozen_->verticalHeader()->setDefaultSectionSize(h);
    }
}

void GridView::applyFixedColumns() {
    const int cols = columnCount();
    // With no fixed columns, or with fixed columns covering every column, the overlay is hidden
    // but kept for later.
    if (fixedColumns_ <= 0 || fixedColumns_ >= cols) {
        if (frozen_) frozen_->hide();
        return;
    }
    if (!frozen_) {
        // A second view over the same model and selection, laid over the left edge, shows the
        // fixed columns while the grid underneath scrolls sideways.
        frozen_ = new QTableView(this);
        frozen_->setModel(model_.get());
        // Sharing the selection model shows the same selected cell in both views.
        frozen_->setSelectionModel(selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        // Only the grid scrolls to a new current cell; the fixed columns follow the grid.
        frozen_->setAutoScroll(false);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setSelectionMode(selectionMode());
        frozen_->setWordWrap(false);
        frozen_->setCornerButtonEnabled(false);
        frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        frozen_->verticalHeader()->hide();
        frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setMinimumSectionSize(1);
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->horizontalHeader()->setSectionsClickable(false);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setFont(font());
        frozen_->horizontalHeader()->setFont(horizontalHeader()->font());
        // Double clicks on the overlay's cells are caught by eventFilter, which records the cell.
        frozen_->viewport()->installEventFilter(this);
        // The grid's viewport is stacked under the overlay, so the overlay's columns are drawn on
        // top.
        viewport()->stackUnder(frozen_);
        // The grid leads. The fixed columns lay out their rows on their own, later than the grid
        // when the grid is filled and scrolled while hidden; until then their scroll range is
        // short and a position handed over is cut to it, so it is handed over again whenever
        // either range changes. The fixed columns lead only for a wheel turned over them, and
        // only while both can scroll alike, so a short range never pulls the grid back.
        QScrollBar* own = verticalScrollBar();
        QScrollBar* fixed = frozen_->verticalScrollBar();
        connect(own, &QAbstractSlider::valueChanged, this, &GridView::syncFrozenScroll);
        connect(own, &QAbstractSlider::rangeChanged, this, &GridView::syncFrozenScroll);
        connect(fixed, &QAbstractSlider::rangeChanged, this, &GridView::syncFrozenScroll);
        connect(fixed, &QAbstractSlider::valueChanged, this, [own, fixed](int value) {
            if (fixed->maximum() == own->maximum()) own->setValue(value);
        });
        connect(frozen_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this](int section) {
                    if (section >= 0) activateCell(0, section);
                });
        updateRowHeight();
    }
    for (int c = 0; c < cols; ++c) {
        // The overlay holds every column but shows only the fixed ones, at the grid's own widths.
        frozen_->setColumnHidden(c, c >= fixedColumns_);
        frozen_->setColumnWidth(c, columnWidth(c));
    }
    frozen_->show();
    updateFrozenGeometry();
}

void GridView::syncFrozenScroll() {
    // Copies the grid's position to the overlay, and does nothing while no overlay exists.
    if (frozen_) frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridView::updateFrozenGeometry() {
    if (!frozen_ || frozen_->isHidden()) return;
    int w = 0;
    for (int c = 0; c < fixedColumns_; ++c) w += columnWidth(c);
    // The overlay spans the fixed columns' widths and the header plus viewport height, so it stays
    // inside the frame and off the horizontal scroll bar.
    frozen_->setGeometry(frameWidth(), frameWidth(), w,
                         viewport()->height() + horizontalHeader()->height());
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Resizes and layout passes can change the viewport or header height, so the overlay is placed
    // again after each.
    updateFrozenGeometry();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    // The cell is taken from the overlay's own indexAt. The event is consumed even beside the
    // cells, so the overlay's own double-click handling never runs.
    if (frozen_ && watched == frozen_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* me = static_cast<QMouseEvent*>(event);
        noteCellAt(frozen_->indexAt(me->position().toPoint()));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace mitoran
