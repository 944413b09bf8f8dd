/*
 * Adapts the collection opener's user and settings interfaces to the platform and the settings
 * store. Message and file requests become the platform's message box and file dialog, and its
 * answers are mapped back. Settings writes go straight to the store and, for the collection file
 * and pasted-level names, are also copied into the source kept for reopening the collection.
 */
#include "shell/collection_adapters.h"

#include "input/settings_store.h"

namespace {

c_Platform::E_ICON PlatformIcon(E_MessageIcon icon) {
    switch (icon) {
    case E_MessageIcon::Information:
        return c_Platform::E_ICON::information;
    case E_MessageIcon::Exclamation:
        return c_Platform::E_ICON::exclamation;
    case E_MessageIcon::Question:
        return c_Platform::E_ICON::question;
    case E_MessageIcon::Error:
        return c_Platform::E_ICON::error;
    }
    // An icon value outside the four named cases shows no icon.
    return c_Platform::E_ICON::none;
}

} // namespace

E_MessageAnswer c_PlatformCollectionUser::ShowMessage(std::string_view text, E_MessageIcon icon,
                                                      E_MessageButtons buttons) {
    const c_Platform::E_BUTTONS shown = buttons == E_MessageButtons::OkCancel
                                            ? c_Platform::E_BUTTONS::okCancel
                                            : c_Platform::E_BUTTONS::ok;
    const c_Platform::E_ANSWER answer =
        platform_.MessageBox(text, MESSAGE_CAPTION, shown, PlatformIcon(icon));
    // Any answer other than cancel counts as OK, including when only OK was offered.
    return answer == c_Platform::E_ANSWER::cancel ? E_MessageAnswer::Cancel : E_MessageAnswer::Ok;
}

std::optional<std::string>
c_PlatformCollectionUser::AskForFile(const r_FileDialogRequest& request) {
    c_Platform::r_FileDialog dialog;
    dialog.title = request.title;
    dialog.filter = request.filter;
    dialog.folder = request.startFolder;
    return platform_.FileDialog(dialog);
}

void c_StoreCollectionSettings::WriteString(std::string_view name, std::string_view text) {
    store_.writeString(name, text);
    if (name == SETTING_COLLECTION_FILE) {
        source_.path = text;
    } else if (name == SETTING_LEVEL_PASTE) {
        source_.pastedText = text;
    }
}

void c_StoreCollectionSettings::DeleteString(std::string_view name) {
    store_.deleteString(name);
    // Deleting the collection file setting leaves the remembered path in place; only pasted text
    // is cleared.
    if (name == SETTING_LEVEL_PASTE) {
        source_.pastedText.clear();
    }
}
