#pragma once

#include "shell/controller.h"
#include "shell/platform.h"
#include "ui/board_geometry.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

class c_BoardPainter;
class c_SkinSlots;
class c_SqrTrovaskLevel;
class CBoardWidget;
class CLevelField;
class CMouseWatcher;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QProgressDialog;
class QScrollBar;
class QWheelEvent;
class QToolButton;

// The main window: the board area, the tool row above it and the status row below it. It is
// the controller's platform: it shows what the controller asks, answers its questions, runs its
// one timer, and turns keys, buttons and the two selectors into the controller's commands.
class CTrovaskDlg : public QWidget, public c_Platform {
    Q_OBJECT

public:
    explicit CTrovaskDlg(QWidget* parent = nullptr);
    ~CTrovaskDlg() override;

    // Runs the controller's start-up: settings, window placement, the last collection at the
    // last level. Call before the window is shown.
    void Start(const std::string& programFolder, const std::string& commandLine);
    // The controller's shutdown: the settings of the session are saved. Closing the window runs
    // it; further calls do nothing.
    void Shutdown();

    c_MainController& Controller() { return *controller_; }
    CBoardWidget& Board() { return *board_; }
    // Where the grid cell was last painted, in the board widget's coordinates; empty before the
    // first paint.
    QRect BoardCellRect(int32_t cell) const;
    // The grid cell under a point of the board widget, -1 off the board.
    int32_t BoardCellAt(QPointF point) const;

    // Where the board lies in the board area, in device pixels: the corner of its first cell
    // (column 1, row 1), the cell size and how far it is scrolled.
    struct r_BoardPlacement {
        r_Point origin;
        int32_t cellSize = 0;
        r_Point scroll;
    };
    const r_BoardPlacement& BoardPlacement() const { return placement_; }

    // c_Platform
    void StartTimer(int32_t periodMs) override;
    void StopTimer() override;
    void InvalidateBoard() override;
    void SetTitle(std::string_view title) override;
    void SetFieldText(E_FIELD field, std::string_view text) override;
    std::string FieldText(E_FIELD field) override;
    void ShowStatusRow(bool show) override;
    void FillCombo(E_COMBO combo, std::span<const std::string> entries) override;
    void SelectComboEntry(E_COMBO combo, int32_t index) override;
    void ClearCombo(E_COMBO combo) override;
    void ShowSolutionList(std::span<const std::string> entries, int32_t selection) override;
    void HideSolutionList() override;
    int32_t SolutionListSelection() override;
    E_ANSWER MessageBox(std::string_view text, std::string_view caption, E_BUTTONS buttons,
                        E_ICON icon) override;
    std::optional<std::string> FileDialog(const r_FileDialog& dialog) override;
    std::optional<std::string> FolderDialog(std::string_view title,
                                            std::string_view folder) override;
    std::optional<std::string> ClipboardText() override;
    bool SetClipboardText(std::string_view text) override;
    std::unique_ptr<c_SettingsBackend> CreateSettingsBackend() override;
    bool OpenAddress(std::string_view address) override;
    r_Placement WindowPlacement() override;
    void SetWindowPlacement(const r_Placement& placement) override;
    std::optional<r_Rect> WorkArea(const r_Rect& near) override;
    void SetTopMost(bool topMost) override;
    bool ShowProgress(std::string_view text, int32_t percent) override;
    r_Modifiers ModifierKeys() override;
    uint64_t Milliseconds() override;
    r_LocalTime LocalTime() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildToolRow();
    void BuildBoardArea();
    void BuildStatusRow();
    void BuildMenu();
    QLabel* FieldLabel(E_FIELD field) const;
    QComboBox* Combo(E_COMBO combo) const;

    // Runs a command from a key, a button or the menu, then shows the states it changed.
    void Dispatch(E_COMMAND command, int16_t parameter);
    void ShowControllerStates();
    void ShowMenu();
    void ToggleStayOnTop();
    void CollectionChosen(int index);
    void PlayerChosen(int index);
    void OpenCollection(const std::string& path);
    void ImportOptions();
    void ShowAppliedOptions();

    // The status row's clicks (trovask_dlg_status.cpp).
    void WatchStatusRowClicks();
    void StatusRowRightReleased(QWidget* widget);
    void StatusRowDoubleClicked(QWidget* widget, Qt::MouseButton button);
    void BuildSolutionMenu();

    // The board (trovask_dlg_board.cpp).
    void SetUpSkins(const std::string& programFolder);
    // The skins and board options that the window reads itself.
    void ApplyBoardOptions();
    void RenderBoard(QImage& image);
    // Fits the cells to the area, keeps the man in view after he moved, places the board and
    // shows the scroll bars and the size button for it.
    void UpdateBoardView();
    void StartNewLevelView(const c_SqrTrovaskLevel& level);
    void FitWindowToLevel(const c_SqrTrovaskLevel& level);
    void FitBoard(const c_SqrTrovaskLevel& level, QSize area, bool ruler);
    void ShowScrollBar(QScrollBar& bar, int32_t limit, int32_t value, int page);
    void ScrollBoard(Qt::Orientation orientation, int value);
    void ZoomAboutCentre(int16_t delta);
    void ZoomAbout(int16_t delta, r_Point about);
    void ShowSizeButton();
    bool SkinCommand(E_COMMAND command, int16_t parameter);
    void UseDroppedSkin(const std::string& path);
    void TellSkinState();

    // The mouse on the board (trovask_dlg_mouse.cpp).
    void BoardMousePress(const QMouseEvent& event);
    void BoardMouseRelease(const QMouseEvent& event);
    void BoardWheel(const QWheelEvent& event);
    // The board's cursor tells what a click does with the modifiers held.
    void ShowBoardCursor(Qt::KeyboardModifiers modifiers);

    // Keyboard input (trovask_dlg_keys.cpp).
    bool HandleKeyPress(const QKeyEvent& event, QWidget* target);
    bool StaysInLevelField(const QKeyEvent& event) const;
    bool MovesFocusToBoard(const QKeyEvent& event, bool inLevelField) const;
    bool DispatchKeyCode(uint32_t code);
    bool DispatchCharacters(const QKeyEvent& event);
    bool HandleExtraMouseButton(const QMouseEvent& event);
    void FollowModifiers(const QKeyEvent& event);

    CBoardWidget* board_ = nullptr;
    CLevelField* levelField_ = nullptr;
    QLabel* levelCount_ = nullptr;
    QToolButton* transformButton_ = nullptr;
    QToolButton* instantMoveButton_ = nullptr;
    QToolButton* sizeButton_ = nullptr;
    QScrollBar* horizontalScroll_ = nullptr;
    QScrollBar* verticalScroll_ = nullptr;
    QToolButton* macroButton_ = nullptr;
    QToolButton* collectionButton_ = nullptr;
    QComboBox* collectionCombo_ = nullptr;
    QComboBox* playerCombo_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* stayOnTopAction_ = nullptr;
    QWidget* statusRow_ = nullptr;
    std::array<QLabel*, 6> statusFields_{};
    QLabel* solutionLabel_ = nullptr;   // "Solution:"
    QComboBox* solutionList_ = nullptr; // the stored solutions, shown when there are several
    QMenu* solutionMenu_ = nullptr;     // deletes stored solutions
    CMouseWatcher* statusMouse_ = nullptr;

    QTimer timer_;
    QElapsedTimer clock_;
    std::unique_ptr<c_MainController> controller_;
    std::unique_ptr<c_SkinSlots> skins_;
    std::unique_ptr<c_BoardPainter> painter_;
    int collectionEntry_ = -1; // the collection combo's entry the controller chose last

    r_BoardPlacement placement_;
    uint32_t viewedLevelLoad_ = 0; // the controller's level load the view was set up for
    int32_t viewedMan_ = -1;       // the man's cell when the view was last placed
    bool followMan_ = true;        // "FollowMan"
    bool showSkinSize_ = false;    // "ShowSkinSize": the size button shows the cell size
    int wheelRest_ = 0;            // wheel turn short of a whole notch
    std::unique_ptr<QProgressDialog> progress_;
};
