// Search and replace over a large script.
#include "platform/editsearch.h"
#include "platform/synedit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Lines in the script; when every line matches, a full replace must report exactly this count.
constexpr int Matches = 100000;

// About 10 MB: one line of some 105 bytes per match of "score".
QByteArray script(bool matchEveryLine)
{
    QByteArray text;
    // Reserving 106 bytes per line up front keeps the appends below from regrowing the buffer.
    text.reserve(Matches * 106);
    for (int i = 0; i < Matches; ++i) {
        text += "\tif (GetPlayerMoney(playerid) > 1000) SendClientMessage(playerid, 0xFFFFFFFF, \"Welcome\"); // ";
        // With matchEveryLine false every line reads "total", so the "score" line appended after
        // the loop is the only match, at the very end.
        text += matchEveryLine ? "score" : "total";
        text += QByteArray::number(i % 10);
        text += '\n';
    }
    if (!matchEveryLine)
        text += "score\n";
    return text;
}

class Editor {
public:
    explicit Editor(const QByteArray &text)
    {
        m_path = m_dir.filePath(QStringLiteral("big.pwn"));
        QFile f(m_path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        reload();
    }
    void reload() { editor.loadFromFile(m_path); }

    QTemporaryDir m_dir;
    QString m_path;
    TSynEdit editor;
    // Declared after editor because members are built in declaration order, and search is given
    // the editor's address.
    EditSearch search{&editor};
    TSynEditSearch plain;
    TSynEditRegexSearch regex;
};

void ReplaceYesToAllAtTheFirstQuestion(benchmark::State &state)
{
    Editor e(script(true));
    // A nonzero first argument picks the regex engine; the cast gives both branches one type.
    e.search.SearchEngine = state.range(0) ? static_cast<TSynEditSearchCustom *>(&e.regex) : &e.plain;
    // Answering raReplaceAll at the first prompt lets ssoPrompt ask once, then replace everything.
    e.search.OnReplaceText = [](const QString &, const QString &, int, int, TSynReplaceAction &a) { a = raReplaceAll; };
    const QString pattern = state.range(0) ? QStringLiteral("sc(o)re") : QStringLiteral("score");
    // The \1 refers to the pattern's group, so the regex case also pays for group substitution.
    const QString with = state.range(0) ? QStringLiteral("points\\1") : QStringLiteral("points");
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed reload puts back every "score" the previous iteration replaced.
        e.reload();
        state.ResumeTiming();
        const int found = e.search.SearchReplace(pattern, with, ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope);
        if (found != Matches)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(ReplaceYesToAllAtTheFirstQuestion)->Arg(0)->Arg(1)->ArgName("regex")->Unit(benchmark::kMillisecond);

void FindNextOverTheWholeText(benchmark::State &state)
{
    Editor e(script(false));
    e.search.SearchEngine = state.range(1) ? static_cast<TSynEditSearchCustom *>(&e.regex) : &e.plain;
    TSynSearchOptions options = ssoEntireScope;
    if (state.range(0))
        options |= ssoMatchCase;
    for (auto _ : state) {
        // Nothing is replaced, so no reload is needed; each search must find the single match at
        // the end.
        if (e.search.SearchReplace(QStringLiteral("score"), QString(), options) != 1)
            state.SkipWithError("not found");
    }
}
BENCHMARK(FindNextOverTheWholeText)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"matchCase", "regex"})
    ->Unit(benchmark::kMillisecond);

} // namespace

