#include "synedit.h"

#include "core/error.h"

#include <QKeyEvent>
#include <QStringDecoder>
#include <Qsci/qscicommandset.h>
#include <utility>
#include <Qsci/qscilexercpp.h>

namespace platform {

namespace {

const QColor clGreen(0x00, 0x80, 0x00);
const QColor clBlue(0x00, 0x00, 0xFF);
const QColor clNavy(0x00, 0x00, 0x80);

// Counts nesting of silent (not-for-undo, no changed()) line-store updates.
struct Silence {
    explicit Silence(int &depth) : m_depth(depth) { ++m_depth; }
    ~Silence() { --m_depth; }
    int &m_depth;
};

} // namespace

TSynEdit::TSynEdit(QWidget *parent)
    : QsciScintilla(parent)
{
    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setPointSize(10);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);

    m_lexer = new QsciLexerCPP(this);
    m_lexer->setDefaultPaper(Qt::white);
    m_lexer->setPaper(Qt::white);
    setLexer(m_lexer);
    const int comments[] = {QsciLexerCPP::Comment, QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc,
                            QsciLexerCPP::CommentLineDoc, QsciLexerCPP::CommentDocKeyword,
                            QsciLexerCPP::CommentDocKeywordError, QsciLexerCPP::PreProcessorComment};
    for (int style : comments)
        m_lexer->setColor(clGreen, style);
    m_lexer->setColor(clBlue, QsciLexerCPP::PreProcessor);
    m_lexer->setColor(Qt::black, QsciLexerCPP::Identifier);
    m_lexer->setColor(clBlue, QsciLexerCPP::Keyword);
    m_lexer->setColor(clBlue, QsciLexerCPP::KeywordSet2);
    const int navy[] = {QsciLexerCPP::Number, QsciLexerCPP::DoubleQuotedString, QsciLexerCPP::SingleQuotedString,
                        QsciLexerCPP::RawString, QsciLexerCPP::VerbatimString, QsciLexerCPP::UnclosedString};
    for (int style : navy)
        m_lexer->setColor(clNavy, style);
    m_lexer->setColor(Qt::black, QsciLexerCPP::Default);
    m_lexer->setColor(Qt::black, QsciLexerCPP::Operator);

    setUtf8(true);
    setEolMode(EolUnix);
    setAutoIndent(true);
    setIndentationsUseTabs(true);
    setTabWidth(4);
    setTabIndents(true);
    setBackspaceUnindents(false);
    setCaretLineVisible(false);
    setSelectionBackgroundColor(QColor(10, 36, 106));
    setSelectionForegroundColor(Qt::white);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMarginType(0, NumberMargin);
    setMarginsBackgroundColor(QColor(212, 208, 200));
    setMarginsForegroundColor(Qt::black);
    setMarginWidth(1, 0);
    setFolding(NoFoldStyle);
    // The caret never goes beyond the end of a line.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, 0L);
    // Home goes to column 1, not to the first non-blank.
    const struct { QsciCommand::Command from, to; } homeKeys[] = {
        {QsciCommand::VCHome, QsciCommand::Home},
        {QsciCommand::VCHomeExtend, QsciCommand::HomeExtend},
        {QsciCommand::VCHomeRectExtend, QsciCommand::HomeRectExtend},
    };
    for (const auto &k : homeKeys) {
        QsciCommand *smart = standardCommands()->find(k.from);
        const int key = smart->key();
        smart->setKey(0);
        standardCommands()->find(k.to)->setKey(key);
    }
    setEditorFont(m_font);
    setShowLineNumbers(false);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TSynEdit::onModified);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        // Painting alone is no change of state: only a moved caret or selection counts.
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        const long anchor = SendScintilla(SCI_GETANCHOR);
        if (pos == m_lastPos && anchor == m_lastAnchor)
            return;
        m_lastPos = pos;
        m_lastAnchor = anchor;
        const int line = caretY() - 1;
        if (line != m_lastCaretLine) {
            m_lastCaretLine = line;
            trimLineLeft();
        }
        emit statusChanged();
    });
    connect(this, &QsciScintilla::textChanged, this, &TSynEdit::updateGutterWidth);
}

int TSynEdit::lineCount() const
{
    return lines();
}

QString TSynEdit::lineText(int index) const
{
    if (index < 0 || index >= lines())
        return {};
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(index));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(index));
    const char *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    return decode(QByteArray(bytes, end - start));
}

void TSynEdit::setLineText(int index, const QString &text)
{
    if (index < 0 || index >= lines())
        return;
    Silence quiet(m_silent);
    const bool collecting = SendScintilla(SCI_GETUNDOCOLLECTION);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, index);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, index);
    SendScintilla(SCI_SETTARGETRANGE, start, end);
    const QByteArray bytes = encode(text);
    SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, collecting ? 1L : 0L);
}

void TSynEdit::clearLines()
{
    setDocumentBytes({});
}

void TSynEdit::loadFromFile(const QString &path)
{
    QByteArray data = readWholeFile(path);
    const LineBreak style = detectLineBreak(data);
    const bool hadLines = !data.isEmpty();
    normalizeLineBreaksInPlace(data);
    setDocumentBytes(data, hadLines && data.isEmpty());
    data = QByteArray();
    m_lineBreak = style;
    if (SendScintilla(SCI_GETSTATUS) != 0) {
        SendScintilla(SCI_SETSTATUS, 0L);
        setDocumentBytes({});
        throw Error(QStringLiteral("Cannot open file \"%1\". Out of memory").arg(path));
    }
}

void TSynEdit::saveToFile(const QString &path)
{
    writeWholeFile(path, fileBytes());
}

QByteArray TSynEdit::fileBytes() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0)
        return m_oneEmptyLine ? lineBreakBytes(m_lineBreak) : QByteArray();
    const char *buffer = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return joinLines(buffer, length, m_lineBreak);
}

void TSynEdit::setDocumentBytes(const QByteArray &bytes, bool oneEmptyLine)
{
    Silence quiet(m_silent);
    // Valid UTF-8 shows as UTF-8; anything else as the Western 8-bit code page.
    // Either way the bytes go in unconverted.
    const bool utf8 = isValidUtf8(bytes.constData(), bytes.size());
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    // No change notices while the whole text is replaced: each one would copy
    // the text it carries into a string, doubling the time and memory a large
    // file takes to load.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_CLEARALL);
    setUtf8(utf8);
    if (!bytes.isEmpty()) {
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + 1));
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    }
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0L);
    m_oneEmptyLine = oneEmptyLine;
    m_editedLines.clear();
    m_lastCaretLine = 0;
    updateGutterWidth();
}

QByteArray TSynEdit::documentBytes() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const char *buffer = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray(buffer, length);
}

QByteArray TSynEdit::encode(const QString &text) const
{
    return isUtf8() ? text.toUtf8() : text.toLatin1();
}

QString TSynEdit::decode(const QByteArray &bytes) const
{
    if (!isUtf8())
        return QString::fromLatin1(bytes);
    // A byte-order mark is text like any other: dropping it would shift every position after it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

int TSynEdit::caretX() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    return int(SendScintilla(SCI_COUNTCHARACTERS, start, pos)) + 1;
}

int TSynEdit::caretY() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

void TSynEdit::setCaretX(int x)
{
    setCaretXY(x, caretY());
}

void TSynEdit::setCaretXY(int x, int y)
{
    const long line = qBound(0L, long(y) - 1, long(lines() - 1));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long pos = SendScintilla(SCI_POSITIONRELATIVE, start, long(qMax(0, x - 1)));
    if (pos <= 0 && x > 1)
        pos = end;
    pos = qBound(start, pos, end);
    SendScintilla(SCI_GOTOPOS, pos);
    emit statusChanged();
}

void TSynEdit::setShowLineNumbers(bool show)
{
    m_showLineNumbers = show;
    updateGutterWidth();
}

void TSynEdit::updateGutterWidth()
{
    if (!m_showLineNumbers) {
        setMarginWidth(0, 0);
        return;
    }
    // Widens for the line numbers, never narrower than the designed 42 pixels.
    const QString digits(QString::number(qMax(1, lines())).size(), QLatin1Char('9'));
    const int width = QFontMetrics(m_gutterFont).horizontalAdvance(digits) + 8;
    setMarginWidth(0, qMax(42, width));
}

void TSynEdit::setEditorFont(const QFont &font)
{
    m_font = font;
    m_lexer->setDefaultFont(font);
    m_lexer->setFont(font, -1);
    setFont(font);
    m_gutterFont = QFont(QStringLiteral("Courier New"));
    m_gutterFont.setPointSize(8);   // 11 pixels at 96 dpi; the margin takes point sizes only
    setMarginsFont(m_gutterFont);
    updateGutterWidth();
}

void TSynEdit::setReservedShortcuts(const QList<QKeySequence> &keys)
{
    m_reserved = keys;
}

bool TSynEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        const QKeySequence seq(key->keyCombination());
        if (m_reserved.contains(seq)) {
            // Leave the key to the window's menu shortcut.
            e->ignore();
            return true;
        }
    }
    return QsciScintilla::event(e);
}

void TSynEdit::onModified(int position, int modificationType, const char *, int, int linesAdded, int, int, int, int,
                          int)
{
    if (!(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    emit statusChanged();
    if (m_silent)
        return;
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, long(position)));
    // Edited lines below the change move with the lines it adds or removes.
    for (int &edited : m_editedLines)
        if (edited > line)
            edited = qMax(line, edited + linesAdded);
    // An edit touches the line it starts on and the one it ends on (Enter, with
    // the new line's indent, is one edit of each); lines pasted between are kept.
    for (const int touched : {line, line + qMax(0, linesAdded)})
        if (!m_editedLines.contains(touched))
            m_editedLines << touched;
    emit changed();
}

void TSynEdit::trimLineLeft()
{
    // Blanks at the end of the lines the user edited go once the caret has left them.
    const int caretLine = caretY() - 1;
    const QList<int> edited = std::exchange(m_editedLines, {});
    for (const int line : edited) {
        if (line == caretLine || line >= lines()) {
            if (line == caretLine)
                m_editedLines << line;
            continue;
        }
        const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(line));
        long cut = end;
        while (cut > start) {
            const int c = int(SendScintilla(SCI_GETCHARAT, cut - 1));
            if (c != ' ' && c != '\t')
                break;
            --cut;
        }
        if (cut < end) {
            SendScintilla(SCI_DELETERANGE, cut, end - cut);
            // The trim is no edit of the user's to trim again.
            m_editedLines.removeAll(line);
        }
    }
}

} // namespace platform
