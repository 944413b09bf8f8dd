#pragma once

#include "shell/platform.h"
#include "storage/collection_opener.h"

#include <string>

class c_SettingsStore;

// Where the current collection came from, so that it can be opened again.
struct r_CollectionSource {
    std::string path;       // as remembered in the settings; empty for pasted text
    std::string pastedText; // the recognised text of a pasted collection
};

// The window's side of opening collections: message boxes and the file dialog of the platform.
class c_PlatformCollectionUser : public c_CollectionUser {
public:
    explicit c_PlatformCollectionUser(c_Platform& platform) : platform_(platform) {}

    E_MessageAnswer ShowMessage(std::string_view text, E_MessageIcon icon,
                                E_MessageButtons buttons) override;
    std::optional<std::string> AskForFile(const r_FileDialogRequest& request) override;

private:
    c_Platform& platform_;
};

// Remembers the opened collection in the global settings store and keeps its source.
class c_StoreCollectionSettings : public c_CollectionSettings {
public:
    explicit c_StoreCollectionSettings(c_SettingsStore& store) : store_(store) {}

    void WriteString(std::string_view name, std::string_view text) override;
    void DeleteString(std::string_view name) override;

    // The source of the collection opened last.
    const r_CollectionSource& Source() const { return source_; }

private:
    c_SettingsStore& store_;
    r_CollectionSource source_;
};

// The caption of the program's own message boxes.
inline constexpr std::string_view MESSAGE_CAPTION = "Drevalon";
