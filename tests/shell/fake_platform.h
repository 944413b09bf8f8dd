#pragma once

#include "../input/settings_test_support.h"
#include "shell/platform.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A window that records what the controller shows and answers message boxes and file dialogs
// from a script. Its settings backend keeps the registry in memory, shared with the test.
class c_FakePlatform : public c_Platform {
public:
    struct r_Message {
        std::string text;
        std::string caption;
        E_BUTTONS buttons = E_BUTTONS::ok;
        E_ICON icon = E_ICON::none;
    };

    void StartTimer(int32_t periodMs) override;
    void StopTimer() override;
    void InvalidateBoard() override { ++boardInvalidations; }
    void SetTitle(std::string_view text) override { title = text; }
    void SetFieldText(E_FIELD field, std::string_view text) override;
    std::string FieldText(E_FIELD field) override;
    void ShowStatusRow(bool show) override { statusRowShown = show; }

    void FillCombo(E_COMBO combo, std::span<const std::string> entries) override;
    void SelectComboEntry(E_COMBO combo, int32_t index) override;
    void ClearCombo(E_COMBO combo) override { combos[combo].clear(); }

    void ShowSolutionList(std::span<const std::string> entries, int32_t selection) override;
    void HideSolutionList() override { solutionListShown = false; }
    int32_t SolutionListSelection() override {
        return solutionListShown ? solutionListSelection : -1;
    }

    // Takes the next scripted answer; without one: OK for OK boxes, Cancel for OK/Cancel and
    // No for Yes/No questions.
    E_ANSWER MessageBox(std::string_view text, std::string_view caption, E_BUTTONS buttons,
                        E_ICON icon) override;
    // Takes the next scripted path; without one the dialog is cancelled.
    std::optional<std::string> FileDialog(const r_FileDialog& dialog) override;
    std::optional<std::string> FolderDialog(std::string_view title,
                                            std::string_view folder) override;

    std::optional<std::string> ClipboardText() override { return clipboard; }
    bool SetClipboardText(std::string_view text) override;

    std::unique_ptr<c_SettingsBackend> CreateSettingsBackend() override {
        return MakeBackend(registry);
    }
    bool OpenAddress(std::string_view address) override;

    r_Placement WindowPlacement() override { return placement; }
    void SetWindowPlacement(const r_Placement& value) override { placement = value; }
    std::optional<r_Rect> WorkArea(const r_Rect&) override { return workArea; }
    void SetTopMost(bool value) override { topMost = value; }

    // Records the percentages; answers Cancel once cancelProgressAt is reached.
    bool ShowProgress(std::string_view text, int32_t percent) override;

    r_Modifiers ModifierKeys() override { return modifiers; }
    uint64_t Milliseconds() override;
    r_LocalTime LocalTime() override { return localTime; }

    // The period of the latest StartTimer; nothing when the timer never ran or was stopped.
    std::optional<int32_t> CurrentPeriod() const;
    std::string Field(E_FIELD field) const;

    std::vector<int32_t> timerPeriods; // every StartTimer, in order
    bool timerRunning = false;
    int boardInvalidations = 0;
    std::string title;
    std::map<E_FIELD, std::string> fields;
    std::vector<std::pair<E_FIELD, std::string>> fieldWrites;
    bool statusRowShown = true;
    std::map<E_COMBO, std::vector<std::string>> combos;
    std::map<E_COMBO, int32_t> comboSelection;
    std::vector<std::pair<E_COMBO, int32_t>> comboSelections;

    bool solutionListShown = false;
    std::vector<std::string> solutionList; // the entries last shown
    int32_t solutionListSelection = -1;    // the user may change it, as in the window

    std::vector<r_Message> messages;
    std::deque<E_ANSWER> answers;
    std::vector<r_FileDialog> fileDialogs;
    std::deque<std::optional<std::string>> chosenFiles;

    std::optional<std::string> clipboard;
    std::shared_ptr<MemorySettingsBackend::Registry> registry =
        std::make_shared<MemorySettingsBackend::Registry>();
    std::vector<std::string> openedAddresses;
    std::vector<int32_t> progress;
    std::optional<int32_t> cancelProgressAt;

    r_Placement placement;
    std::optional<r_Rect> workArea;
    bool topMost = false;
    r_Modifiers modifiers;
    r_LocalTime localTime;

    // The clock: either the machine's steady clock, or a count that advances by
    // clockStepPerRead every time it is read.
    bool steadyClock = false;
    uint64_t clockNow = 0;
    uint64_t clockStepPerRead = 0;
};
