/*
 * Keeps the registry-mode settings in a native-format, user-scope QSettings. Before Open and after
 * Close, each accessor gives nothing, false or an empty list. Integers come back from a typed
 * number or from text that is exactly a 32-bit number; ListValues uses the same test to choose a
 * number or a text entry.
 */
#include "app/platform/qt_settings_backend.h"

#include "app/platform/qt_text.h"

#include <QDir>
#include <QStandardPaths>
#include <charconv>

namespace {

constexpr const char* VENDOR = "QXZ";
constexpr const char* PRODUCT = "Drevalon";

// The whole text as a 32-bit number; nothing for any other text.
std::optional<int32_t> WholeNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes a leading minus but no plus or blanks, and stop != end rejects trailing
    // text. So "42" gives 42, while "42 ", "+42" and the overflowing "3000000000" give nothing.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

bool IsIntegerType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A value the store holds as a number, or as text that is a whole 32-bit number.
std::optional<int32_t> IntegerValue(const QVariant& value) {
    if (IsIntegerType(value)) {
        bool fits = false;
        // When toInt reports failure the value reads as absent, without falling back to the text
        // route below.
        const int32_t number = value.toInt(&fits);
        return fits ? std::optional(number) : std::nullopt;
    }
    // Every other type, including strings from a text-based store, goes through its text: "17" is
    // 17, "abc" nothing.
    return WholeNumber(value.toString().toStdString());
}

} // namespace

c_QtSettingsBackend::~c_QtSettingsBackend() {
    Close();
}

bool c_QtSettingsBackend::Open() {
    settings_ =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, VENDOR, PRODUCT);
    return settings_->status() == QSettings::NoError;
}

void c_QtSettingsBackend::Close() {
    if (settings_) {
        settings_->sync();
        settings_.reset();
    }
}

void c_QtSettingsBackend::Flush() {
    if (settings_) {
        settings_->sync();
    }
}

std::optional<int32_t> c_QtSettingsBackend::ReadInt(std::string_view name) {
    // A missing name gives nothing, not an empty value converted to text.
    if (!settings_ || !settings_->contains(QtString(name))) {
        return std::nullopt;
    }
    return IntegerValue(settings_->value(QtString(name)));
}

std::optional<std::string> c_QtSettingsBackend::ReadString(std::string_view name) {
    if (!settings_ || !settings_->contains(QtString(name))) {
        return std::nullopt;
    }
    return settings_->value(QtString(name)).toString().toStdString();
}

bool c_QtSettingsBackend::WriteInt(std::string_view name, int32_t value) {
    if (!settings_ || !settings_->isWritable()) {
        return false;
    }
    settings_->setValue(QtString(name), value);
    return true;
}

bool c_QtSettingsBackend::WriteString(std::string_view name, std::string_view text) {
    if (!settings_ || !settings_->isWritable()) {
        return false;
    }
    settings_->setValue(QtString(name), QtString(text));
    return true;
}

bool c_QtSettingsBackend::Delete(std::string_view name) {
    // A name that does not exist also reports false, so false does not only mean the store refused
    // the change.
    if (!settings_ || !settings_->isWritable() || !settings_->contains(QtString(name))) {
        return false;
    }
    settings_->remove(QtString(name));
    return true;
}

std::vector<r_IniEntry> c_QtSettingsBackend::ListValues() {
    std::vector<r_IniEntry> entries;
    if (!settings_) {
        return entries;
    }
    // allKeys joins group paths with "/". A text value such as "12" comes back as the number 12,
    // since IntegerValue accepts it.
    for (const QString& key : settings_->allKeys()) {
        const QVariant value = settings_->value(key);
        std::string name = key.toStdString();
        if (const std::optional<int32_t> number = IntegerValue(value)) {
            entries.push_back({std::move(name), *number});
        } else {
            entries.push_back({std::move(name), value.toString().toStdString()});
        }
    }
    return entries;
}

std::filesystem::path c_QtSettingsBackend::DataFolder() {
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userData.isEmpty()) {
        return {};
    }
    const QString folder = userData + '/' + VENDOR + '/' + PRODUCT;
    QDir().mkpath(folder);
    return folder.toStdString();
}
