#pragma once
// The editor control: a line store over QsciScintilla with the caret, gutter,
// options and events the editor's handlers rely on. It holds a script's text
// as UTF-8 (platform/core/scriptfile.h reads and writes the script's bytes).

#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/scriptfile.h"

#include <QAccessible>
#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <Qsci/qsciscintilla.h>

class QsciLexerCPP;

namespace platform {

// A load that failed after the old text was already replaced: the control is
// empty, and whatever file it held must no longer count as open.
class TextLostError : public Error {
public:
    using Error::Error;
};

class TSynEdit : public QsciScintilla, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    explicit TSynEdit(QWidget *parent = nullptr);
    ~TSynEdit() override;

    // Line store. Lines are counted from 0 here; none of these raise changed().
    QString lineText(int index) const;
    void clearLines();
    // Loading replaces the text only once the whole file was read; a file that
    // cannot be read leaves the text as it was.
    void loadFromFile(const QString &path);             // raises platform::Error
    // A code-page script saves in its code page; one that held no byte above
    // 0x7F saves as UTF-8 instead when a character does not fit. A character
    // that an 8-bit script's code page cannot store raises platform::Error,
    // naming it and its line, and the file stays as it was.
    void saveToFile(const QString &path);               // raises platform::Error
    LineBreak lineBreak() const { return m_script.lineBreak; }
    QByteArray documentBytes() const;                   // the text as UTF-8, the lines joined with LF

    // How the script is stored: UTF-8, or the code page (taken when it was
    // loaded or cleared).
    bool isUtf8Script() const { return m_script.utf8; }
    const CodePage &codePage() const { return *m_script.codePage; }

    // The caret, counted from 1; a tab is one character.
    int caretX() const;
    int caretY() const;
    void setCaretX(int x);
    void setCaretXY(int x, int y);

    // Positions are byte offsets into the control's UTF-8 text; lines and
    // columns count from 1, a column in characters (a tab is one). No one else
    // does this arithmetic, so a change of representation stays in this class.
    qsizetype positionOf(int line, int column) const;   // kept within the text and the line
    int lineOf(qsizetype position) const;
    int columnOf(qsizetype position) const;
    // The top-left corner of the character cell at `position`, on the screen.
    QPoint screenPoint(qsizetype position) const;
    int lineHeight(int line) const;

    qsizetype caretPos() const;
    void setCaretPos(qsizetype position);               // leaves nothing selected
    qsizetype selectionStartPos() const;                // the earlier end
    qsizetype selectionEndPos() const;                  // the later end
    void selectRange(qsizetype anchor, qsizetype caret);
    void scrollToRange(qsizetype anchor, qsizetype caret);
    // Replaces [from, to) with UTF-8 bytes, as an edit (recorded for undo).
    void replaceRange(qsizetype from, qsizetype to, QByteArrayView with);
    // The text's bytes without a copy; valid until the text next changes.
    QByteArray documentView() const;

    // A search runs over the decoded text of a snapshot of the control's bytes;
    // this turns its UTF-16 offsets into byte positions of that snapshot and back.
    // It walks from the last offset asked, so ordered or nearby look-ups cost
    // their distance only. Both texts must outlive it.
    class TextOffsets {
    public:
        TextOffsets(const QByteArray &bytes, const QString &text);
        qsizetype position(qsizetype unit);   // the byte position of a UTF-16 offset
        qsizetype unit(qsizetype position);   // the UTF-16 offset of a byte position

    private:
        const QString &m_text;
        qsizetype m_bytes;
        bool m_ascii;
        qsizetype m_unit = 0;
        qsizetype m_byte = 0;
    };

    void setShowLineNumbers(bool show);
    bool showLineNumbers() const { return m_showLineNumbers; }

    // The editor font; the highlighter and the gutter follow it.
    void setEditorFont(const QFont &font);
    QFont editorFont() const { return m_font; }

    // Key sequences that belong to the window's menus, not to the editor.
    void setReservedShortcuts(const QList<QKeySequence> &keys);

    // Removes the blanks at the end of every line edited since it was last
    // trimmed, the caret's line too; lines not edited keep theirs.
    void trimEditedLineEnds();

    // Encodes/decodes between the control's bytes (UTF-8) and text.
    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;

signals:
    // An edit recorded for undo (typing, cut, paste, delete, undo, redo); never for
    // loading, clearing or direct line-store changes.
    void changed();
    // Caret, selection, text or mode changed.
    void statusChanged();

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // Scintilla's messages are this class's own business: callers use its functions.
    using QsciScintillaBase::SendScintilla;
    using QsciScintillaBase::SendScintillaPtrResult;

    // Replaces the text with what `fill` appends after emptyText(): not for
    // undo, and with no change notices, each of which would copy the text it
    // carries, doubling the time and memory a large file takes to load.
    void replaceText(const std::function<void(const TextSink &append)> &fill);
    void emptyText(qsizetype size);   // room for `size` bytes
    // The new text is a script stored as `form`: nothing to undo, unmodified.
    void textReplaced(const ScriptForm &form);
    void onModified(int position, int modificationType, const char *text, int length, int linesAdded,
                    int line, int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded);
    void updateGutterWidth();
    // Trims the edited lines the caret is not on.
    void trimLinesLeftBehind();
    void accessibilityActiveChanged(bool active) override;
    // Catches up with edits and caret moves: the gutter, the trim of lines
    // the caret left, statusChanged().
    void syncState();
    void postSyncState();

    QsciLexerCPP *m_lexer = nullptr;
    QFont m_font;
    QFont m_gutterFont;
    ScriptForm m_script;
    bool m_showLineNumbers = false;
    int m_silent = 0;   // depth of nested silent updates: not for undo, no changed()
    QList<int> m_editedLines;   // lines the user edited since the caret last left them, from 0
    int m_lastCaretLine = 0;
    long m_lastPos = 0;
    long m_lastAnchor = 0;
    bool m_textChangedSinceSync = false;
    bool m_syncPosted = false;
    QList<QKeySequence> m_reserved;
};

} // namespace platform
