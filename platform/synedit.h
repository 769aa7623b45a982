#pragma once
// The editor control: a line store over QsciScintilla with the caret, gutter,
// options and events the editor's handlers rely on. Text is bytes: a file is
// shown as UTF-8 when it is valid UTF-8 and as the Western 8-bit code page
// otherwise, and saves back byte for byte.

#include "platform/core/linestore.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <Qsci/qsciscintilla.h>

class QsciLexerCPP;

namespace platform {

class TSynEdit : public QsciScintilla {
    Q_OBJECT

public:
    explicit TSynEdit(QWidget *parent = nullptr);

    // Line store. Lines are counted from 0 here; none of these raise changed().
    int lineCount() const;
    QString lineText(int index) const;
    void setLineText(int index, const QString &text);   // direct line-store change: no undo step
    void clearLines();
    // Loading replaces the text only once the whole file was read; a file that
    // cannot be read leaves the text as it was.
    void loadFromFile(const QString &path);             // raises platform::Error
    void saveToFile(const QString &path);               // raises platform::Error
    LineBreak lineBreak() const { return m_lineBreak; }
    QByteArray documentBytes() const;                   // the lines joined with LF
    QByteArray fileBytes() const;                       // what a save writes

    // The caret, counted from 1; a tab is one character.
    int caretX() const;
    int caretY() const;
    void setCaretX(int x);
    void setCaretXY(int x, int y);

    void setShowLineNumbers(bool show);
    bool showLineNumbers() const { return m_showLineNumbers; }

    // The editor font; the highlighter and the gutter follow it.
    void setEditorFont(const QFont &font);
    QFont editorFont() const { return m_font; }

    // Key sequences that belong to the window's menus, not to the editor.
    void setReservedShortcuts(const QList<QKeySequence> &keys);

    // Encodes/decodes between the document's bytes and text.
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

private:
    void setDocumentBytes(const QByteArray &bytes, bool oneEmptyLine = false);
    void onModified(int position, int modificationType, const char *text, int length, int linesAdded,
                    int line, int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded);
    void updateGutterWidth();
    void trimLineLeft();

    QsciLexerCPP *m_lexer = nullptr;
    QFont m_font;
    QFont m_gutterFont;
    LineBreak m_lineBreak = LineBreak::CRLF;
    // The document cannot tell no lines from one empty line; an empty text
    // saves as the file it came from held it.
    bool m_oneEmptyLine = false;
    bool m_showLineNumbers = false;
    int m_silent = 0;
    QList<int> m_editedLines;   // lines the user edited since the caret last left them, from 0
    int m_lastCaretLine = 0;
    long m_lastPos = 0;
    long m_lastAnchor = 0;
    QList<QKeySequence> m_reserved;
};

} // namespace platform
