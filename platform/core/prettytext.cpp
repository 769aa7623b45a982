/*
 * Parses the two text formats of completion entries. prettyRuns walks pretty text once: the
 * \column{} and \style{} commands change the current run, and every other character goes into its
 * text. prettyPlainText keeps only that text. commaTextItems splits a parameter hint's comma text
 * into items and unquotes the double-quoted ones.
 */
#include "prettytext.h"

namespace platform {

namespace {

bool takeCommand(const QString &text, int &pos, QLatin1String name, QString &argument)
{
    // pos stands on the backslash.
    const int open = pos + 1 + int(name.size());
    // The name must follow the backslash directly and be followed by '{'. Otherwise pos is left
    // unmoved and the caller keeps the backslash as plain text.
    if (QStringView(text).mid(pos + 1, name.size()) != name || open >= text.size() || text[open] != QLatin1Char('{'))
        return false;
    // The argument ends at the first '}', so it cannot contain one itself; with no '}' at all, the
    // command is not recognised.
    const int close = int(text.indexOf(QLatin1Char('}'), open + 1));
    if (close < 0)
        return false;
    argument = text.mid(open + 1, close - open - 1);
    pos = close + 1;
    return true;
}

} // namespace

QList<PrettyRun> prettyRuns(const QString &text)
{
    QList<PrettyRun> runs;
    PrettyRun run;
    // Only the text is cleared, so column and bold carry into the next run. An empty run, such as
    // one between two commands in a row, is never emitted.
    auto flush = [&] {
        if (!run.text.isEmpty())
            runs << run;
        run.text.clear();
    };
    int pos = 0;
    while (pos < text.size()) {
        QString argument;
        if (text[pos] == QLatin1Char('\\')) {
            if (takeCommand(text, pos, QLatin1String("column"), argument)) {
                flush();
                // The argument is ignored; each \column{} advances the column by exactly one.
                ++run.column;
                continue;
            }
            if (takeCommand(text, pos, QLatin1String("style"), argument)) {
                flush();
                // Reads the argument as sign-letter pairs. For a B or b, '+' sets bold, '-' clears
                // it and any other sign toggles it, so "+B" followed later by "*B" leaves bold
                // off. Other letters and a lone trailing character are ignored.
                for (int i = 0; i + 1 < argument.size(); i += 2)
                    if (argument[i + 1].toUpper() == QLatin1Char('B'))
                        run.bold = argument[i] == QLatin1Char('+') ? true
                                   : argument[i] == QLatin1Char('-') ? false
                                                                     : !run.bold;
                continue;
            }
        }
        run.text += text[pos++];
    }
    flush();
    return runs;
}

QString prettyPlainText(const QString &text)
{
    QString plain;
    for (const PrettyRun &run : prettyRuns(text))
        plain += run.text;
    return plain;
}

QStringList commaTextItems(const QString &text)
{
    QStringList items;
    const int n = int(text.size());
    // Codes 1 to 32 count as blanks; a zero character does not.
    auto blank = [&](int i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= 32; };
    int p = 0;
    while (blank(p))
        ++p;
    while (p < n) {
        QString item;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            // A doubled quote stands for one quote, and an unclosed quote takes the rest of the
            // text.
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const int start = p;
            // An unquoted item stops at a blank, a comma or a zero, so two commas in a row give an
            // empty item.
            while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(','))
                ++p;
            item = text.mid(start, p - start);
        }
        items << item;
        while (blank(p))
            ++p;
        if (p < n && text[p] == QLatin1Char(',')) {
            // A comma that ends the text adds one last empty item; for example, "a, b," yields
            // "a", "b" and "".
            if (p + 1 == n)
                items << QString();
            do
                ++p;
            while (blank(p));
        }
        // A zero character after an item and its separator ends the list.
        if (p < n && text[p].unicode() == 0)
            break;
    }
    return items;
}

} // namespace platform
