#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class c_TrovaskCollection;

// Identifiers of the localisable texts used when opening a collection.
inline constexpr int32_t TEXT_SELECT_COLLECTION = 27;
inline constexpr int32_t TEXT_CANT_OPEN_FILE = 48;
inline constexpr int32_t TEXT_INVALID_COLLECTION = 49;
inline constexpr int32_t TEXT_OF = 54;
inline constexpr int32_t TEXT_XTROVASK_FILES = 67;
inline constexpr int32_t TEXT_TEXT_FILES = 68;
inline constexpr int32_t TEXT_ALL_FILES = 69;
inline constexpr int32_t TEXT_TROVASK_COLLECTIONS = 72;

// Names of the stored settings that remember the collection.
inline constexpr std::string_view SETTING_COLLECTION_FILE = "collectionFname";
inline constexpr std::string_view SETTING_LEVEL_PASTE = "levelPaste";

enum class E_MessageIcon { Information, Exclamation, Question, Error };
enum class E_MessageButtons { Ok, OkCancel };
enum class E_MessageAnswer { Ok, Cancel };

// A file dialog asking for a collection. The filter is a list of "caption|patterns|" pairs
// ended by an extra "|".
struct r_FileDialogRequest {
    std::string title;
    std::string filter;
    std::string startFolder;
};

// What opening a collection needs from the window: texts in the user's language, message boxes
// and the file dialog.
class c_CollectionUser {
public:
    virtual ~c_CollectionUser() = default;

    // The text of an identifier in the current language, else the given English default.
    virtual std::string Text(int32_t textId, std::string_view defaultText);
    virtual E_MessageAnswer ShowMessage(std::string_view text, E_MessageIcon icon,
                                        E_MessageButtons buttons) = 0;
    // The chosen file, or nothing when the user cancelled.
    virtual std::optional<std::string> AskForFile(const r_FileDialogRequest& request) = 0;
};

// The settings that remember which collection was opened; the global settings store implements
// them.
class c_CollectionSettings {
public:
    virtual ~c_CollectionSettings() = default;

    virtual void WriteString(std::string_view name, std::string_view text) = 0;
    virtual void DeleteString(std::string_view name) = 0;
};

struct r_OpenCollectionRequest {
    // A file to open, possibly in double quotes; a relative path lies in the program folder.
    std::string path;
    // Text pasted by the user; used when no path is given.
    std::optional<std::string> pastedText;
    // Where the file dialog starts when neither a path nor text is given.
    std::string dialogFolder;
    int32_t levelIndex = 0;
    bool reportUnopenable = true;
    // The setting "boxesEQtargets": refuse levels whose box and target counts differ.
    bool boxesEqualTargets = false;
};

struct r_OpenedCollection {
    bool opened = false;
    int32_t levelIndex = 0;   // the level to show, 0-based
    std::string levelCounter; // "of N", or " N" from 10000 levels on
};

// Opens collections from files or pasted text for the window and remembers the choice in the
// settings. The current collection is replaced only by a collection with a usable level.
class c_CollectionOpener {
public:
    c_CollectionOpener(c_CollectionUser& user, c_CollectionSettings& settings,
                       std::filesystem::path programFolder);

    r_OpenedCollection Open(const r_OpenCollectionRequest& request,
                            std::shared_ptr<c_TrovaskCollection>& current);

private:
    std::shared_ptr<c_TrovaskCollection> ReadFile(const std::string& path, bool report);
    std::shared_ptr<c_TrovaskCollection> ReadPastedText(const std::string& text,
                                                        std::string& recognisedText);
    std::optional<std::string> AskForFile(const std::string& startFolder);
    void ShowNotACollection();

    c_CollectionUser& user_;
    c_CollectionSettings& settings_;
    std::filesystem::path programFolder_;
};

// Validates the levels from the last to the first, showing why each unusable level is dropped
// and emptying its slot. Cancel on a message drops the remaining unusable levels silently.
// Stores and returns the number of usable levels.
int32_t ValidateCollection(c_TrovaskCollection& collection, bool boxesEqualTargets,
                           c_CollectionUser& user);

// Validates the level of a slot (0-based); shows the message while warnings is set and clears
// warnings when the user answers Cancel. False when the level cannot be played.
bool ValidateCollectionLevel(c_TrovaskCollection& collection, int32_t index, bool boxesEqualTargets,
                             c_CollectionUser& user, bool& warnings);

// A path without the double quotes round it.
std::string UnquotedPath(std::string_view path);
// The text after the last "/", "\" or ":" of a path.
std::string CollectionNameOfPath(std::string_view path);
// The path as remembered: without the program folder when it lies inside it.
std::string RememberedPath(std::string_view path, const std::filesystem::path& programFolder);
// The level counter: the word "of", a space and the number of slots, or only a space and the
// number from 10000 slots on.
std::string LevelCounterText(size_t slots, std::string_view ofWord);
