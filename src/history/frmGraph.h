#pragma once
// The history detail screen: one item's whole history as a summary, a list and a chart in four
// views, opened beside the home screen.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "history/history_detail.h"

namespace Ui {
class frmGraph;
}
class QButtonGroup;

namespace mitoran {

class frmGraph : public QWidget {
    Q_OBJECT
  public:
    // `listSort` holds the list's sort directions, which outlive this screen.
    explicit frmGraph(SortToggles& listSort, QWidget* parent = nullptr);
    ~frmGraph() override;

    void Form_Load();

    // Reads the history of CurrentItem into this screen's analysis and fills the summary panel.
    void LoadHistoryDetail();
    void ShowNoData();
    // Shows the item at the scroll bar's position in the selected view.
    void SwitchItem();
    // The items or their files changed under this open screen: it lists the items anew and shows
    // the same item, found by name (the first item when it is gone), read again from its file.
    void followItems();
    // The item on show was renamed: the next followItems() finds it under its new name.
    void followRename(const QString& oldName, const QString& newName);

    int currentItem() const { return CurrentItem; }
    const HistoryAnalysis& analysis() const { return Analysis; }
    void SetUpHistoryList();
    // Draws the list and the chart of one series.
    void ShowSeriesView(const Series& s);

  public slots:
    void cmdModori_Click();
    void cboKoumoku_Click(int index);
    void hsbData_Change();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void msgList_DblClick();
    // The menu key's (and the right button's) way to the sorts of the list's columns.
    void showSortMenu(const QPoint& pos);

  signals:
    // Esc, 戻る or the frame: the screen flow closes this screen.
    void closeWanted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showSummary(const HistorySummary& s);
    void showSelectedView();
    void showModeHelp(const char* line1, const char* line2);
    void fitListToTenRows();

    std::unique_ptr<Ui::frmGraph> ui;
    QButtonGroup* modes_ = nullptr;
    SortToggles& ListSort;
    // The item on show (from 1), its name and what its analysis found: this screen's own.
    std::int16_t CurrentItem = 1;
    std::string shownName_;
    HistoryAnalysis Analysis;
};

}  // namespace mitoran
