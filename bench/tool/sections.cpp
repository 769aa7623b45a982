// A section at the end of a 50 MB data.ttl, shown by its button in the tool's window,
// and the pickup-line button pressed with a full memo.

#include "Unit7.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 FillerBytes = 50LL * 1000 * 1000;

// A folder whose data.ttl holds 50 MB of other sections before ==WEATHER==, written once.
const QString &bigDataFolder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QFile f(dir.filePath(QStringLiteral("data.ttl")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark data.ttl");
        const QByteArray line = "\xc8\xe4\xe5\xed\xf2\xe8\xf4\xe8\xea\xe0\xf2\xee\xf0 425 - some text of a tutorial\r\n";
        qint64 written = 0;
        for (int section = 0; written < FillerBytes; ++section) {
            written += f.write("==SECTION" + QByteArray::number(section) + "==\r\n");
            for (int i = 0; i < 1000; ++i)
                written += f.write(line);
            written += f.write("==========\r\n");
        }
        f.write("==WEATHER==\r\n");
        for (int i = 0; i < 46; ++i)
            f.write(QByteArray::number(i) + " - weather\r\n");
        f.write("==========\r\n");
        return dir.path();
    }();
    return path;
}

void SectionAtTheEndOfFiftyMegabytes(benchmark::State &state)
{
    const QString old = QDir::currentPath();
    QDir::setCurrent(bigDataFolder());
    {
        TForm7 form;
        auto *button = form.findChild<QAbstractButton *>(QStringLiteral("Button18"));
        auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Tutorial"));
        for (auto _ : state) {
            button->click();
            if (memo->blockCount() != 46)
                state.SkipWithError("the section was not shown");
        }
    }
    QDir::setCurrent(old);
}
BENCHMARK(SectionAtTheEndOfFiftyMegabytes)->Unit(benchmark::kMillisecond);

// One press of the pickup-line button with `lines` lines already in the memo,
// accessibility off and on: a plain-text memo tells the accessibility layer of
// an insert only while it is active, so neither should grow with the lines.
void PickupPressAfterManyLines(benchmark::State &state)
{
    const QString old = QDir::currentPath();
    QDir::setCurrent(bigDataFolder());
    {
        TForm7 form;
        form.show();
        auto *button = form.findChild<QAbstractButton *>(QStringLiteral("Button5"));
        auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Result_ASP"));
        memo->setPlainText(QStringLiteral("AddStaticPickup(348, 15, 2495.5, -1687.25, 13.5);\n").repeated(int(state.range(0))));
        QAccessible::setActive(state.range(1) != 0);
        for (auto _ : state)
            button->click();
        QAccessible::setActive(false);
    }
    QDir::setCurrent(old);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PickupPressAfterManyLines)
    ->ArgNames({"lines", "accessible"})
    ->Args({100, 0})
    ->Args({100000, 0})
    ->Args({100, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
