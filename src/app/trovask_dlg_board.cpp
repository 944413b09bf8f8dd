#include "app/board_widget.h"
#include "app/trovask_dlg.h"
#include "core/level.h"
#include "ui/board_painter.h"
#include "ui/skin.h"
#include "ui/skin_slots.h"

#include <QPalette>
#include <algorithm>

using namespace TrovaskOptions;

namespace {

// The zoom command's steps are limited to this many pixels.
constexpr int16_t MAX_ZOOM_STEP = 100;

r_BoardColors PaletteColors(const QPalette& palette) {
    r_BoardColors colors;
    colors.face = palette.color(QPalette::Window);
    colors.highlight = palette.color(QPalette::Highlight);
    colors.button = palette.color(QPalette::Button);
    colors.light = palette.color(QPalette::Light);
    colors.shadow = palette.color(QPalette::Dark);
    colors.text = palette.color(QPalette::ButtonText);
    colors.highlightText = palette.color(QPalette::HighlightedText);
    return colors;
}

} // namespace

// The skin slots take the files the controller read from the settings and select the slot it
// chose.
void CTrovaskDlg::SetUpSkins(const std::string& programFolder) {
    c_OptionReader& options = controller_->Options();
    skins_ = std::make_unique<c_SkinSlots>(programFolder);
    const t_SkinSlotFiles& files = controller_->SkinFiles();
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        skins_->SetSlotFile(slot, files[static_cast<size_t>(slot - 1)]);
    }
    skins_->ReadSizeSettings(options);
    skins_->SetNet(options.readOption(ioShowNet) != 0);
    skins_->SetDottedNet(options.readOption(ioPixelNet) != 0);
    skins_->SetNextSkinIndex(controller_->SkinIndex());
    skins_->Use(controller_->SkinSlot());

    painter_ = std::make_unique<c_BoardPainter>();
    const std::string background = options.readOption(soBgFname);
    if (!background.empty()) {
        painter_->SetBackgroundImage(QImage(QString::fromStdString(background)));
    }
}

// The board is drawn in device pixels: cell sizes are pixels of the screen.
void CTrovaskDlg::RenderBoard(QImage& image) {
    c_OptionReader& options = controller_->Options();
    r_BoardStyle style;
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
    view.finishPhase = controller_->Finishing() && animated ? controller_->FinishPhase() : -1;
    if (level != nullptr) {
        view.man = level->man;
        FitBoard(*level, image.size(), view.rulerMode != RULER_NONE);
    }

    const c_TileSheet& sheet = skins_->CurrentSheet();
    if (level != nullptr) {
        const r_Point origin =
            BoardOrigin({image.width(), image.height()}, level->width, level->height,
                        sheet.CellSize(), view.rulerMode != RULER_NONE, {0, 0});
        view.origin = QPoint(origin.x, origin.y);
    }
    boardOrigin_ = view.origin;
    boardCellSize_ = sheet.CellSize();
    const std::vector<int32_t> hints = controller_->BoardHints();
    const std::vector<uint8_t> movable = controller_->MovableBoxMarks();
    view.hints = hints;
    view.movable = movable;
    painter_->Paint(image, image.rect(), view, sheet, style);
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

// The commands of the skins and the cell size. True when the command is one of them.
bool CTrovaskDlg::SkinCommand(E_COMMAND command, int16_t parameter) {
    c_OptionReader& options = controller_->Options();
    c_SettingsStore& store = controller_->Settings();
    const bool global = options.readOption(ioGlobalSkinKey) != 0;
    bool changed = false;
    switch (command) {
    case E_COMMAND::zoom:
        changed = skins_->Zoom(std::clamp<int16_t>(parameter, -MAX_ZOOM_STEP, MAX_ZOOM_STEP),
                               options, global);
        break;
    case E_COMMAND::autoResize:
        changed = parameter == 0 ? skins_->ToggleFit(options, global)
                                 : skins_->ToggleSharp(options, global);
        break;
    case E_COMMAND::useSkin:
    case E_COMMAND::useNetSkin:
        if (parameter < 0 || parameter > SKIN_SLOTS) {
            break;
        }
        skins_->SetNet(command == E_COMMAND::useNetSkin);
        skins_->Use(parameter == 0 ? skins_->CurrentSlot() : parameter);
        changed = true;
        break;
    case E_COMMAND::toggleNet:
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
        skins_->SaveSkin(parameter, store, options);
        break;
    default:
        return false;
    }
    if (changed) {
        controller_->RefreshTitle();
        InvalidateBoard();
    }
    TellSkinState();
    return true;
}

// The controller stores the skin choices at shutdown.
void CTrovaskDlg::TellSkinState() {
    t_SkinSlotFiles files;
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        files[static_cast<size_t>(slot - 1)] = skins_->SlotFile(slot);
    }
    controller_->SetSkinState(skins_->CurrentSlot(), skins_->NextSkinIndex(), files);
}

void CTrovaskDlg::UseDroppedSkin(const std::string& path) {
    c_OptionReader& options = controller_->Options();
    const bool global = options.readOption(ioGlobalSkinKey) != 0;
    skins_->UseDroppedFile(path, global, controller_->Settings(), options);
    TellSkinState();
    controller_->RefreshTitle();
    InvalidateBoard();
}
