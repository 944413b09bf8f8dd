/*
 * The main window's Qt side: it builds the tool row, the board area with its scroll bars, the
 * status row and the popup menu, and carries out the c_Platform calls through which the controller
 * shows text, fills the combos and asks questions. Buttons, combos, menu entries and dropped files
 * either go through Dispatch or call the controller directly. Afterwards ShowControllerStates
 * copies the controller's flags back into the widgets. Most handlers end by giving the focus back
 * to the board, so the next key is a move. The constructor only builds widgets; Start must then
 * run the controller's start-up and hook the board's renderer and mouse handlers.
 */
#include "app/trovask_dlg.h"

#include "app/board_widget.h"
#include "app/dialogs/keyboard_dlg.h"
#include "app/dialogs/preserved_solutions_dlg.h"
#include "app/dialogs/transformation_dlg.h"
#include "app/level_field.h"
#include "app/platform/file_filters.h"
#include "app/platform/qt_settings_backend.h"
#include "app/platform/qt_text.h"
#include "shell/player_selection.h"
#include "shell/settings_lists.h"
#include "storage/collection_opener.h"
#include "ui/board_painter.h"
#include "ui/skin_slots.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <array>
#include <limits>
#include <string_view>

namespace {

constexpr const char* PROGRAM_TITLE = "Drevalon";
// The first size, used until the controller's start-up applies a saved window placement.
constexpr QSize DEFAULT_SIZE(620, 460);
constexpr int COUNTER_FIELD_CHARACTERS = 10; // the width of "Pushes 9999"

// The status row's fields in the order of E_FIELD, up to the solution field.
constexpr size_t STATUS_FIELD_COUNT = 6;
// The caption placed before the solution list, to the left of the solution field.
constexpr const char* SOLUTION_LABEL = "Solution:";

// The none icon, and any value the switch does not list, fall through to a box without an icon.
QMessageBox::Icon MessageIcon(c_Platform::E_ICON icon) {
    using enum c_Platform::E_ICON;
    switch (icon) {
    case information:
        return QMessageBox::Information;
    case exclamation:
        return QMessageBox::Warning;
    case question:
        return QMessageBox::Question;
    case error:
        return QMessageBox::Critical;
    case none:
        break;
    }
    return QMessageBox::NoIcon;
}

// Only ok, and any value the switch does not list, give a box with the single Ok button.
QMessageBox::StandardButtons MessageButtons(c_Platform::E_BUTTONS buttons) {
    using enum c_Platform::E_BUTTONS;
    switch (buttons) {
    case okCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case yesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case ok:
        break;
    }
    return QMessageBox::Ok;
}

// A box closed without a button (Esc, the window's close button) gives the answer that declines.
c_Platform::E_ANSWER MessageAnswer(int result, c_Platform::E_BUTTONS buttons) {
    using enum c_Platform::E_ANSWER;
    // A press on one of the four buttons maps straight to its answer. Any other result falls
    // through to the second switch, which picks the declining answer for the button set. For
    // example, a yesNo box closed with Esc gives no, an okCancel box gives cancel, and an ok box
    // gives ok.
    switch (result) {
    case QMessageBox::Ok:
        return ok;
    case QMessageBox::Yes:
        return yes;
    case QMessageBox::No:
        return no;
    case QMessageBox::Cancel:
        return cancel;
    default:
        break;
    }
    switch (buttons) {
    case c_Platform::E_BUTTONS::okCancel:
        return cancel;
    case c_Platform::E_BUTTONS::yesNo:
        return no;
    case c_Platform::E_BUTTONS::ok:
        break;
    }
    return ok;
}

// The rectangle's right and bottom lie one past its last pixel; ToQRect turns them back into a
// width and height.
QRect ToQRect(const c_Platform::r_Rect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

// The right and bottom become left + width and top + height, one past QRect's inclusive right()
// and bottom(). For example, QRect(10, 20, 100, 50) becomes {10, 20, 110, 70}.
c_Platform::r_Rect FromQRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Squared distance from the point to the nearest point of the rectangle; 0 inside it.
qint64 SquaredDistance(const QRect& rect, const QPoint& point) {
    // Outside on the left, left − x is positive; outside on the right, x − right is positive;
    // inside, both are negative, so 0 wins. For example, with left 0, right 1919 and x 2000, dx is
    // 81. The 64-bit type keeps the squares from overflowing.
    const qint64 dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const qint64 dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

// The screen that holds the rectangle's centre, else the one closest to it.
QScreen* NearestScreen(const QRect& rect) {
    // This stays nullptr only when Qt reports no screens, and WorkArea then answers nullopt.
    QScreen* nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const qint64 distance = SquaredDistance(screen->geometry(), rect.center());
        // A centre inside a screen gives distance 0. The strict comparison keeps the first screen
        // found when two are equally near.
        if (distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Skins are PNG or BMP images; any other file is taken for a collection.
bool IsSkinImage(const QString& file) {
    // The match ignores case, so "Wall.PNG" counts as a skin.
    return file.endsWith(u".png", Qt::CaseInsensitive) ||
           file.endsWith(u".bmp", Qt::CaseInsensitive);
}

// Controls and menu entries of parts of the game that this version does not have yet are shown
// greyed with this tip, never as live controls that do nothing.
constexpr const char* NOT_AVAILABLE = "Not available in this version";

// The popup menu: the window's system menu entries in their order; nullptr stands for a
// separator. Only "Keyboard", the preserved solutions, "Stay on Top" and the export and import of
// the options work in this version.
constexpr const char* KEYBOARD_ENTRY = "Ke&yboard";
constexpr const char* STAY_ON_TOP_ENTRY = "Stay on &Top";
constexpr const char* PRESERVED_SOLUTIONS_ENTRY = "Set number of preserved solutions";
constexpr const char* EXPORT_OPTIONS_ENTRY = "Export options";
constexpr const char* IMPORT_OPTIONS_ENTRY = "Import options";
// The array's size must equal the number of initialisers. A larger size would pad it with nullptr,
// and BuildMenu would add those as trailing separators.
constexpr std::array<const char*, 25> MENU_ENTRIES = {
    "S&kins",
    "&Options",
    KEYBOARD_ENTRY,
    "&Push path optimize",
    PRESERVED_SOLUTIONS_ENTRY,
    STAY_ON_TOP_ENTRY,
    EXPORT_OPTIONS_ENTRY,
    IMPORT_OPTIONS_ENTRY,
    nullptr,
    "Uninstall",
    nullptr,
    "&Import solutions",
    "&Export all solutions",
    "Export collection: &levels only",
    "Export collection: &solved levels",
    "Export collection: &nonsloved levels",
    "Export collection: &all",
    nullptr,
    "Import unsolvable",
    "Export unsolvable",
    "Add current level as unsolvable",
    "Remove current level from unsolvable",
    nullptr,
    "BMP/PNG mode",
    "&About trovask...",
};

// The control stays visible but cannot be used, and its tip says why.
void ShowNotAvailable(QWidget& control) {
    control.setEnabled(false);
    control.setToolTip(NOT_AVAILABLE);
}

// Tool buttons take no focus, so clicking one leaves the keys with the board.
QToolButton* ToolButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CTrovaskDlg::CTrovaskDlg(QWidget* parent)
    : QWidget(parent), controller_(std::make_unique<c_MainController>(*this)) {
    setWindowTitle(PROGRAM_TITLE);
    setAcceptDrops(true);
    resize(DEFAULT_SIZE);
    // Milliseconds counts from this moment.
    clock_.start();

    // Each Build function fetches this layout through layout() and casts it to QVBoxLayout, so it
    // must exist before they run.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The rows keep their room however small the window is made.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The call order sets the rows from top to bottom. BuildMenu also needs the menu button that
    // BuildToolRow creates, and BuildStatusRow needs the layout set above.
    BuildToolRow();
    BuildBoardArea();
    BuildStatusRow();
    BuildMenu();
    BuildSolutionMenu();
    // Focus given to the window goes on to the board.
    setFocusProxy(board_);

    // The precise timer keeps the controller's tick periods close to the requested milliseconds.
    timer_.setTimerType(Qt::PreciseTimer);
    // Every timeout runs one controller tick; StartTimer and StopTimer decide when these happen.
    connect(&timer_, &QTimer::timeout, this, [this] { controller_->Tick(); });
    // Keys are looked up before any control of the window sees them.
    qApp->installEventFilter(this);
}

CTrovaskDlg::~CTrovaskDlg() = default;

void CTrovaskDlg::BuildToolRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    levelField_ = new CLevelField(this);
    levelCount_ = new QLabel(this);
    // "O" opens the transformation dialog.
    transformButton_ = ToolButton("O", this);
    instantMoveButton_ = ToolButton("IM", this);
    // A checkable button that mirrors the controller's instant-move flag.
    instantMoveButton_->setCheckable(true);
    sizeButton_ = ToolButton("=", this);
    sizeButton_->setCheckable(true);
    sizeButton_->setToolTip("Fit the board to the window");
    sizeButton_->setObjectName("sizeButton");
    macroButton_ = ToolButton("Macro", this);
    collectionButton_ = ToolButton("...", this);
    collectionButton_->setToolTip("Select collection");
    collectionCombo_ = new QComboBox(this);
    // The combos size themselves to a few characters rather than to their longest entry. Long file
    // names therefore do not widen the window; the full path is in each entry's tip.
    collectionCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    collectionCombo_->setMinimumContentsLength(6);
    playerCombo_ = new QComboBox(this);
    playerCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    playerCombo_->setMinimumContentsLength(3);
    menuButton_ = ToolButton("Menu", this);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    macroButton_->setObjectName("macroButton");
    // Macros are not built yet.
    ShowNotAvailable(*macroButton_);
    levelField_->setObjectName("levelField");
    transformButton_->setObjectName("transformButton");
    instantMoveButton_->setObjectName("instantMoveButton");
    collectionCombo_->setObjectName("collectionCombo");
    playerCombo_->setObjectName("playerCombo");

    // The fixed-size controls, in their left-to-right order.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             levelField_, levelCount_, transformButton_, instantMoveButton_, sizeButton_,
             macroButton_, collectionButton_}) {
        row->addWidget(widget);
    }
    // Spare width goes three parts to the collection combo for each part to the player combo.
    row->addWidget(collectionCombo_, 3);
    row->addWidget(playerCombo_, 1);
    row->addWidget(menuButton_);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // The field's step count becomes loadLevel's parameter. The focus then returns to the board,
    // so the next key moves instead of editing the field.
    connect(levelField_, &CLevelField::StepRequested, this, [this](int steps) {
        Dispatch(E_COMMAND::loadLevel, static_cast<int16_t>(steps));
        board_->setFocus();
    });
    // The button shows the controller's state, which its click switches.
    connect(instantMoveButton_, &QToolButton::clicked, this, [this](bool checked) {
        // A checked button asks for +1 (on) and an unchecked one for -1 (off).
        // ShowControllerStates then sets the check from the controller's flag, so a switch the
        // controller does not make undoes the click.
        controller_->SwitchInstantMove(checked ? 1 : -1);
        ShowControllerStates();
    });
    connect(sizeButton_, &QToolButton::clicked, this,
            [this] { Dispatch(E_COMMAND::autoResize, 0); });
    // An empty path is the same request that the combo's "*** select ***" entry makes.
    connect(collectionButton_, &QToolButton::clicked, this, [this] { OpenCollection({}); });
    connect(transformButton_, &QToolButton::clicked, this, [this] {
        // The dialog gets a callback that opens the popup menu through Dispatch.
        RunTransformationDialog(*this, *controller_, [this] { Dispatch(E_COMMAND::menu, 0); });
        ShowControllerStates();
    });
    // activated fires only for a user's choice. Programmatic changes in FillCombo and
    // SelectComboEntry are also blocked, so only real choices reach these slots.
    connect(collectionCombo_, &QComboBox::activated, this, &CTrovaskDlg::CollectionChosen);
    connect(playerCombo_, &QComboBox::activated, this, &CTrovaskDlg::PlayerChosen);
}

// The board with a scroll bar below and one to the right, shown while the board is larger than
// the area.
void CTrovaskDlg::BuildBoardArea() {
    // A board at cell (0, 0), the vertical bar to its right and the horizontal bar below it; the
    // corner cell stays empty. Zero spacing lets the bars touch the board.
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    board_ = new CBoardWidget(this);
    horizontalScroll_ = new QScrollBar(Qt::Horizontal, this);
    verticalScroll_ = new QScrollBar(Qt::Vertical, this);
    horizontalScroll_->setObjectName("horizontalBoardScroll");
    verticalScroll_->setObjectName("verticalBoardScroll");
    for (QScrollBar* bar : {horizontalScroll_, verticalScroll_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // The bars stay hidden until ShowScrollBar finds the board larger than the area.
        bar->hide();
        // The lambda captures the bar, so a single slot serves both bars and tells them apart by
        // orientation.
        connect(bar, &QScrollBar::valueChanged, this,
                [this, bar](int value) { ScrollBoard(bar->orientation(), value); });
    }
    grid->addWidget(board_, 0, 0);
    grid->addWidget(verticalScroll_, 0, 1);
    grid->addWidget(horizontalScroll_, 1, 0);
    // Stretch 1 gives the board area all the height the rows leave over.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid, 1);
    // A smaller area must not hide the man.
    connect(board_, &CBoardWidget::Resized, this, [this] {
        // -1 matches no cell, so UpdateBoardView treats the man as moved and places the view
        // around him again.
        viewedMan_ = -1;
        UpdateBoardView();
    });
}

void CTrovaskDlg::BuildStatusRow() {
    statusRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(statusRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The counter fields are at least as wide as ten '0' digits in the window's font.
    const int counterWidth =
        fontMetrics().horizontalAdvance(QString(COUNTER_FIELD_CHARACTERS, u'0'));
    for (size_t i = 0; i < STATUS_FIELD_COUNT; ++i) {
        auto* label = new QLabel(statusRow_);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        statusFields_[i] = label;
        // At the solution field's index, the caption and the solution list are put in before the
        // field itself.
        const bool solution = i == static_cast<size_t>(E_FIELD::solution);
        if (solution) {
            solutionLabel_ = new QLabel(SOLUTION_LABEL, statusRow_);
            solutionLabel_->setObjectName("solutionLabel");
            solutionList_ = new QComboBox(statusRow_);
            solutionList_->setObjectName("solutionList");
            solutionList_->setFocusPolicy(Qt::NoFocus);
            // Ignored width lets the list take only the space the stretch gives it.
            solutionList_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // The list appears only when ShowSolutionList asks for it.
            solutionList_->hide();
            row->addWidget(solutionLabel_);
            row->addWidget(solutionList_, 1);
            label->setObjectName("solutionField");
            // A long message is cut rather than widening the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            label->setMinimumWidth(counterWidth);
        }
        // Only the solution field stretches; the counter fields keep their minimum width.
        row->addWidget(label, solution ? 1 : 0);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(statusRow_);
    // This runs after the labels exist, since it watches the widgets of the row.
    WatchStatusRowClicks();
}

void CTrovaskDlg::BuildMenu() {
    menu_ = new QMenu(this);
    // Without this, Qt menus do not show the tips set on disabled entries.
    menu_->setToolTipsVisible(true);
    for (const char* entry : MENU_ENTRIES) {
        if (entry == nullptr) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(entry);
        // The entries are compared by content, not by pointer, so the match does not depend on the
        // literals being merged.
        if (std::string_view(entry) == STAY_ON_TOP_ENTRY) {
            stayOnTopAction_ = action;
        } else if (std::string_view(entry) == KEYBOARD_ENTRY) {
            connect(action, &QAction::triggered, this, [this] {
                RunKeyboardDialog(*this, *controller_, *this);
                board_->setFocus();
            });
        } else if (std::string_view(entry) == PRESERVED_SOLUTIONS_ENTRY) {
            connect(action, &QAction::triggered, this, [this] {
                RunPreservedSolutionsDialog(*this, *controller_);
                board_->setFocus();
            });
        } else if (std::string_view(entry) == EXPORT_OPTIONS_ENTRY) {
            connect(action, &QAction::triggered, this, [this] {
                controller_->ExportOptionsToFile();
                board_->setFocus();
            });
        } else if (std::string_view(entry) == IMPORT_OPTIONS_ENTRY) {
            connect(action, &QAction::triggered, this, &CTrovaskDlg::ImportOptions);
        } else {
            // Every entry not matched above is greyed with the same tip as the other unavailable
            // controls.
            action->setEnabled(false);
            action->setToolTip(NOT_AVAILABLE);
        }
    }
    // This dereference needs STAY_ON_TOP_ENTRY to be in MENU_ENTRIES.
    stayOnTopAction_->setCheckable(true);
    connect(stayOnTopAction_, &QAction::triggered, this, &CTrovaskDlg::ToggleStayOnTop);
    // Together with InstantPopup, a click on the button opens this menu straight away.
    menuButton_->setMenu(menu_);
}

void CTrovaskDlg::Start(const std::string& programFolder, const std::string& commandLine) {
    // The controller's start-up comes first, so the skins and the view below are set up with the
    // settings and level it loaded.
    controller_->Start(programFolder, commandLine);
    SetUpSkins(programFolder);
    // The board gets its renderer and mouse handlers only here; before Start it has neither.
    board_->SetRenderer([this](QImage& image) { RenderBoard(image); });
    board_->SetMouseHandlers([this](const QMouseEvent& event) { BoardMousePress(event); },
                             [this](const QMouseEvent& event) { BoardMouseRelease(event); },
                             [this](const QWheelEvent& event) { BoardWheel(event); });
    UpdateBoardView();
    // The check follows the flag that the start-up read from the settings.
    stayOnTopAction_->setChecked(controller_->Flags().stayOnTop);
    ShowControllerStates();
    // The first key of the session is a move, whatever the start-up asked on the way.
    board_->setFocus();
}

void CTrovaskDlg::Shutdown() {
    controller_->Shutdown();
}

void CTrovaskDlg::Dispatch(E_COMMAND command, int16_t parameter) {
    // The popup and the skins belong to the window; every other command is the controller's.
    if (command == E_COMMAND::menu) {
        ShowMenu();
        return;
    }
    // SkinCommand returns true when the window dealt with the command itself.
    if (SkinCommand(command, parameter)) {
        return;
    }
    controller_->Execute(command, parameter);
    // Runs after the controller, so the button and the full-screen state show the result of the
    // command.
    ShowControllerStates();
}

// The window states that commands switch in the controller.
void CTrovaskDlg::ShowControllerStates() {
    const r_DisplayFlags& flags = controller_->Flags();
    instantMoveButton_->setChecked(flags.instantMove);
    // Only the full-screen bit is flipped, and only when it differs from the flag; a maximised or
    // minimised state is kept.
    if (flags.fullScreen != isFullScreen()) {
        setWindowState(windowState() ^ Qt::WindowFullScreen);
    }
}

void CTrovaskDlg::ShowMenu() {
    // The popup opens at the board's top-left corner, mapped to screen coordinates.
    menu_->popup(board_->mapToGlobal(QPoint(0, 0)));
}

void CTrovaskDlg::ToggleStayOnTop() {
    controller_->SwitchStayOnTop(0);
    // The check is read back from the controller's flag, not taken from the action's own toggled
    // state.
    stayOnTopAction_->setChecked(controller_->Flags().stayOnTop);
}

void CTrovaskDlg::CollectionChosen(int index) {
    const std::vector<std::string>& recent = controller_->RecentCollections();
    // The combo lists the recent collections first; the entry right after them is "*** select
    // ***". For example, with 3 recent collections, index 3 asks the controller to select a file,
    // and index 4 or higher opens nothing.
    const auto selectEntry = static_cast<int>(recent.size());
    bool opened = false;
    if (index >= 0 && index < selectEntry) {
        opened = controller_->OpenCollectionFile(recent[static_cast<size_t>(index)]);
    } else if (index == selectEntry) {
        opened = controller_->OpenCollectionFile({});
    }
    // An opened collection was shown by the controller; otherwise the choice goes back.
    if (!opened) {
        // collectionEntry_ holds the entry the controller last chose, so a failed or declined
        // choice shows that entry again.
        collectionCombo_->setCurrentIndex(collectionEntry_);
    }
    ShowControllerStates();
    board_->setFocus();
}

// The recent players, then "*** select ***" and "*** validate ***". The controller shows the
// current player in the combo afterwards, whatever the choice led to.
void CTrovaskDlg::PlayerChosen(int index) {
    const std::vector<std::string>& recent = controller_->RecentPlayers();
    // With 2 recent players, indexes 0 and 1 pick those players, 2 is "*** select ***" and 3 is
    // "*** validate ***".
    const auto selectEntry = static_cast<int>(recent.size());
    bool selected = false;
    if (index >= 0 && index < selectEntry) {
        // The path is copied, so it does not refer into the recent list while SelectPlayer works.
        const std::string path = recent[static_cast<size_t>(index)];
        selected = controller_->SelectPlayer(path);
    } else if (index == selectEntry) {
        selected = controller_->SelectPlayer({});
    } else if (index == selectEntry + 1) {
        controller_->ValidatePlayer();
    }
    // Only a player actually selected brings new options to apply; validating does not.
    if (selected) {
        ShowAppliedOptions();
    }
    ShowControllerStates();
    board_->setFocus();
}

void CTrovaskDlg::OpenCollection(const std::string& path) {
    // The result is not needed here; the controller shows whatever opened.
    controller_->OpenCollectionFile(path);
    ShowControllerStates();
    board_->setFocus();
}

void CTrovaskDlg::ImportOptions() {
    if (controller_->ImportOptionsFromFile()) {
        ShowAppliedOptions();
    }
    board_->setFocus();
}

// The options the window reads itself follow the options the controller applied anew (imported
// ones, or those of a player just chosen).
void CTrovaskDlg::ShowAppliedOptions() {
    // The board options and skins come first, then the flags, the title and the repaint that
    // depend on them.
    ApplyBoardOptions();
    TellSkinState();
    stayOnTopAction_->setChecked(controller_->Flags().stayOnTop);
    ShowControllerStates();
    controller_->RefreshTitle();
    InvalidateBoard();
}

QLabel* CTrovaskDlg::FieldLabel(E_FIELD field) const {
    // The level count sits in the tool row. The other fields index statusFields_ by their enum
    // value, and values of 6 or more give nullptr, so SetFieldText ignores them and FieldText
    // answers an empty string.
    if (field == E_FIELD::levelCount) {
        return levelCount_;
    }
    const auto index = static_cast<size_t>(field);
    return index < STATUS_FIELD_COUNT ? statusFields_[index] : nullptr;
}

QComboBox* CTrovaskDlg::Combo(E_COMBO combo) const {
    // Any value other than collection selects the player combo.
    return combo == E_COMBO::collection ? collectionCombo_ : playerCombo_;
}

void CTrovaskDlg::closeEvent(QCloseEvent* event) {
    // The settings are saved before the window goes; later Shutdown calls do nothing, as the
    // header states.
    Shutdown();
    event->accept();
}

void CTrovaskDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Keys released while another window had the focus never reach this one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // Clearing the speed-up keeps keys held when the focus left from acting as still pressed.
        controller_->SetSpeedUp({});
    }
}

void CTrovaskDlg::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a drag whose first URL is a local file is accepted; other items of the drag are not
    // looked at.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void CTrovaskDlg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const QString file = urls.front().toLocalFile();
    // Only the first file is used: a PNG or BMP becomes the skin, and anything else is opened as a
    // collection.
    if (IsSkinImage(file)) {
        UseDroppedSkin(file.toStdString());
    } else {
        OpenCollection(file.toStdString());
    }
}

// c_Platform

void CTrovaskDlg::StartTimer(int32_t periodMs) {
    // A negative period is raised to 0; a QTimer with interval 0 fires each time the event loop
    // has no pending events.
    timer_.start(std::max(periodMs, 0));
}

void CTrovaskDlg::StopTimer() {
    timer_.stop();
}

void CTrovaskDlg::InvalidateBoard() {
    // The view's placement is worked out again before the repaint, so the painter draws with the
    // current cell size and scroll.
    UpdateBoardView();
    board_->update();
}

void CTrovaskDlg::SetTitle(std::string_view title) {
    setWindowTitle(QtString(title));
}

void CTrovaskDlg::SetFieldText(E_FIELD field, std::string_view text) {
    // The level number is shown in the editable level field, not in a label.
    if (field == E_FIELD::levelNumber) {
        levelField_->SetText(QtString(text));
    } else if (QLabel* label = FieldLabel(field)) {
        label->setText(QtString(text));
    }
}

std::string CTrovaskDlg::FieldText(E_FIELD field) {
    if (field == E_FIELD::levelNumber) {
        return levelField_->Text().toStdString();
    }
    const QLabel* label = FieldLabel(field);
    return label != nullptr ? label->text().toStdString() : std::string();
}

void CTrovaskDlg::ShowStatusRow(bool show) {
    statusRow_->setVisible(show);
}

// The combos show the names of the recent collection and player files, with the whole path as
// their tip; of the collection combo's special entries only "*** select ***" works in this
// version.
void CTrovaskDlg::FillCombo(E_COMBO combo, std::span<const std::string> entries) {
    QComboBox* box = Combo(combo);
    // Blocking signals keeps the refill from reaching any connected slot.
    const QSignalBlocker blocker(box);
    box->clear();
    const bool players = combo == E_COMBO::player;
    // The recent count comes from the controller; entries beyond it are special entries, shown as
    // given.
    const size_t recent =
        players ? controller_->RecentPlayers().size() : controller_->RecentCollections().size();
    // QComboBox's default model is a QStandardItemModel; it is needed here to disable single
    // items.
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i < recent) {
            const std::string& entry = entries[i];
            box->addItem(
                QtString(players ? PlayerDisplayName(entry) : CollectionNameOfPath(entry)));
            box->setItemData(box->count() - 1,
                             QtString(players ? PlayerFilePath(controller_->PlayerFolder(), entry)
                                              : AbsolutePath(controller_->ProgramFolder(), entry)),
                             Qt::ToolTipRole);
            continue;
        }
        box->addItem(QtString(entries[i]));
        // Every special entry of the player combo works, but only the first one after the recent
        // collections does. For example, with 4 recents and 6 entries, index 4 works and index 5
        // is greyed.
        const bool works = players || i == recent;
        if (!works && model != nullptr) {
            QStandardItem* item = model->item(box->count() - 1);
            item->setEnabled(false);
            item->setToolTip(NOT_AVAILABLE);
        }
    }
    // After a refill nothing is selected until SelectComboEntry is called, and collectionEntry_
    // matches that.
    box->setCurrentIndex(-1);
    if (combo == E_COMBO::collection) {
        collectionEntry_ = -1;
    }
}

void CTrovaskDlg::SelectComboEntry(E_COMBO combo, int32_t index) {
    QComboBox* box = Combo(combo);
    const QSignalBlocker blocker(box);
    // An index outside the entries clears the selection instead of selecting anything.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    if (combo == E_COMBO::collection) {
        collectionEntry_ = box->currentIndex();
    }
}

void CTrovaskDlg::ClearCombo(E_COMBO combo) {
    QComboBox* box = Combo(combo);
    const QSignalBlocker blocker(box);
    box->clear();
    if (combo == E_COMBO::collection) {
        collectionEntry_ = -1;
    }
}

c_Platform::E_ANSWER CTrovaskDlg::MessageBox(std::string_view text, std::string_view caption,
                                             E_BUTTONS buttons, E_ICON icon) {
    QMessageBox box(MessageIcon(icon), QtString(caption), QtString(text), MessageButtons(buttons),
                    this);
    // Plain text keeps markup-like characters in the engine's messages from being read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    const int result = box.exec();
    // After a modal box, the keys go back to the board.
    board_->setFocus();
    return MessageAnswer(result, buttons);
}

std::optional<std::string> CTrovaskDlg::FileDialog(const r_FileDialog& dialog) {
    QFileDialog fileDialog(this, QtString(dialog.title), QtString(dialog.folder));
    fileDialog.setNameFilters(NameFilters(dialog.filter));
    fileDialog.setAcceptMode(dialog.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving, or an open dialog that allows new files, accepts any name; otherwise the file must
    // exist.
    fileDialog.setFileMode(dialog.save || dialog.newFileAllowed ? QFileDialog::AnyFile
                                                                : QFileDialog::ExistingFile);
    // setDefaultSuffix expects no leading dot, so ".txt" becomes "txt".
    std::string_view extension = dialog.defaultExtension;
    if (extension.starts_with('.')) {
        extension.remove_prefix(1);
    }
    fileDialog.setDefaultSuffix(QtString(extension));
    const int result = fileDialog.exec();
    board_->setFocus();
    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise the first selected
    // file is returned.
    if (result != QDialog::Accepted || fileDialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fileDialog.selectedFiles().front().toStdString();
}

std::optional<std::string> CTrovaskDlg::FolderDialog(std::string_view title,
                                                     std::string_view folder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QtString(title), QtString(folder));
    board_->setFocus();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.toStdString();
}

std::optional<std::string> CTrovaskDlg::ClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard, or one without text, gives nullopt.
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    return data->text().toStdString();
}

bool CTrovaskDlg::SetClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(QtString(text));
    // Always true, since QClipboard::setText reports no result.
    return true;
}

std::unique_ptr<c_SettingsBackend> CTrovaskDlg::CreateSettingsBackend() {
    return std::make_unique<c_QtSettingsBackend>();
}

bool CTrovaskDlg::OpenAddress(std::string_view address) {
    constexpr std::string_view FILE_SCHEME = "file://";
    // Once the scheme is removed, the rest is taken as a local path, so spaces and drive letters
    // are not read as URL syntax. Other addresses are parsed as URLs.
    if (address.starts_with(FILE_SCHEME)) {
        address.remove_prefix(FILE_SCHEME.size());
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QtString(address)));
    }
    return QDesktopServices::openUrl(QUrl(QtString(address)));
}

c_Platform::r_Placement CTrovaskDlg::WindowPlacement() {
    // normalGeometry is the restored geometry, so a maximised window still saves its normal size
    // together with the maximised flag.
    return {FromQRect(normalGeometry()), isMaximized()};
}

void CTrovaskDlg::SetWindowPlacement(const r_Placement& placement) {
    // The normal geometry is set first; then only the maximised bit changes and the other window
    // states stay.
    setGeometry(ToQRect(placement.normal));
    const Qt::WindowStates states = windowState();
    setWindowState(placement.maximised ? states | Qt::WindowMaximized
                                       : states & ~Qt::WindowMaximized);
}

std::optional<c_Platform::r_Rect> CTrovaskDlg::WorkArea(const r_Rect& near) {
    // The screen is picked by the given rectangle's centre. availableGeometry leaves out the areas
    // reserved by task bars and docks.
    const QScreen* screen = NearestScreen(ToQRect(near));
    if (screen == nullptr) {
        return std::nullopt;
    }
    return FromQRect(screen->availableGeometry());
}

void CTrovaskDlg::SetTopMost(bool topMost) {
    // Visibility is read before the flag change, so the window is shown again only if it was
    // showing.
    const bool shown = isVisible();
    // Changing the flag hides a shown window.
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (shown) {
        show();
    }
}

c_Platform::r_Modifiers CTrovaskDlg::ModifierKeys() {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    // Only Ctrl and Shift are reported to the controller.
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

uint64_t CTrovaskDlg::Milliseconds() {
    // Milliseconds since the window was constructed.
    return static_cast<uint64_t>(clock_.elapsed());
}

c_Platform::r_LocalTime CTrovaskDlg::LocalTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // QDate's month and day start at 1, and QTime's hour runs from 0 to 23.
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}
