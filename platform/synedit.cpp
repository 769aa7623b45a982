#include "synedit.h"
#include "scintillaaccessibility.h"

#include "core/error.h"
#include "core/wholefile.h"

#include <QApplication>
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
    useQuietScintillaAccessibility(this);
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
    // Painting alone is no change of state; a caret or selection moved by any
    // means shows here. The trim edits the text, which it must not do inside a paint.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { postSyncState(); });
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

TSynEdit::~TSynEdit()
{
    QAccessible::removeActivationObserver(this);
}

void TSynEdit::accessibilityActiveChanged(bool active)
{
    // The accessibility bridge turns the byte position of every insert and
    // delete notice into a character offset by counting from the start of the
    // text, so a key typed at the end of a large script would cost a walk of
    // all of it. Those notices go out only while assistive technology listens;
    // the control's own tracking takes the ones before a change, which do not
    // pass through the bridge.
    unsigned long mask = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE;
    if (active)
        mask |= SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT;
    SendScintilla(SCI_SETMODEVENTMASK, mask);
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
    // An edit before the clear has nothing left to report: the clear has the last word.
    m_textChangedSinceSync = false;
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
    trimEditedLineEnds();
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
    bool done = false;
    auto *key = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(e) : nullptr;
    if (key && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && !key->text().isEmpty()) {
        // A key with Ctrl, Alt or Meta is a command or nothing, never text
        // (the control would type Alt+F's "f"). AltGr comes without Alt.
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), ushort(key->count()), key->device());
        done = QsciScintilla::event(&bare);
        e->setAccepted(bare.isAccepted());
    } else {
        done = QsciScintilla::event(e);
    }
    // The focus comes back after a dialog that may have moved the caret.
    if (key || e->type() == QEvent::InputMethod || e->type() == QEvent::FocusIn)
        syncState();
    return done;
}

bool TSynEdit::viewportEvent(QEvent *e)
{
    const bool done = QsciScintilla::viewportEvent(e);
    // Mouse clicks, drags and drops reach the text through the viewport.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Drop:
        syncState();
        break;
    default:
        break;
    }
    return done;
}

QVariant TSynEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The base answers with the paragraph around the caret, which in a script
    // without blank lines is all of it, copied at every caret move: the line is
    // as much as an input method needs.
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition)
        return QsciScintilla::inputMethodQuery(query);
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const char *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    if (query == Qt::ImSurroundingText)
        return QString::fromUtf8(bytes, end - start);
    return int(QString::fromUtf8(bytes, pos - start).size());
}

void TSynEdit::onModified(int position, int modificationType, const char *text, int length, int, int, int, int, int,
                          int)
{
    // Tracking runs on the notices before a change alone: the ones after it
    // reach this control only while assistive technology is active.
    const bool inserting = modificationType & SC_MOD_BEFOREINSERT;
    if (!inserting && !(modificationType & SC_MOD_BEFOREDELETE))
        return;
    m_textChangedSinceSync = true;
    postSyncState();
    if (m_silent)
        return;
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, long(position)));
    int linesAdded = 0;
    if (inserting) {
        for (int i = 0; text && i < length; ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == length || text[i + 1] != '\n')))
                ++linesAdded;
    } else {
        linesAdded = line - int(SendScintilla(SCI_LINEFROMPOSITION, long(position) + length));
    }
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

void TSynEdit::postSyncState()
{
    if (m_syncPosted)
        return;
    m_syncPosted = true;
    QMetaObject::invokeMethod(this, [this] { syncState(); }, Qt::QueuedConnection);
}

void TSynEdit::syncState()
{
    m_syncPosted = false;
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, pos));
    const bool moved = pos != m_lastPos || anchor != m_lastAnchor;
    if (!moved && !m_textChangedSinceSync && line == m_lastCaretLine)
        return;
    m_lastPos = pos;
    m_lastAnchor = anchor;
    // Not while a modal dialog runs: a replace that asks at each match walks
    // the text by positions a trim elsewhere would shift.
    if (line != m_lastCaretLine && !QApplication::activeModalWidget()) {
        m_lastCaretLine = line;
        trimLinesLeftBehind();
    }
    if (std::exchange(m_textChangedSinceSync, false))
        updateGutterWidth();
    emit statusChanged();
}

void TSynEdit::trimEditedLineEnds()
{
    const QList<int> edited = std::exchange(m_editedLines, {});
    for (const int line : edited) {
        if (line >= lines())
            continue;
        const long start = SendScintilla(SCI_POSITIONFROMLINE, long(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, long(line));
        long cut = end;
        while (cut > start) {
            const int c = int(SendScintilla(SCI_GETCHARAT, cut - 1));
            if (c != ' ' && c != '\t')
                break;
            --cut;
        }
        if (cut < end)
            SendScintilla(SCI_DELETERANGE, cut, end - cut);
    }
    // The trims are no edits of the user's to trim again.
    m_editedLines.clear();
}

void TSynEdit::trimLinesLeftBehind()
{
    // Blanks at the end of the lines the user edited go once the caret has left them.
    const int caretLine = caretY() - 1;
    const bool onEdited = m_editedLines.removeAll(caretLine) > 0;
    trimEditedLineEnds();
    if (onEdited)
        m_editedLines << caretLine;
}

} // namespace platform
