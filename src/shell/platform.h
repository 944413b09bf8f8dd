#pragma once

#include "input/options_exchange.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class c_SettingsBackend;

// Everything the controller needs from the window and the desktop. The front end implements it;
// no game state lives behind it. Texts are UTF-8.
class c_Platform {
public:
    // The one window timer; its period is replaced, never a second timer started.
    static constexpr int32_t TIMER_ID = 357;

    enum class E_FIELD : uint8_t {
        pushes,
        moves,
        inlines,
        changes,
        sessions,
        solution,    // the single-line solution field of the status row
        levelNumber, // the level edit field of the tool row
        levelCount,  // the label beside it ("of 90")
    };

    enum class E_COMBO : uint8_t { collection, player };

    enum class E_BUTTONS : uint8_t { ok, okCancel, yesNo };
    enum class E_ICON : uint8_t { none, information, exclamation, question, error };
    enum class E_ANSWER : uint8_t { ok, cancel, yes, no };

    struct r_FileDialog {
        bool save = false;
        std::string title;
        // Pairs of caption and pattern separated by "|", as "Text files (*.txt)|*.txt|".
        std::string filter;
        std::string defaultExtension; // appended to a name without extension, e.g. ".dvs"
        std::string folder;           // where the dialog starts; empty for the platform's choice
        bool newFileAllowed = false;  // an open dialog that also takes the name of a new file
    };

    struct r_Rect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;

        int32_t Width() const { return right - left; }
        int32_t Height() const { return bottom - top; }
        bool operator==(const r_Rect&) const = default;
    };

    struct r_Placement {
        r_Rect normal; // the rectangle the window has when it is neither maximised nor minimised
        bool maximised = false;
        bool operator==(const r_Placement&) const = default;
    };

    struct r_Modifiers {
        bool ctrl = false;
        bool shift = false;
        bool alt = false;
    };

    // The time the options exchange files are stamped with.
    using r_LocalTime = ::r_LocalTime;

    // The dialog of a text file that something is exported to (save) or imported from, offering
    // the files of the extension (".ini") and all files.
    static r_FileDialog TextExchangeDialog(bool save, std::string_view title,
                                           std::string_view extension);

    virtual ~c_Platform() = default;

    // Runs the timer at the period in milliseconds, replacing the previous one. A period of 0
    // asks for a tick as soon as possible; the timer then goes on at the shortest period the
    // platform offers until the period is replaced.
    virtual void StartTimer(int32_t periodMs) = 0;
    virtual void StopTimer() = 0;

    // Repaints the board area (without erasing the background).
    virtual void InvalidateBoard() = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetFieldText(E_FIELD field, std::string_view text) = 0;
    // What the user sees in a field now, including text typed but not confirmed.
    virtual std::string FieldText(E_FIELD field) = 0;
    virtual void ShowStatusRow(bool show) = 0;

    virtual void FillCombo(E_COMBO combo, std::span<const std::string> entries) = 0;
    // index -1 leaves no entry selected.
    virtual void SelectComboEntry(E_COMBO combo, int32_t index) = 0;
    virtual void ClearCombo(E_COMBO combo) = 0;

    // The drop-down list of the level's stored solutions in the status row; while it is shown
    // it takes the place of the single-line solution field. selection is the entry to select.
    virtual void ShowSolutionList(std::span<const std::string> entries, int32_t selection) = 0;
    virtual void HideSolutionList() = 0;
    // The entry selected in the shown list; -1 when the list is hidden or nothing is selected.
    virtual int32_t SolutionListSelection() = 0;

    virtual E_ANSWER MessageBox(std::string_view text, std::string_view caption, E_BUTTONS buttons,
                                E_ICON icon) = 0;
    // The chosen path; nothing when the user cancelled.
    virtual std::optional<std::string> FileDialog(const r_FileDialog& dialog) = 0;
    virtual std::optional<std::string> FolderDialog(std::string_view title,
                                                    std::string_view folder) = 0;

    // Nothing when the clipboard holds no text or cannot be opened.
    virtual std::optional<std::string> ClipboardText() = 0;
    virtual bool SetClipboardText(std::string_view text) = 0;

    // The settings backend of registry mode, unopened; the settings store owns it.
    virtual std::unique_ptr<c_SettingsBackend> CreateSettingsBackend() = 0;

    // Hands an address ("file://...", "https://...") to the browser or the desktop.
    virtual bool OpenAddress(std::string_view address) = 0;

    virtual r_Placement WindowPlacement() = 0;
    virtual void SetWindowPlacement(const r_Placement& placement) = 0;
    // The work area of the monitor nearest to the rectangle; nothing without monitor information.
    virtual std::optional<r_Rect> WorkArea(const r_Rect& near) = 0;
    virtual void SetTopMost(bool topMost) = 0;

    // Shows the progress window of a long search, with a "Cancel" button: the text and the part
    // done in percent; 100 closes the window. False once the user has cancelled. A platform
    // without a progress window lets the search run to its end.
    virtual bool ShowProgress(std::string_view text, int32_t percent);

    virtual r_Modifiers ModifierKeys() = 0;
    // A steady millisecond count; only differences between two readings mean anything.
    virtual uint64_t Milliseconds() = 0;
    virtual r_LocalTime LocalTime() = 0;
};
