/*
 * Opens a level collection from a file or pasted text, validates it, and records its source in the
 * settings so that the next start can reopen it. Open resolves the path, asking with a file dialog
 * when neither a path nor text is given. It reads through ReadFile or ReadPastedText and runs
 * ValidateCollection. Only after that does it replace the caller's current collection and return
 * the level to show with a counter text. Pasted text holding only tiny levels is read again with
 * its doubled line ends made single. Shown texts come from c_CollectionUser::Text, whose base
 * version returns the built-in text.
 */
#include "storage/collection_opener.h"

#include "core/level_validation.h"
#include "storage/ascii_text.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"
#include "storage/stream.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t LARGE_COLLECTION = 10000;

// The smallest grid, frame included, that a pasted level is expected to have: a text in which
// no level reaches it was most likely pasted with an empty line after every line.
constexpr int32_t SMALL_GRID = 4;

// Line ends of text pasted with an empty line after every line, with their replacements.
constexpr std::string_view DOUBLED_CRLF = "\r\n\r\n";
constexpr std::string_view DOUBLED_LF = "\n\n";

bool HasNormalSizedLevel(const c_TrovaskCollection& collection) {
    return std::any_of(collection.levels.begin(), collection.levels.end(), [](const auto& level) {
        // Empty slots are skipped, and both sides must exceed 4 cells: a 5x5 grid counts, a 4x10
        // one does not.
        return level && level->width > SMALL_GRID && level->height > SMALL_GRID;
    });
}

std::string ReplacedAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    size_t position = 0;
    // The search resumes after each replacement. Example: "a\n\n\nb" with "\n\n" replaced by "\n"
    // gives "a\n\nb", because the third line feed is not part of a new match.
    for (size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, position)) {
        result.append(text.substr(position, found - position));
        result.append(to);
        position = found + from.size();
    }
    result.append(text.substr(position));
    return result;
}

// The text with its doubled line ends made single, or nothing when it has none. Text pasted on
// this platform may come with bare line feeds instead of carriage return and line feed pairs.
std::optional<std::string> WithoutEmptyLines(std::string_view text) {
    // Only one kind is replaced: when doubled CRLF pairs are present, doubled bare line feeds
    // elsewhere are left.
    if (text.find(DOUBLED_CRLF) != std::string_view::npos) {
        return ReplacedAll(text, DOUBLED_CRLF, DOUBLED_CRLF.substr(0, 2));
    }
    if (text.find(DOUBLED_LF) != std::string_view::npos) {
        return ReplacedAll(text, DOUBLED_LF, DOUBLED_LF.substr(0, 1));
    }
    return std::nullopt;
}

std::string FolderWithSeparator(const std::filesystem::path& folder) {
    std::string text = folder.string();
    // An empty folder stays empty, so RememberedPath keeps the whole path; only '/' counts as an
    // existing separator.
    if (!text.empty() && text.back() != '/') {
        text += '/';
    }
    return text;
}

} // namespace

std::string c_CollectionUser::Text(int32_t, std::string_view defaultText) {
    // The text identifier is ignored here; subclasses may use it to give other texts.
    return std::string(defaultText);
}

c_CollectionOpener::c_CollectionOpener(c_CollectionUser& user, c_CollectionSettings& settings,
                                       std::filesystem::path programFolder)
    : user_(user), settings_(settings), programFolder_(std::move(programFolder)) {}

r_OpenedCollection c_CollectionOpener::Open(const r_OpenCollectionRequest& request,
                                            std::shared_ptr<c_TrovaskCollection>& current) {
    std::string path = UnquotedPath(request.path);
    // The dialog is shown only when neither a path nor pasted text was given; cancelling it
    // returns a default result.
    if (path.empty() && !request.pastedText) {
        std::optional<std::string> chosen = AskForFile(request.dialogFolder);
        if (!chosen) {
            return {};
        }
        path = UnquotedPath(*chosen);
    }

    const bool fromFile = !path.empty();
    std::string recognisedText;
    std::shared_ptr<c_TrovaskCollection> collection =
        fromFile ? ReadFile(path, request.reportUnopenable)
                 : ReadPastedText(*request.pastedText, recognisedText);
    if (!collection) {
        return {};
    }
    // A collection with no levels, or with no valid one, is refused, and current keeps its old
    // collection.
    if (collection->levels.empty() ||
        ValidateCollection(*collection, request.boxesEqualTargets, user_) == 0) {
        ShowNotACollection();
        return {};
    }

    if (fromFile) {
        // The file path is stored relative to the program folder when it lies inside it, and the
        // pasted text is dropped so that the next start reads the file.
        settings_.WriteString(SETTING_COLLECTION_FILE, RememberedPath(path, programFolder_));
        settings_.DeleteString(SETTING_LEVEL_PASTE);
        collection->name = CollectionNameOfPath(path);
    } else {
        // An empty file name tells the next start that the pasted text is the collection.
        settings_.WriteString(SETTING_COLLECTION_FILE, "");
        settings_.WriteString(SETTING_LEVEL_PASTE, recognisedText);
    }
    // current is replaced only after validation has succeeded.
    current = std::move(collection);
    // A negative level index becomes 0; it is not limited to the slot count.
    return {true, std::max(request.levelIndex, 0),
            LevelCounterText(current->levels.size(), user_.Text(TEXT_OF, "of"))};
}

std::shared_ptr<c_TrovaskCollection> c_CollectionOpener::ReadFile(const std::string& path,
                                                                  bool report) {
    std::filesystem::path location(path);
    // Relative paths are resolved against the program folder for reading, while the path as given
    // is kept for the message and the settings.
    if (location.is_relative() && !programFolder_.empty()) {
        location = programFolder_ / location;
    }
    auto collection = std::make_shared<c_TrovaskCollection>();
    // A file that fails part way (a folder, a disk error) would give a collection cut short.
    const E_COLLECTION_FILE result = ReadCollectionFromFile(*collection, location.string());
    // Anything but a complete read is discarded.
    if (result == E_COLLECTION_FILE::read) {
        return collection;
    }
    if (report) {
        std::string message =
            user_.Text(TEXT_CANT_OPEN_FILE, "Can not open file") + " <" + path + ">";
        if (result == E_COLLECTION_FILE::tooLarge) {
            message += "\n";
            message += COLLECTION_TOO_LARGE_TEXT;
        }
        user_.ShowMessage(message, E_MessageIcon::Exclamation, E_MessageButtons::Ok);
    }
    return nullptr;
}

std::shared_ptr<c_TrovaskCollection>
c_CollectionOpener::ReadPastedText(const std::string& text, std::string& recognisedText) {
    auto collection = std::make_shared<c_TrovaskCollection>();
    ReadCollectionFromText(*collection, text, &recognisedText);
    // If no level is larger than 4x4 in both directions, the text may have been pasted with an
    // empty line after each line and is read again.
    if (HasNormalSizedLevel(*collection)) {
        return collection;
    }
    const std::optional<std::string> singleSpaced = WithoutEmptyLines(text);
    if (!singleSpaced) {
        // Without doubled line ends the first reading is kept, small levels and all.
        return collection;
    }
    collection = std::make_shared<c_TrovaskCollection>();
    // Cleared so that it holds only the second reading's text, which Open stores in the settings.
    recognisedText.clear();
    ReadCollectionFromText(*collection, *singleSpaced, &recognisedText);
    return collection;
}

std::optional<std::string> c_CollectionOpener::AskForFile(const std::string& startFolder) {
    r_FileDialogRequest dialog;
    dialog.title = user_.Text(TEXT_SELECT_COLLECTION, "Select collection");
    // The filter lists "description|patterns" pairs separated by '|', closed by an empty pair.
    dialog.filter = user_.Text(TEXT_TROVASK_COLLECTIONS, "Trovask collections") +
                    " (.xsb .txt .sok)|*.xsb;*.txt;*.sok|" +
                    user_.Text(TEXT_XTROVASK_FILES, "XTrovask files") +
                    " (*.xsb *.sok)|*.xsb;*.sok|" + user_.Text(TEXT_TEXT_FILES, "Text files") +
                    " (*.txt)|*.txt|" + user_.Text(TEXT_ALL_FILES, "All Files") + " (*.*)|*.*||";
    dialog.startFolder = startFolder;
    return user_.AskForFile(dialog);
}

void c_CollectionOpener::ShowNotACollection() {
    user_.ShowMessage(user_.Text(TEXT_INVALID_COLLECTION, "Invalid file with trovask levels!"),
                      E_MessageIcon::Exclamation, E_MessageButtons::Ok);
}

int32_t ValidateCollection(c_TrovaskCollection& collection, bool boxesEqualTargets,
                           c_CollectionUser& user) {
    bool warnings = true;
    int32_t valid = 0;
    // Levels are checked from last to first; a Cancel answer stops the warnings for the remaining
    // levels, but checking continues.
    for (int32_t index = collection.SlotCount() - 1; index >= 0; --index) {
        if (ValidateCollectionLevel(collection, index, boxesEqualTargets, user, warnings)) {
            ++valid;
        }
    }
    collection.validCount = valid;
    return valid;
}

bool ValidateCollectionLevel(c_TrovaskCollection& collection, int32_t index, bool boxesEqualTargets,
                             c_CollectionUser& user, bool& warnings) {
    // at() throws on an index outside the collection.
    std::unique_ptr<c_SqrTrovaskLevel>& slot = collection.levels.at(static_cast<size_t>(index));
    if (!slot) {
        return false;
    }
    const r_LevelValidation result = ValidateLevel(*slot, boxesEqualTargets);
    if (result.Playable()) {
        return true;
    }
    if (warnings) {
        const std::string text = result.textId != LEVEL_TEXT_NONE
                                     ? user.Text(result.textId, result.text)
                                     : std::string(result.text);
        const E_MessageAnswer answer =
            user.ShowMessage(FormatLevelMessage(text, index + 1, slot->firstLine, slot->lastLine),
                             E_MessageIcon::Error, E_MessageButtons::OkCancel);
        warnings = answer != E_MessageAnswer::Cancel;
    }
    // An invalid level is removed, and its null slot keeps the other levels' numbers; an already
    // empty slot is not counted as valid.
    slot.reset();
    return false;
}

std::string UnquotedPath(std::string_view path) {
    // Example: "\"a b.sok\"" becomes "a b.sok"; a lone quote is left as it is.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
    }
    return std::string(path);
}

std::string CollectionNameOfPath(std::string_view path) {
    // Any of '/', '\\' or ':' ends the folder part: "C:x.sok" gives "x.sok".
    const size_t separator = path.find_last_of("/\\:");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string RememberedPath(std::string_view path, const std::filesystem::path& programFolder) {
    const std::string folder = FolderWithSeparator(programFolder);
    // The file system tells "Drev" from "drev": the program folder is compared case by case.
    if (folder.empty() || !path.starts_with(folder)) {
        // Example: with the folder "/opt/drev", the path "/opt/drev/levels/a.sok" is stored as
        // "levels/a.sok".
        return std::string(path);
    }
    return std::string(path.substr(folder.size()));
}

std::string LevelCounterText(size_t slots, std::string_view ofWord) {
    // From 10000 slots on, the word is left out and only the count follows a space, as in "
    // 12000".
    if (slots >= LARGE_COLLECTION) {
        return " " + std::to_string(slots);
    }
    return std::string(ofWord) + " " + std::to_string(slots);
}
