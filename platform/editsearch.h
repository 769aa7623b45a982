#pragma once
// Search and replace over the editor control: the plain and the regular-expression
// engines, and the search-and-replace operation that selects each match, asks
// before each replacement when prompting, and makes one undo step of a pass.

#include <QObject>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <functional>

namespace platform {

class TSynEdit;

enum TSynSearchOption : unsigned {
    ssoMatchCase = 0x01,
    ssoWholeWord = 0x02,
    ssoBackwards = 0x04,
    ssoEntireScope = 0x08,     // the whole text (or selection) instead of starting at the caret
    ssoSelectedOnly = 0x10,    // bounded by the selection; with no selection, the whole text
    ssoReplace = 0x20,
    ssoReplaceAll = 0x40,
    ssoPrompt = 0x80,
};
using TSynSearchOptions = unsigned;

// The answer to a question before one replacement.
enum TSynReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

// A match in a text, in UTF-16 units; start -1: none.
struct SearchMatch {
    qsizetype start = -1;
    qsizetype length = 0;
    bool found() const { return start >= 0; }
    qsizetype end() const { return start + length; }
};

// A search engine: finds its pattern in a text and builds the replacement of a match.
class TSynEditSearchCustom : public QObject {
public:
    using QObject::QObject;

    // Takes the pattern for the following finds; raises platform::Error when the
    // engine cannot use it.
    virtual void setPattern(const QString &pattern, bool matchCase) = 0;
    // The first match starting at or after `from` (0 <= from <= text.size()).
    virtual SearchMatch findFrom(QStringView text, qsizetype from) = 0;
    // What replaces the match found last, given the replace text.
    virtual QString replacement(const QString &replace) const = 0;
};

// Plain text, optionally ignoring case.
class TSynEditSearch : public TSynEditSearchCustom {
public:
    using TSynEditSearchCustom::TSynEditSearchCustom;
    void setPattern(const QString &pattern, bool matchCase) override;
    SearchMatch findFrom(QStringView text, qsizetype from) override;
    QString replacement(const QString &replace) const override { return replace; }

private:
    QString m_pattern;
    Qt::CaseSensitivity m_case = Qt::CaseInsensitive;
};

// Qt's regular expressions (Perl syntax, ^ and $ at every line). In the replace
// text \1 to \99 stand for the captured groups, as in QString::replace.
class TSynEditRegexSearch : public TSynEditSearchCustom {
public:
    using TSynEditSearchCustom::TSynEditSearchCustom;
    void setPattern(const QString &pattern, bool matchCase) override;
    SearchMatch findFrom(QStringView text, qsizetype from) override;
    QString replacement(const QString &replace) const override;

private:
    QRegularExpression m_regex;
    QRegularExpressionMatch m_last;
};

// Inserts the captures of `match` into `replace` (\1 to \99, as QString::replace does).
QString expandCaptures(const QString &replace, const QRegularExpressionMatch &match);

// The search-and-replace operation of one editor control.
class EditSearch : public QObject {
public:
    explicit EditSearch(TSynEdit *editor);

    // The engine of the next search; none: a plain one.
    TSynEditSearchCustom *SearchEngine = nullptr;
    // Raised before each replacement when prompting, with the match selected and in
    // view; Line and Column count from 1. Unset: every match is replaced.
    std::function<void(const QString &ASearch, const QString &AReplace, int Line, int Column,
                       TSynReplaceAction &Action)>
        OnReplaceText;

    // Finds `search` as the options say and selects the match; with ssoReplace replaces
    // it (with ssoReplaceAll every match of the scope). The number of matches found,
    // 0 at once for an empty search text. Raises platform::Error for a pattern the
    // engine rejects, before anything changes.
    int SearchReplace(const QString &search, const QString &replace, TSynSearchOptions options);

    // The selection's earlier and later end and the caret, as document positions.
    qsizetype selStart() const;
    qsizetype selEnd() const;
    void setSelStart(qsizetype position);
    void setSelEnd(qsizetype position);
    void setCaretPos(qsizetype position);   // leaves nothing selected

    // The top-left corner of a character cell on the screen, and the height of a line.
    QPoint screenPosition(int line, int column) const;
    int lineHeight() const;

private:
    TSynEdit *m_editor;
    TSynEditSearch m_plain;
};

} // namespace platform
