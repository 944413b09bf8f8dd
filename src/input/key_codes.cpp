#include "input/key_codes.h"

#include "storage/text_encoding.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace {

constexpr std::array<r_Modifier, 5> modifierTable{{
    {KEY_WIN, "win", "Win"},
    {KEY_CTRL, "ctrl", "Ctrl"},
    {KEY_ALT, "alt", "Alt"},
    {KEY_SHIFT, "shift", "Shift"},
    {KEY_CHAR, "key", "key"},
}};

// clang-format off
constexpr r_KeyName fixedKeyNames[] = {
    {"Lbutton", 1}, {"Rbutton", 2}, {"Mbutton", 4}, {"X1button", 5}, {"X2button", 6},
    {"cancel", 3}, {"BACK", 8}, {"TAB", 9}, {"CLEAR", 12}, {"ENTER", 13}, {"PAUSE", 19},
    {"CAPS", 20}, {"HANGUL", 21}, {"KANA", 21}, {"JUNJA", 23}, {"HANJA", 25}, {"FINAL", 24},
    {"KANJI", 25}, {"ESC", 27}, {"SPACE", 32}, {"PgUp", 33}, {"PgDn", 34}, {"End", 35},
    {"Home", 36}, {"Left", 37}, {"Up", 38}, {"right", 39}, {"down", 40}, {"select", 41},
    {"Print", 42}, {"EXEC", 43}, {"PrtScr", 44}, {"Ins", 45}, {"Del", 46}, {"Help", 47},
    {"Apps", 93}, {"Sleep", 95}, {"NumMul", 106}, {"NumPlus", 107}, {"Separator", 108},
    {"NumMinus", 109}, {"NumPoint", 110}, {"NumDiv", 111}, {"NumLock", 144},
    {"ScrollLock", 145}, {"Lmenu", 164}, {"Rmenu", 165}, {"NumEq", 146}, {"BrowserBack", 166},
    {"BrowserForward", 167}, {"BrowserRefresh", 168}, {"BrowserStop", 169},
    {"BrowserSearch", 170}, {"BrowserFavorites", 171}, {"BrowserHome", 172}, {"Mute", 173},
    {"VolDn", 174}, {"VolUp", 175}, {"MediaNext", 176}, {"MediaPrev", 177},
    {"MediaStop", 178}, {"MediaPlay", 179}, {"eMail", 180}, {"MediaSelect", 181},
    {"LaunchApp1", 182}, {"LaunchApp2", 183}, {"convert", 28}, {"NonConvert", 29},
    {"Accept", 30}, {"ModeChange", 31}, {"ATTN", 246}, {"CrSel", 247}, {"ExSel", 248},
    {"EraseEOF", 249}, {"play", 250}, {"zoom", 251},
};
// clang-format on

constexpr int FUNCTION_KEY_COUNT = 24;
constexpr int NUMPAD_DIGIT_COUNT = 10;

bool isQuote(char ch) {
    return ch == '\'' || ch == '`' || ch == '"';
}

// Letters and digits are bound as physical keys whose codes are their upper-case ASCII codes.
bool isLetterOrDigitKey(uint32_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

// Characters that can stand between quotes on a line of their own and be read back as one
// character: no control characters, no surrogates (they have no UTF-8 form), nothing beyond
// 16 bits (which reads as two UTF-16 units), and none of the look-alikes that the shared line
// reader turns into a plain space or colon.
bool isQuotableCharacter(uint32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0xA0)) {
        return false;
    }
    if (ch == 0xFF1A || ch == 0xFE55 || ch == 0xFE13) {
        return false;
    }
    return ch <= 0xFFFF && (ch < 0xD800 || ch > 0xDFFF);
}

// Reads the modifiers at the start of text into read.code and moves read.length past them.
void readModifiers(std::string_view text, r_KeyRead& read) {
    const t_KeyWords<KeyMappingModifiers>& modifiers = ModifierKeyWords();
    for (;;) {
        std::size_t length = 0;
        const KeyMappingModifiers bit = modifiers.findPrefix(text.substr(read.length), length);
        if (length == 0) {
            return;
        }
        read.code |= bit;
        read.length = SkipBlanks(text, read.length + length);
        if (read.length < text.size() && (text[read.length] == '-' || text[read.length] == '+')) {
            read.length = SkipBlanks(text, read.length + 1);
        }
    }
}

void addError(r_KeyRead& read, E_KEY_FILE_ERROR error) {
    for (E_KEY_FILE_ERROR& slot : read.errors) {
        if (slot == E_KEY_FILE_ERROR::none) {
            slot = error;
            return;
        }
    }
}

// A key between quotes; read.code holds the modifiers on entry. Text that is not UTF-8 gives no
// key, so that the line reports a missing key rather than binding a replacement character. Nor
// does the NUL character: its code would be the bare character bit, which no text reads back.
void readQuotedKey(std::string_view text, r_KeyRead& read) {
    const char quote = text[read.length];
    const std::size_t close = text.find(quote, read.length + 1);
    if (close == std::string_view::npos) {
        addError(read, E_KEY_FILE_ERROR::missingClosingQuote);
        read.code = 0;
        read.length = text.size();
        return;
    }
    const std::string_view inside = text.substr(read.length + 1, close - read.length - 1);
    read.length = close + 1;
    if (inside.empty() || !IsValidUtf8(inside)) {
        read.code = 0;
        return;
    }
    const auto [ch, bytes] = DecodeUtf8At(inside, 0);
    if (ch == 0) {
        read.code = 0;
        return;
    }
    // A character beyond the 16-bit range takes two UTF-16 units, as two characters would.
    if (bytes < inside.size() || ch > 0xFFFF) {
        addError(read, E_KEY_FILE_ERROR::multipleCharacters);
    }
    if (isLetterOrDigitKey(ch)) {
        read.code |= ch;
        return;
    }
    if ((read.code & KEY_MODIFIER_MASK) != 0) {
        addError(read, E_KEY_FILE_ERROR::modifiersOnCharacter);
    }
    read.code = KEY_CHAR | ch;
}

// A decimal virtual-key code; 0 and values beyond the 24 code bits give no key, as the upper
// bits belong to the modifiers.
void readDecimalKey(std::string_view text, r_KeyRead& read) {
    const char* first = text.data() + read.length;
    const char* last = text.data() + text.size();
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end == first) {
        read.code = 0;
        return;
    }
    read.length += static_cast<std::size_t>(end - first);
    if (error != std::errc{} || value == 0 || value > KEY_CODE_MASK) {
        read.code = 0;
        return;
    }
    read.code |= value;
}

std::string decimal(uint32_t value) {
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

} // namespace

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

std::span<const r_Modifier> Modifiers() {
    return modifierTable;
}

const t_KeyWords<KeyMappingModifiers>& ModifierKeyWords() {
    static const t_KeyWords<KeyMappingModifiers> table = [] {
        t_KeyWords<KeyMappingModifiers> keywords(true, 5);
        for (const r_Modifier& modifier : modifierTable) {
            keywords.add(modifier.keyword, modifier.bit);
        }
        return keywords;
    }();
    return table;
}

std::span<const r_KeyName> KeyNames() {
    static const std::vector<r_KeyName> names = [] {
        // The generated names must outlive every table that refers to them.
        static std::array<std::string, FUNCTION_KEY_COUNT + NUMPAD_DIGIT_COUNT> generated;
        std::vector<r_KeyName> all(std::begin(fixedKeyNames), std::end(fixedKeyNames));
        for (int i = 0; i < FUNCTION_KEY_COUNT; ++i) {
            generated[i] = "F" + std::to_string(i + 1);
            all.push_back({generated[i], VK_F1 + static_cast<uint32_t>(i)});
        }
        for (int i = 0; i < NUMPAD_DIGIT_COUNT; ++i) {
            std::string& name = generated[FUNCTION_KEY_COUNT + i];
            name = "Num" + std::to_string(i);
            all.push_back({name, VK_NUMPAD0 + static_cast<uint32_t>(i)});
        }
        return all;
    }();
    return names;
}

const c_KeyWords& KeyNameTable() {
    static const c_KeyWords table = [] {
        c_KeyWords keywords(true, 100);
        for (const r_KeyName& key : KeyNames()) {
            keywords.add(key.name, static_cast<int32_t>(key.code));
        }
        return keywords;
    }();
    return table;
}

r_KeyRead ReadKey(std::string_view text) {
    r_KeyRead read;
    readModifiers(text, read);
    if (read.length >= text.size()) {
        read.code = 0;
        return read;
    }
    if (isQuote(text[read.length])) {
        readQuotedKey(text, read);
        return read;
    }
    std::size_t nameLength = 0;
    const int32_t named = KeyNameTable().findPrefix(text.substr(read.length), nameLength);
    if (named != 0) {
        if ((read.code & KEY_CHAR) != 0) {
            addError(read, E_KEY_FILE_ERROR::keyModifierOnKeyName);
            read.code &= ~static_cast<uint32_t>(KEY_CHAR);
        }
        read.code |= static_cast<uint32_t>(named);
        read.length += nameLength;
        return read;
    }
    readDecimalKey(text, read);
    return read;
}

std::string KeyText(uint32_t code) {
    const uint32_t key = code & KEY_CODE_MASK;
    if ((code & KEY_CHAR) == 0) {
        if (isLetterOrDigitKey(key)) {
            return std::string{'\'', static_cast<char>(key), '\''};
        }
        const std::string_view name = KeyNameTable().nameOf(static_cast<int32_t>(key));
        return name.empty() ? decimal(key) : std::string(name);
    }
    if (!isQuotableCharacter(key)) {
        return decimal(key);
    }
    // An apostrophe cannot stand between apostrophes: it would end the quote at once.
    const char quote = key == '\'' ? '"' : '\'';
    std::string text(1, quote);
    AppendUtf8(text, key);
    text += quote;
    return text;
}

std::string KeyCodeText(uint32_t code) {
    std::string text;
    for (const r_Modifier& modifier : modifierTable) {
        if ((code & modifier.bit) != 0) {
            text += modifier.column;
            text += '+';
        }
    }
    return text + KeyText(code);
}

std::optional<uint32_t> KeyCodeFromText(std::string_view text) {
    const std::size_t start = SkipBlanks(text, 0);
    const r_KeyRead read = ReadKey(text.substr(start));
    const bool clean = read.errors[0] == E_KEY_FILE_ERROR::none;
    if (read.code == 0 || !clean || SkipBlanks(text, start + read.length) != text.size()) {
        return std::nullopt;
    }
    return read.code;
}
