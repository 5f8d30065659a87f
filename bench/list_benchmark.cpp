// Benchmarks of the windowing layer's owner-data list view: a key press, with the painting
// that follows it, on a list of 1,000,000 rows beside the same on a list of 100. Neither a
// letter (a search the owner does not answer, as the Twins window does not) nor Space (which
// the owner answers by repainting every row, as the Twins window does for its row marks) may
// cost more with more rows.
//
// Usage: norvex_bench_list [benchmark library flags]
// It runs on Qt's offscreen platform unless another is asked for. The report ends with each
// key's cost on the large list as a multiple of its cost on the small one.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/list_ctrl.h"
#include "platform/qt/window_handle.h"

namespace {

constexpr int kSmallList = 100;
constexpr int kLargeList = 1'000'000;
constexpr int kList = 100;
constexpr int kSelectedRow = 2;

constexpr res::ControlTemplate kControls[] = {
    {kList, res::ControlKind::ListView, "", 7, 7, 260, 370,
     res::WS_VISIBLE | res::WS_TABSTOP | res::WS_BORDER | res::LVS_REPORT | res::LVS_OWNERDATA |
         res::LVS_SINGLESEL | res::LVS_SHOWSELALWAYS},
};

constexpr res::DialogTemplate kListWindow = {
    .id = 9100,
    .caption = "List",
    .cx = 274,
    .cy = 384,
    .fontFace = "MS Sans Serif",
    .fontPoints = 8,
    .style = res::WS_POPUP | res::WS_CAPTION | res::DS_SETFONT | res::WS_VISIBLE,
    .exStyle = 0,
    .controls = kControls,
    .controlCount = 1,
    .comboItems = nullptr,
    .comboItemCount = 0};

// The list's owner: every cell's text made on request, every row repainted on Space.
class ListOwner : public CDialog {
public:
    explicit ListOwner(int rows) : CDialog(kListWindow), m_nRows(rows) {}

    CListCtrl m_list;
    int64_t cellsAsked = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kList, m_list); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "##", LVCFMT_LEFT, 70);
        m_list.InsertColumn(1, "Text", LVCFMT_LEFT, 1000);
        m_list.SetItemCount(m_nRows);
        return TRUE;
    }
    void OnGetDispInfo(NMHDR* header, LRESULT* result) {
        LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
        if (item.mask & LVIF_TEXT) {
            ++cellsAsked;
            std::snprintf(item.pszText, size_t(item.cchTextMax), "row %d, column %d", item.iItem,
                          item.iSubItem);
        }
        *result = 0;
    }
    void OnKeyDown(NMHDR* header, LRESULT* result) {
        if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_SPACE) {
            m_list.RedrawItems(0, m_nRows - 1);
        }
        *result = 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    int m_nRows;
};

BEGIN_MESSAGE_MAP(ListOwner, CDialog)
ON_NOTIFY(LVN_GETDISPINFO, kList, OnGetDispInfo)
ON_NOTIFY(LVN_KEYDOWN, kList, OnKeyDown)
END_MESSAGE_MAP()

// One key pressed on a list of state.range(0) rows whose row kSelectedRow is selected, and
// the list painted; "cells" counts the cells asked for per key.
void KeyPress(benchmark::State& state, Qt::Key key) {
    ListOwner owner(int(state.range(0)));
    if (!owner.Create()) {
        state.SkipWithError("the list's window could not be made");
        return;
    }
    auto* view = qobject_cast<QTableView*>(platform::WidgetOf(&owner.m_list));
    if (!QTest::qWaitForWindowExposed(view->window())) {
        state.SkipWithError("the list's window does not show");
        return;
    }
    view->setFocus();
    owner.m_list.SetItemState(kSelectedRow, LVIS_SELECTED, LVIS_SELECTED);
    owner.m_list.SetSelectionMark(kSelectedRow);
    view->viewport()->repaint();
    owner.cellsAsked = 0;
    for (auto _ : state) {
        QTest::keyClick(view, key);
        view->viewport()->repaint();
    }
    state.counters["cells"] =
        benchmark::Counter(double(owner.cellsAsked), benchmark::Counter::kAvgIterations);
    if (owner.m_list.GetSelectionMark() != kSelectedRow) {
        state.SkipWithError("the key moved the selection");
    }
}

void Register(const char* name, Qt::Key key) {
    benchmark::RegisterBenchmark(name, KeyPress, key)
        ->Arg(kSmallList)
        ->Arg(kLargeList)
        ->ArgName("rows")
        ->Unit(benchmark::kMicrosecond);
}

// The console report, then each key's CPU time on the large list beside that on the small one
// (the median of repetitions where there are some).
class RowRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const bool usable = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (usable && !run.error_occurred) {
                m_times[run.run_name.function_name][run.run_name.args] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nCPU time per key press and paint:");
        std::printf("\n%-12s %14s %14s %8s\n", "key", "100 rows", "1000000 rows", "ratio");
        for (const auto& [key, times] : m_times) {
            const auto small = times.find("rows:" + std::to_string(kSmallList));
            const auto large = times.find("rows:" + std::to_string(kLargeList));
            if (small != times.end() && large != times.end() && small->second > 0) {
                std::printf("%-12s %11.1f us %11.1f us %8.2f\n", key.c_str(), small->second,
                            large->second, large->second / small->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication toolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    Register("KeyPress/Letter", Qt::Key_A);
    Register("KeyPress/Space", Qt::Key_Space);
    RowRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
