/*
 * Decodes and encodes bytes in a legacy Windows code page, and picks that page from the locale. A
 * CodePage builds two tables once: byte to character through iconv, and character back to byte.
 * forNumber caches one instance per known number behind a lock. systemCodePage uses the number set
 * by setSystemCodePage, or else reads the environment on every call. The decode functions try
 * UTF-8 first and fall back to the code page, either for the whole buffer or, in decodeMixed, byte
 * by byte.
 */
#include "codepage.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <iconv.h>
#include <mutex>

namespace platform {

namespace {

// A number's position in this list is its cache slot in forNumber, so slot 3 must stay 1252, the
// fallback.
const int knownPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// One byte through iconv; 0 when the code page leaves it undefined.
char16_t convertByte(iconv_t cd, unsigned char byte)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = char(byte);
    char *inPtr = &in;
    size_t inLeft = 1;
    char16_t out[4] = {};
    char *outPtr = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return 0;
    // Code pages with combining marks hold the last character back until flushed.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return 0;
    // Only a byte that yields exactly one UTF-16 unit counts; yielding none or a surrogate pair
    // gives 0, and the byte is then treated as undefined.
    if (sizeof out - outLeft != sizeof(char16_t))
        return 0;
    return out[0];
}

int overriddenPage = 0;

} // namespace

CodePage::CodePage(int number)
    : m_number(number)
    , m_fromUnicode(std::make_unique<std::array<short, 65536>>())
{
    m_fromUnicode->fill(-1);
    const QByteArray name = "CP" + QByteArray::number(number);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    for (int b = 0; b < 256; ++b) {
        char16_t ch = b < 0x80 ? char16_t(b) : 0;
        // If iconv cannot open the page, every byte from 0x80 stays 0 here, and the second loop
        // gives each one its own value.
        if (b >= 0x80 && cd != iconv_t(-1))
            ch = convertByte(cd, static_cast<unsigned char>(b));
        m_toUnicode[b] = ch;
        // Byte 0 is the only one allowed to claim U+0000, since 0 also means undefined in this
        // table.
        if (ch != 0 || b == 0)
            (*m_fromUnicode)[ch] = short(b);
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    // A byte the code page leaves undefined stands for the character of its own
    // value, as Windows reads them, or a private-use one where that is taken.
    for (int b = 0x80; b < 256; ++b) {
        if (m_toUnicode[b] != 0)
            continue;
        char16_t ch = char16_t(b);
        if ((*m_fromUnicode)[ch] >= 0)
            ch = char16_t(0xF700 + b);
        m_toUnicode[b] = ch;
        (*m_fromUnicode)[ch] = short(b);
    }
}

const CodePage &CodePage::forNumber(int number)
{
    int slot = 3;   // 1252
    for (int i = 0; i < int(std::size(knownPages)); ++i)
        if (knownPages[i] == number)
            slot = i;
    // Each page is built once, on first use, and kept for the life of the process, so the returned
    // reference stays valid; the lock keeps two threads from building the same slot.
    static std::mutex lock;
    static std::unique_ptr<const CodePage> pages[std::size(knownPages)];
    std::lock_guard<std::mutex> guard(lock);
    if (!pages[slot])
        pages[slot].reset(new CodePage(knownPages[slot]));
    return *pages[slot];
}

QString CodePage::decode(QByteArrayView bytes) const
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = m_toUnicode[in[i]];
    return text;
}

bool CodePage::encode(QStringView text, QByteArray &out, qsizetype *badIndex) const
{
    out.resize(text.size());
    char *dst = out.data();
    const char16_t *src = text.utf16();
    const short *const table = m_fromUnicode->data();   // loaded once: writes through dst may alias anything
    for (qsizetype i = 0; i < text.size(); ++i) {
        const short b = table[src[i]];
        if (b < 0) {
            out.clear();
            if (badIndex)
                *badIndex = i;
            return false;
        }
        dst[i] = char(b);
    }
    return true;
}

int codePageForLocaleName(QByteArrayView locale)
{
    qsizetype end = 0;
    // The language is whatever comes before the first '_', '.' or '@': "ru_RU.UTF-8" gives "ru",
    // which is found in the first row, so the result is 1251.
    while (end < locale.size() && locale[end] != '_' && locale[end] != '.' && locale[end] != '@')
        ++end;
    const QByteArray language = locale.first(end).toByteArray().toLower();
    static const struct {
        const char *languages;
        int page;
    } table[] = {
        {" ru uk be bg sr mk ", 1251},
        {" pl cs sk hu sl hr bs ro sq ", 1250},
        {" el ", 1253},
        {" tr az ", 1254},
        {" he ", 1255},
        {" ar fa ur ", 1256},
        {" lt lv et ", 1257},
        {" vi ", 1258},
        {" th ", 874},
    };
    if (language.isEmpty())
        return 1252;
    // The blanks around the key make only whole codes match: " ru " is found, while a lone "r",
    // searched as " r ", is not.
    const QByteArray key = ' ' + language + ' ';
    for (const auto &row : table)
        if (QByteArrayView(row.languages).contains(key))
            return row.page;
    return 1252;
}

int codePageForEnvironment()
{
    // The first variable that is set and non-empty decides, so LC_ALL=C gives 1252 even when LANG
    // names another language.
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return codePageForLocaleName(value);
    }
    return 1252;
}

const CodePage &systemCodePage()
{
    return CodePage::forNumber(overriddenPage ? overriddenPage : codePageForEnvironment());
}

void setSystemCodePage(int number)
{
    overriddenPage = number;
}

bool isUtf8(QByteArrayView bytes)
{
    return bytes.isValidUtf8();
}

QString decodeUtf8KeepingBom(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString decodeText(QByteArrayView bytes, const CodePage &codePage)
{
    // The whole buffer must be valid UTF-8; a single bad byte sends all of it through the code
    // page.
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    return codePage.decode(bytes);
}

QString decodeText(QByteArrayView bytes)
{
    return decodeText(bytes, systemCodePage());
}

QString decodeMixed(QByteArrayView bytes)
{
    // A byte-order mark is kept wherever it stands, so every byte shows;
    // fromUtf8 drops only one that starts its input.
    static const QByteArrayView bom("\xEF\xBB\xBF");
    if (isUtf8(bytes)) {
        if (bytes.startsWith(bom))
            return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(bom.size()));
        return QString::fromUtf8(bytes);
    }
    const CodePage &page = systemCodePage();
    QString text;
    text.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            const qsizetype start = i;
            while (i < size && p[i] < 0x80)
                ++i;
            text.append(QLatin1StringView(reinterpret_cast<const char *>(p + start), i - start));
            continue;
        }
        const int length = utf8LeadLength(p[i]);
        const QByteArrayView sequence(p + i, qMin(qsizetype(length), size - i));
        // A sequence that is malformed or cut off by the end of the buffer decodes only its first
        // byte through the code page, and the scan resumes at the next byte. For "A\xC3\xA9\xE9":
        // A is ASCII, C3 A9 decodes as é, and E9, which needs three bytes with only one left, goes
        // through the code page.
        if (length && sequence.size() == length && isUtf8(sequence)) {
            if (sequence == bom)
                text.append(QChar(0xFEFF));
            else
                text.append(QString::fromUtf8(sequence));
            i += length;
        } else {
            text.append(QChar(page.toUnicode(p[i])));
            ++i;
        }
    }
    return text;
}

} // namespace platform
