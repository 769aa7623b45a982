#pragma once
// The system's 8-bit code page: the legacy Windows code page of the user's
// language, which Windows uses for programs that are not Unicode. Every byte
// of a code page decodes to one character and that character encodes back to
// the same byte, the bytes the code page leaves undefined included.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

namespace platform {

class CodePage {
public:
    // One of 874, 1250 to 1258; any other number gives 1252.
    static const CodePage &forNumber(int number);

    int number() const { return m_number; }

    // The character of one byte.
    char16_t toUnicode(unsigned char byte) const { return m_toUnicode[byte]; }
    // The byte of one character, or -1 when the code page has none for it.
    int fromUnicode(char16_t ch) const { return (*m_fromUnicode)[ch]; }

    QString decode(QByteArrayView bytes) const;
    // The bytes of `text`; false when a character has no byte, with `badIndex`
    // (when given) set to that character's index in `text`.
    bool encode(QStringView text, QByteArray &out, qsizetype *badIndex = nullptr) const;

private:
    explicit CodePage(int number);

    int m_number;
    std::array<char16_t, 256> m_toUnicode{};
    std::unique_ptr<std::array<short, 65536>> m_fromUnicode;
};

// The code page of a locale name such as "ru_RU.UTF-8" (its language part);
// 1252 for the C and POSIX locales and every language without one of its own.
int codePageForLocaleName(QByteArrayView locale);
// The code page of the locale the program runs in: LC_ALL, then LC_CTYPE, then LANG.
int codePageForEnvironment();

// The code page the programs use: the environment's, unless set.
const CodePage &systemCodePage();
void setSystemCodePage(int number);

// The length of the UTF-8 sequence `lead` starts, 0 for a byte that starts none.
inline int utf8LeadLength(unsigned char lead)
{
    return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// Whether `bytes` are well-formed UTF-8.
bool isUtf8(QByteArrayView bytes);

// UTF-8 with a byte-order mark at its start kept as U+FEFF (QString::fromUtf8
// drops it), so that every character after it keeps its place.
QString decodeUtf8KeepingBom(QByteArrayView bytes);

// Text that is valid UTF-8 as UTF-8, any other in `codePage` (the system's by default).
QString decodeText(QByteArrayView bytes);
QString decodeText(QByteArrayView bytes, const CodePage &codePage);

// Each well-formed UTF-8 sequence as UTF-8 and every other byte in the system's
// code page, so that text from several sources reads right in one piece.
QString decodeMixed(QByteArrayView bytes);

} // namespace platform
