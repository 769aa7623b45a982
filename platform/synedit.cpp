#include "synedit.h"

#include "core/error.h"
#include "core/wholefile.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <Qsci/qscicommandset.h>
#include <utility>
#include <Qsci/qscilexercpp.h>

#include <functional>

namespace platform {

namespace {

const QColor clGreen(0x00, 0x80, 0x00);
const QColor clBlue(0x00, 0x00, 0xFF);
const QColor clNavy(0x00, 0x00, 0x80);

} // namespace

TSynEdit::TSynEdit(QWidget *parent)
    : QsciScintilla(parent)
{
    // The editor gives the font it stores; until then, any fixed-pitch one.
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

QString TSynEdit::lineText(int index) const
{
    if (index < 0 || index >= lines())
        return {};
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(index));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(index));
    const char *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    return decode(QByteArray(bytes, end - start));
}

void TSynEdit::clearLines()
{
    replaceText([this](const TextSink &) { emptyText(0); });
    ScriptForm form;
    form.lineBreak = m_script.lineBreak;   // a new text saves as the last script loaded did
    textReplaced(form);
}

void TSynEdit::loadFromFile(const QString &path)
{
    bool replaced = false;   // the old text is gone
    ScriptForm form;
    try {
        replaceText([&](const TextSink &append) {
            form = readScript(path, {[&](const ScriptForm &start) {
                                         replaced = true;
                                         emptyText(start.textSize);
                                     },
                                     append});
        });
    } catch (const Error &e) {
        if (!replaced)
            throw;
        clearLines();
        throw TextLostError(e.message());
    }
    if (SendScintilla(SCI_GETSTATUS) != 0) {
        SendScintilla(SCI_SETSTATUS, 0L);
        clearLines();
        throw TextLostError(openFailure(path, QStringLiteral("Out of memory")));
    }
    textReplaced(form);
}

void TSynEdit::saveToFile(const QString &path)
{
    m_script = writeScript(path, documentView(), m_script);
}

void TSynEdit::replaceText(const std::function<void(const TextSink &append)> &fill)
{
    const QScopedValueRollback quiet(m_silent, m_silent + 1);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    // A fill that fails midway leaves the control as it leaves it otherwise.
    const auto restore = qScopeGuard([this, mask] {
        SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
        SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    });
    fill([this](const char *piece, qsizetype length) {
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(length), piece);
    });
}

void TSynEdit::emptyText(qsizetype size)
{
    SendScintilla(SCI_CLEARALL);
    if (size > 0) {
        // Room beyond the text: with none, the first key typed would reallocate
        // and copy the text and its styles.
        const qsizetype room = qBound(qsizetype(4096), size / 64, qsizetype(1 << 20));
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(size + room));
    }
}

void TSynEdit::textReplaced(const ScriptForm &form)
{
    const QScopedValueRollback quiet(m_silent, m_silent + 1);
    m_script = form;
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0L);
    m_editedLines.clear();
    m_lastCaretLine = 0;
    updateGutterWidth();
    // A new text is a change of state now, not when it is next painted: Close
    // empties the caret panel after clearing the text, and must have the last word.
    m_lastPos = m_lastAnchor = 0;
    emit statusChanged();
}

QByteArray TSynEdit::documentBytes() const
{
    const QByteArray view = documentView();
    return QByteArray(view.constData(), view.size());
}

QByteArray TSynEdit::encode(const QString &text) const
{
    return text.toUtf8();
}

QString TSynEdit::decode(const QByteArray &bytes) const
{
    // A byte-order mark is text like any other: dropping it would shift every position after it.
    return decodeUtf8KeepingBom(bytes);
}

int TSynEdit::caretX() const
{
    return columnOf(caretPos());
}

int TSynEdit::caretY() const
{
    return lineOf(caretPos());
}

void TSynEdit::setCaretX(int x)
{
    setCaretXY(x, caretY());
}

void TSynEdit::setCaretXY(int x, int y)
{
    setCaretPos(positionOf(y, x));
    emit statusChanged();
}

qsizetype TSynEdit::positionOf(int line, int column) const
{
    const long index = qBound(0L, long(line) - 1, long(lines() - 1));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, index);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, index);
    long pos = SendScintilla(SCI_POSITIONRELATIVE, start, long(qMax(0, column - 1)));
    // Scintilla answers 0 for a column beyond the end of the text.
    if (pos <= 0 && column > 1)
        pos = end;
    return qBound(start, pos, end);
}

int TSynEdit::lineOf(qsizetype position) const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, long(position))) + 1;
}

int TSynEdit::columnOf(qsizetype position) const
{
    const long start = SendScintilla(SCI_POSITIONFROMLINE, long(lineOf(position) - 1));
    return int(SendScintilla(SCI_COUNTCHARACTERS, start, long(position))) + 1;
}

QPoint TSynEdit::screenPoint(qsizetype position) const
{
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, long(position)));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0L, long(position)));
    return viewport()->mapToGlobal(QPoint(x, y));
}

int TSynEdit::lineHeight(int line) const
{
    return int(SendScintilla(SCI_TEXTHEIGHT, long(qMax(0, line - 1))));
}

qsizetype TSynEdit::caretPos() const
{
    return SendScintilla(SCI_GETCURRENTPOS);
}

void TSynEdit::setCaretPos(qsizetype position)
{
    SendScintilla(SCI_GOTOPOS, long(position));
}

qsizetype TSynEdit::selectionStartPos() const
{
    return SendScintilla(SCI_GETSELECTIONSTART);
}

qsizetype TSynEdit::selectionEndPos() const
{
    return SendScintilla(SCI_GETSELECTIONEND);
}

void TSynEdit::selectRange(qsizetype anchor, qsizetype caret)
{
    SendScintilla(SCI_SETSEL, long(anchor), long(caret));
}

void TSynEdit::scrollToRange(qsizetype anchor, qsizetype caret)
{
    SendScintilla(SCI_SCROLLRANGE, long(anchor), long(caret));
}

void TSynEdit::replaceRange(qsizetype from, qsizetype to, QByteArrayView with)
{
    SendScintilla(SCI_SETTARGETRANGE, long(from), long(to));
    SendScintilla(SCI_REPLACETARGET, long(with.size()), with.data());
}

QByteArray TSynEdit::documentView() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const char *buffer = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray::fromRawData(buffer, qsizetype(length));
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
