/*
 * Implements the fake platform's calls by recording each one in public members that the tests
 * read. It answers from scripted queues: message boxes from answers, file and folder dialogs from
 * chosenFiles, the clock from clockNow or the steady clock, and progress from cancelProgressAt.
 */
#include "fake_platform.h"

#include <chrono>

// Every start is appended, so CurrentPeriod gives the latest period while the timer runs.
void c_FakePlatform::StartTimer(int32_t periodMs) {
    timerPeriods.push_back(periodMs);
    timerRunning = true;
}

void c_FakePlatform::StopTimer() {
    timerRunning = false;
}

// Each write is recorded even when the text is unchanged, so tests can count writes; fields keeps
// only the latest text.
void c_FakePlatform::SetFieldText(E_FIELD field, std::string_view text) {
    fields[field] = text;
    fieldWrites.emplace_back(field, std::string(text));
}

std::string c_FakePlatform::FieldText(E_FIELD field) {
    return Field(field);
}

// A field never written reads as an empty string.
std::string c_FakePlatform::Field(E_FIELD field) const {
    const auto found = fields.find(field);
    return found == fields.end() ? std::string() : found->second;
}

void c_FakePlatform::FillCombo(E_COMBO combo, std::span<const std::string> entries) {
    combos[combo].assign(entries.begin(), entries.end());
}

// comboSelection keeps the latest index per combo, and comboSelections keeps every call in order.
void c_FakePlatform::SelectComboEntry(E_COMBO combo, int32_t index) {
    comboSelection[combo] = index;
    comboSelections.emplace_back(combo, index);
}

void c_FakePlatform::ShowSolutionList(std::span<const std::string> entries, int32_t selection) {
    solutionListShown = true;
    solutionList.assign(entries.begin(), entries.end());
    solutionListSelection = selection;
}

c_Platform::E_ANSWER c_FakePlatform::MessageBox(std::string_view text, std::string_view caption,
                                                E_BUTTONS buttons, E_ICON icon) {
    messages.push_back({std::string(text), std::string(caption), buttons, icon});
    if (!answers.empty()) {
        const E_ANSWER answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (buttons) {
    case E_BUTTONS::ok:
        return E_ANSWER::ok;
    case E_BUTTONS::okCancel:
        return E_ANSWER::cancel;
    case E_BUTTONS::yesNo:
        return E_ANSWER::no;
    }
    // Reached only for a buttons value outside the three cases above.
    return E_ANSWER::cancel;
}

// The dialog is recorded before it is answered, even when it is cancelled; a scripted std::nullopt
// entry cancels it as well.
std::optional<std::string> c_FakePlatform::FileDialog(const r_FileDialog& dialog) {
    fileDialogs.push_back(dialog);
    if (chosenFiles.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
}

// Built as a file dialog, so a folder request is recorded in fileDialogs and takes the next entry
// of chosenFiles.
std::optional<std::string> c_FakePlatform::FolderDialog(std::string_view title,
                                                        std::string_view folder) {
    r_FileDialog dialog;
    dialog.title = title;
    dialog.folder = folder;
    return FileDialog(dialog);
}

bool c_FakePlatform::SetClipboardText(std::string_view text) {
    clipboard = std::string(text);
    return true;
}

bool c_FakePlatform::OpenAddress(std::string_view address) {
    openedAddresses.emplace_back(address);
    return true;
}

uint64_t c_FakePlatform::Milliseconds() {
    if (steadyClock) {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
    // With clockNow 100 and clockStepPerRead 10, successive reads return 100, 110 and 120; a step
    // of 0 keeps the clock still.
    const uint64_t now = clockNow;
    clockNow += clockStepPerRead;
    return now;
}

std::optional<int32_t> c_FakePlatform::CurrentPeriod() const {
    if (!timerRunning || timerPeriods.empty()) {
        return std::nullopt;
    }
    return timerPeriods.back();
}

// With cancelProgressAt 50, percents below 50 return true and 50 or more return false; without a
// value every call returns true.
bool c_FakePlatform::ShowProgress(std::string_view, int32_t percent) {
    progress.push_back(percent);
    return !cancelProgressAt || percent < *cancelProgressAt;
}
