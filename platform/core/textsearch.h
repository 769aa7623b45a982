#pragma once
// The search engines: the plain and the regular-expression one, what replaces a
// match, and whole-word matching over a text. Qt Core only.

#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace platform {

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

// Runs an engine over the start of a text (the subject), keeping whole-word
// matches only if asked; a word character is a letter, a digit or '_'.
class MatchFinder {
public:
    MatchFinder(TSynEditSearchCustom &engine, QStringView text, qsizetype end, bool wholeWords);

    // The first match at or after `from`; none past the subject's end.
    SearchMatch next(qsizetype from);
    // Where the search goes on after `m`: past it, or one character on after an empty match.
    qsizetype after(const SearchMatch &m) const;
    // What replaces the match found last.
    QString replacement(const QString &replace) const { return m_engine.replacement(replace); }

private:
    bool isWholeWord(const SearchMatch &m) const;

    TSynEditSearchCustom &m_engine;
    QStringView m_text;
    QStringView m_subject;
    bool m_wholeWords;
};

} // namespace platform
