#include "app/board_widget.h"
#include "app/dialogs/play_to_dlg.h"
#include "app/mouse_watcher.h"
#include "app/trovask_dlg.h"
#include "input/key_codes.h"
#include "input/options.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

namespace {

constexpr uint32_t F2_KEY = VK_F1 + 1;

// The counter fields of the status row, as the play-to dialog names them.
constexpr std::array<const char*, COUNTER_COUNT> COUNTER_FIELD_NAMES = {
    "pushesField", "movesField", "inlinesField", "changesField", "sessionsField"};

constexpr const char* DELETE_SELECTED_ENTRY = "Delete selected solution";
constexpr const char* DELETE_ALL_ENTRY = "Delete all solutions for the level";

} // namespace

void CTrovaskDlg::WatchStatusRowClicks() {
    statusMouse_ = new CMouseWatcher(this);
    for (size_t i = 0; i < COUNTER_COUNT; ++i) {
        statusFields_[i]->setObjectName(COUNTER_FIELD_NAMES[i]);
        statusMouse_->Watch(*statusFields_[i]);
    }
    statusMouse_->Watch(*solutionLabel_);
    statusMouse_->Watch(*solutionList_);
    connect(statusMouse_, &CMouseWatcher::RightReleased, this,
            &CTrovaskDlg::StatusRowRightReleased);
    connect(statusMouse_, &CMouseWatcher::DoubleClicked, this,
            &CTrovaskDlg::StatusRowDoubleClicked);
    connect(solutionList_, &QComboBox::activated, this, [this] { board_->setFocus(); });
}

void CTrovaskDlg::BuildSolutionMenu() {
    solutionMenu_ = new QMenu(this);
    solutionMenu_->setObjectName("solutionMenu");
    connect(solutionMenu_->addAction(DELETE_SELECTED_ENTRY), &QAction::triggered, this,
            [this] { controller_->DeleteSolutions(false); });
    connect(solutionMenu_->addAction(DELETE_ALL_ENTRY), &QAction::triggered, this,
            [this] { controller_->DeleteSolutions(true); });
}

// A right click on a counter acts as F2 pressed over it: when F2 replays the solution, the
// play-to dialog opens for that counter; any other command of F2 runs as it is. Over the
// solution list, or its label while the list is hidden, it offers to delete solutions.
void CTrovaskDlg::StatusRowRightReleased(QWidget* widget) {
    for (size_t i = 0; i < COUNTER_COUNT; ++i) {
        if (widget != statusFields_[i]) {
            continue;
        }
        const r_KeyMapping* mapping = controller_->ActiveKeyMap().find(F2_KEY);
        if (mapping != nullptr && mapping->command == E_COMMAND::replaySolution) {
            RunPlayToDialog(*this, *controller_, static_cast<E_COUNTER>(i));
            ShowControllerStates();
        } else {
            DispatchKeyCode(F2_KEY);
        }
        return;
    }
    if (widget == solutionList_ || (widget == solutionLabel_ && solutionList_->isHidden())) {
        solutionMenu_->popup(QCursor::pos());
    }
}

// With "Play solution on dbl click on <Solution> label" a double click on the label is F2 (left
// button) or Shift+F2 (right button).
void CTrovaskDlg::StatusRowDoubleClicked(QWidget* widget, Qt::MouseButton button) {
    if (widget != solutionLabel_ ||
        controller_->Options().readOption(TrovaskOptions::ioPlaySolutionOnDblClick) == 0) {
        return;
    }
    if (button == Qt::LeftButton) {
        DispatchKeyCode(F2_KEY);
    } else if (button == Qt::RightButton) {
        DispatchKeyCode(KEY_SHIFT | F2_KEY);
    }
    board_->setFocus();
}

void CTrovaskDlg::ShowSolutionList(std::span<const std::string> entries, int32_t selection) {
    const QSignalBlocker blocker(solutionList_);
    solutionList_->clear();
    for (const std::string& entry : entries) {
        solutionList_->addItem(QString::fromStdString(entry));
    }
    solutionList_->setCurrentIndex(selection);
    solutionList_->show();
    statusFields_[static_cast<size_t>(E_FIELD::solution)]->hide();
}

void CTrovaskDlg::HideSolutionList() {
    solutionList_->hide();
    statusFields_[static_cast<size_t>(E_FIELD::solution)]->show();
}

int32_t CTrovaskDlg::SolutionListSelection() {
    return solutionList_->isHidden() ? -1 : solutionList_->currentIndex();
}
