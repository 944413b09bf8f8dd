/*
 * Connects the dialog to the skin slots and the board painter, and turns the current level,
 * options and window size into a board placement and a painted image. SetUpSkins creates skins_
 * and painter_, and every other method here uses them, so it must run first. UpdateBoardView fits
 * the cell size, clamps the scroll and stores origin, scroll and cell size in placement_.
 * RenderBoard, the scroll bars and the zoom code all read that placement. Skin and zoom commands
 * change skins_, then hand the slot state back to the controller through TellSkinState.
 */
#include "app/board_widget.h"
#include "app/trovask_dlg.h"
#include "core/level.h"
#include "ui/board_painter.h"
#include "ui/skin.h"
#include "ui/skin_slots.h"

#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using namespace TrovaskOptions;

namespace {

// The zoom command's steps are limited to this many pixels.
constexpr int16_t MAX_ZOOM_STEP = 100;

// Settings key read once at setup; a missing or zero value hides the cell size in the size
// button's caption.
constexpr std::string_view SETTING_SHOW_SKIN_SIZE = "ShowSkinSize";

r_Size SizeOf(QSize size) {
    return {size.width(), size.height()};
}

// Device pixels to the window's own (logical) pixels, rounded up.
int LogicalPixels(int64_t devicePixels, qreal ratio) {
    // Example: 250 device pixels at ratio 1.5 give 166.67, which rounds up to 167.
    return static_cast<int>(std::ceil(static_cast<double>(devicePixels) / ratio));
}

r_BoardColors PaletteColors(const QPalette& palette) {
    r_BoardColors colors;
    colors.face = palette.color(QPalette::Window);
    colors.highlight = palette.color(QPalette::Highlight);
    colors.button = palette.color(QPalette::Button);
    colors.light = palette.color(QPalette::Light);
    // The shadow colour comes from the palette's Dark role, not its Shadow role.
    colors.shadow = palette.color(QPalette::Dark);
    colors.text = palette.color(QPalette::ButtonText);
    colors.highlightText = palette.color(QPalette::HighlightedText);
    return colors;
}

} // namespace

// The skin slots take the files the controller read from the settings and select the slot it
// chose.
void CTrovaskDlg::SetUpSkins(const std::string& programFolder) {
    skins_ = std::make_unique<c_SkinSlots>(programFolder);
    const t_SkinSlotFiles& files = controller_->SkinFiles();
    // Slots are numbered from 1 to SKIN_SLOTS, while the file array starts at 0, hence slot - 1.
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        skins_->SetSlotFile(slot, files[static_cast<size_t>(slot - 1)]);
    }
    skins_->SetNextSkinIndex(controller_->SkinIndex());
    // A setting that cannot be read counts as 0, so the size stays hidden.
    showSkinSize_ = controller_->Settings().readInt(SETTING_SHOW_SKIN_SIZE).value_or(0) != 0;
    painter_ = std::make_unique<c_BoardPainter>();
    // This needs both skins_ and painter_, so it must come after they are created.
    ApplyBoardOptions();
}

// An empty background name clears an image shown before.
void CTrovaskDlg::ApplyBoardOptions() {
    c_OptionReader& options = controller_->Options();
    skins_->ReadSizeSettings(options);
    skins_->SetNet(options.readOption(ioShowNet) != 0);
    skins_->SetDottedNet(options.readOption(ioPixelNet) != 0);
    // The net flags are set before the slot is used, the same order SkinCommand keeps for
    // toggleNet.
    skins_->Use(controller_->SkinSlot());
    followMan_ = options.readOption(ioFollowMan) != 0;
    const std::string background = options.readOption(soBgFname);
    painter_->SetBackgroundImage(background.empty() ? QImage()
                                                    : QImage(QString::fromStdString(background)));
}

// The board is drawn in device pixels: cell sizes are pixels of the screen.
void CTrovaskDlg::RenderBoard(QImage& image) {
    c_OptionReader& options = controller_->Options();
    r_BoardStyle style;
    // Out-of-range option values are clamped into the enum's range before the cast, so the cast
    // never gives a value the enum lacks.
    style.outside = static_cast<E_OUTSIDE_PAINT>(std::clamp(options.readOption(ioNoSkinOutside),
                                                            int32_t{OUTSIDE_SKIN_TILE},
                                                            int32_t{OUTSIDE_BACKGROUND}));
    style.placement = static_cast<E_BACKGROUND_PLACEMENT>(
        std::clamp(options.readOption(ioUseOutsideImage), int32_t{BACKGROUND_CENTER},
                   int32_t{BACKGROUND_STRETCH}));
    style.unreachableAsOutside = options.readOption(ioShowUnreachableOutside) != 0;
    style.colors = PaletteColors(palette());

    const c_SqrTrovaskLevel* level = controller_->Play().Level();
    r_BoardView view;
    view.level = level;
    view.area = image.rect();
    view.rulerMode = controller_->RulerMode();
    const r_DisplayFlags& flags = controller_->Flags();
    view.untouchedMarks = flags.untouchedMarking || flags.untouchedTemporary;
    const bool animated = options.readOption(ioAnimateFinish) != 0;
    // -1 means no finish animation; a phase is passed only while finishing with animation turned
    // on.
    view.finishPhase = controller_->Finishing() && animated ? controller_->FinishPhase() : -1;
    // Without a level, the view's man and origin keep their defaults.
    if (level != nullptr) {
        view.man = level->man;
        view.origin = QPoint(placement_.origin.x, placement_.origin.y);
    }
    // Hints and movable marks are held in locals that live until Paint returns.
    const std::vector<int32_t> hints = controller_->BoardHints();
    const std::vector<uint8_t> movable = controller_->MovableBoxMarks();
    view.hints = hints;
    view.movable = movable;
    painter_->Paint(image, image.rect(), view, skins_->CurrentSheet(), style);
}

void CTrovaskDlg::UpdateBoardView() {
    const c_SqrTrovaskLevel* level = controller_->Play().Level();
    // Without skins or a level, the scroll bars are hidden and placement_ is left as it was.
    if (!skins_ || level == nullptr) {
        horizontalScroll_->hide();
        verticalScroll_->hide();
        return;
    }
    // A changed load count means a level was loaded since the last update, so the view starts
    // over.
    if (controller_->LevelLoads() != viewedLevelLoad_) {
        viewedLevelLoad_ = controller_->LevelLoads();
        StartNewLevelView(*level);
    }
    const bool ruler = controller_->RulerMode() != RULER_NONE;
    const QSize area = board_->DeviceSize();
    // The fit must come first, because the cell size is read from skins_ right after it.
    FitBoard(*level, area, ruler);
    const int32_t cellSize = skins_->Size().cellSize;
    const r_Size areaSize = SizeOf(area);
    // Following happens only when the man has moved since the last update. Example: man 23 on a
    // board 10 wide is column 3, row 2.
    if (followMan_ && level->man != viewedMan_ && level->width > 0) {
        const r_Point man = {level->man % level->width, level->man / level->width};
        placement_.scroll = ScrollToShow(placement_.scroll, areaSize, level->width, level->height,
                                         cellSize, ruler, man);
    }
    viewedMan_ = level->man;
    const r_Point limit = ScrollLimit(areaSize, level->width, level->height, cellSize, ruler);
    // Clamping keeps the scroll within 0..limit, for instance after zooming out shrinks the limit.
    placement_.scroll = {std::clamp(placement_.scroll.x, 0, limit.x),
                         std::clamp(placement_.scroll.y, 0, limit.y)};
    placement_.cellSize = cellSize;
    placement_.origin =
        BoardOrigin(areaSize, level->width, level->height, cellSize, ruler, placement_.scroll);
    // Each bar is visible only when its limit is above 0.
    ShowScrollBar(*horizontalScroll_, limit.x, placement_.scroll.x, area.width());
    ShowScrollBar(*verticalScroll_, limit.y, placement_.scroll.y, area.height());
    ShowSizeButton();
}

// Every level starts unscrolled, and the window grows or shrinks to it when the player asks so.
void CTrovaskDlg::StartNewLevelView(const c_SqrTrovaskLevel& level) {
    placement_.scroll = {0, 0};
    // With -1 the next update treats the man as moved, so follow-man scrolls to him.
    viewedMan_ = -1;
    FitWindowToLevel(level);
}

// "AutoEnlarge": a board that would need scrolling even at the smallest fitted cell size (or at
// the fixed size) makes the window grow, up to the screen. "AutoShrink": a board drawn at a
// fixed size that leaves room makes it shrink, down to what the rows of the window need.
void CTrovaskDlg::FitWindowToLevel(const c_SqrTrovaskLevel& level) {
    // Maximized and full-screen windows are never resized; the sizes below use width and height
    // minus 2, so boards of 2 or fewer cells either way are skipped.
    if (isMaximized() || isFullScreen() || level.width <= 2 || level.height <= 2) {
        return;
    }
    c_OptionReader& options = controller_->Options();
    const bool enlarge = options.readOption(ioAutoEnlarge) != 0;
    const r_CellSizeState& cells = skins_->Size();
    const bool fitted = cells.fit && cells.resizable;
    const bool shrink = options.readOption(ioAutoShrink) != 0 && !fitted;
    if (!enlarge && !shrink) {
        return;
    }
    // A fitted board is measured at the smallest resizable cell size.
    const int32_t cellSize = fitted ? controller_->MinResizableSkin() : cells.cellSize;
    const int32_t band = controller_->RulerMode() != RULER_NONE ? RULER_BAND : 0;
    const qreal ratio = board_->devicePixelRatioF();
    // Example: a board 12 wide with 32-pixel cells, no ruler and ratio 2 gives 10 * 32 = 320
    // device pixels, which is 160 logical pixels.
    const QSize needed(LogicalPixels(int64_t{level.width - 2} * cellSize + band, ratio),
                       LogicalPixels(int64_t{level.height - 2} * cellSize + band, ratio));
    // The change is negative where the board area is larger than needed: enlarging adds only the
    // positive parts and shrinking only the negative parts.
    const QSize change = needed - board_->size();
    QSize wanted = size();
    if (enlarge) {
        wanted += QSize(std::max(change.width(), 0), std::max(change.height(), 0));
    }
    if (shrink) {
        wanted += QSize(std::min(change.width(), 0), std::min(change.height(), 0));
    }
    const QScreen* shown = screen();
    if (shown != nullptr) {
        // The frame is the window decoration, so bounding by the available size minus the frame
        // keeps the whole framed window on the screen.
        const QSize frame = frameGeometry().size() - QWidget::size();
        wanted = wanted.boundedTo(shown->availableGeometry().size() - frame);
    }
    // The window is never made smaller than its minimum size hint.
    wanted = wanted.expandedTo(minimumSizeHint());
    if (wanted == QWidget::size()) {
        return;
    }
    resize(wanted);
    if (shown != nullptr) {
        // A window grown beyond the screen's edge moves back onto it.
        const QRect work = shown->availableGeometry();
        QRect frameRect = frameGeometry();
        // Right and bottom are moved first and left and top last, so a frame larger than the work
        // area keeps its top-left corner visible.
        frameRect.moveRight(std::min(frameRect.right(), work.right()));
        frameRect.moveBottom(std::min(frameRect.bottom(), work.bottom()));
        frameRect.moveLeft(std::max(frameRect.left(), work.left()));
        frameRect.moveTop(std::max(frameRect.top(), work.top()));
        move(frameRect.topLeft());
    }
}

void CTrovaskDlg::FitBoard(const c_SqrTrovaskLevel& level, QSize area, bool ruler) {
    const int32_t band = ruler ? RULER_BAND : 0;
    r_FitRequest request;
    request.columns = level.width;
    request.rows = level.height;
    request.areaWidth = area.width();
    request.areaHeight = area.height();
    request.marginWidth = band;
    request.marginHeight = band;
    request.minSize = controller_->MinResizableSkin();
    skins_->Fit(request);
}

void CTrovaskDlg::ShowScrollBar(QScrollBar& bar, int32_t limit, int32_t value, int page) {
    // Blocking signals stops setValue from calling back into ScrollBoard while the bar is set up.
    const QSignalBlocker blocker(&bar);
    bar.setRange(0, limit);
    bar.setPageStep(std::max(page, 1));
    // One step is one cell, and at least 1 pixel, so the wheel's scroll case moves the board by
    // whole cells.
    bar.setSingleStep(std::max(placement_.cellSize, 1));
    bar.setValue(value);
    bar.setVisible(limit > 0);
}

void CTrovaskDlg::ScrollBoard(Qt::Orientation orientation, int value) {
    if (orientation == Qt::Horizontal) {
        placement_.scroll.x = value;
    } else {
        placement_.scroll.y = value;
    }
    // Only the value is stored here; the next UpdateBoardView clamps it to the limit.
    InvalidateBoard();
}

void CTrovaskDlg::ZoomAboutCentre(int16_t delta) {
    const QSize area = board_->DeviceSize();
    // The centre of the board area, in device pixels.
    ZoomAbout(delta, {area.width() / 2, area.height() / 2});
}

// The board point under about (device pixels of the area) stays there, unless the man would
// leave the view.
void CTrovaskDlg::ZoomAbout(int16_t delta, r_Point about) {
    const r_CellSizeState before = skins_->Size();
    c_OptionReader& options = controller_->Options();
    const bool global = options.readOption(ioGlobalSkinKey) != 0;
    // The step is clamped to ±MAX_ZOOM_STEP; when Zoom reports no change, the placement stays
    // untouched.
    if (!skins_->Zoom(std::clamp<int16_t>(delta, -MAX_ZOOM_STEP, MAX_ZOOM_STEP), options, global)) {
        return;
    }
    const r_Point origin =
        ZoomOrigin(placement_.origin, about, before.cellSize, skins_->Size().cellSize);
    placement_.scroll = ScrollOfOrigin(origin, controller_->RulerMode() != RULER_NONE);
    // Resetting viewedMan_ lets follow-man scroll back to the man on the next update.
    viewedMan_ = -1;
}

// The "=" button is down while the board follows the window; its caption tells the cell size.
void CTrovaskDlg::ShowSizeButton() {
    const r_CellSizeState& size = skins_->Size();
    // The button is disabled when the skin cannot be resized.
    sizeButton_->setEnabled(size.resizable);
    sizeButton_->setChecked(size.fit);
    sizeButton_->setText(QString::fromStdString(SizeButtonCaption(size, showSkinSize_)));
}

// The commands of the skins and the cell size. True when the command is one of them.
bool CTrovaskDlg::SkinCommand(E_COMMAND command, int16_t parameter) {
    c_OptionReader& options = controller_->Options();
    c_SettingsStore& store = controller_->Settings();
    const bool global = options.readOption(ioGlobalSkinKey) != 0;
    bool changed = false;
    switch (command) {
    case E_COMMAND::zoom:
        ZoomAboutCentre(parameter);
        changed = true;
        break;
    case E_COMMAND::autoResize:
        changed = parameter == 0 ? skins_->ToggleFit(options, global)
                                 : skins_->ToggleSharp(options, global);
        break;
    case E_COMMAND::useSkin:
    case E_COMMAND::useNetSkin:
        // Parameter 0 reuses the current slot; values outside 0..SKIN_SLOTS change nothing, but
        // the command still counts as handled.
        if (parameter < 0 || parameter > SKIN_SLOTS) {
            break;
        }
        skins_->SetNet(command == E_COMMAND::useNetSkin);
        skins_->Use(parameter == 0 ? skins_->CurrentSlot() : parameter);
        changed = true;
        break;
    case E_COMMAND::toggleNet:
        // The built-in slot has no net to toggle.
        if (skins_->CurrentSlot() != BUILTIN_SKIN_SLOT) {
            skins_->SetNet(!skins_->Net());
            skins_->Use(skins_->CurrentSlot());
            changed = true;
        }
        break;
    case E_COMMAND::nextSkin:
        changed = skins_->NextSkin(parameter, global, store, options);
        break;
    case E_COMMAND::saveSkin:
        // Saving never sets changed, so the title and board are not refreshed.
        skins_->SaveSkin(parameter, store, options);
        break;
    default:
        // Commands outside this set return false before the skin state is reported.
        return false;
    }
    if (changed) {
        controller_->RefreshTitle();
        InvalidateBoard();
    }
    // The state is reported after every handled command, even when nothing changed.
    TellSkinState();
    return true;
}

// The controller stores the skin choices at shutdown.
void CTrovaskDlg::TellSkinState() {
    t_SkinSlotFiles files;
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        // The inverse of SetUpSkins: slot n goes to index n - 1.
        files[static_cast<size_t>(slot - 1)] = skins_->SlotFile(slot);
    }
    controller_->SetSkinState(skins_->CurrentSlot(), skins_->NextSkinIndex(), files);
}

void CTrovaskDlg::UseDroppedSkin(const std::string& path) {
    c_OptionReader& options = controller_->Options();
    const bool global = options.readOption(ioGlobalSkinKey) != 0;
    // The state, title and board are refreshed whether or not the file was taken.
    skins_->UseDroppedFile(path, global, controller_->Settings(), options);
    TellSkinState();
    controller_->RefreshTitle();
    InvalidateBoard();
}
