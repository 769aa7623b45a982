// Open and Save of a 20 MB, 400,000-line script through the main window, and the
// memory the open script takes above the empty editor.
#include "editor/Main.h"
#include "platform/core/exedir.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int LineCount = 400000;

QTemporaryDir *g_root = nullptr;
QString g_script;
qint64 g_scriptSize = 0;

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void writeScript()
{
    QFile f(g_script);
    f.open(QIODevice::WriteOnly);
    QByteArray line;
    for (int i = 0; i < LineCount; ++i) {
        line = "\tSendClientMessage(playerid, -1, \"line " + QByteArray::number(i).rightJustified(7, '0')
               + "\");\r\n";
        f.write(line);
    }
    g_scriptSize = f.size();
}

struct Window {
    Window()
    {
        seam.file = [](const platform::FileDialogRequest &) -> std::optional<QString> { return g_script; };
        seam.message = [](const platform::MessageRequest &) { return int(platform::mrNo); };
        platform::setDialogSeam(&seam);
        CurrentFile.clear();
        Modified = false;
        main = new TfmMain;
        fmMain = main;
        main->show();
        QApplication::processEvents();
    }
    ~Window()
    {
        Modified = false;
        delete main;
        platform::setDialogSeam(nullptr);
    }
    void open()
    {
        main->miOpenClick();
        QApplication::processEvents();   // the first paint of the new text
    }
    platform::DialogSeam seam;
    TfmMain *main = nullptr;
};

void BM_Open(benchmark::State &state)
{
    Window w;
    for (auto _ : state)
        w.open();
    state.SetBytesProcessed(state.iterations() * g_scriptSize);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Save(benchmark::State &state)
{
    Window w;
    w.open();
    for (auto _ : state)
        w.main->miSaveClick();
    state.SetBytesProcessed(state.iterations() * g_scriptSize);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ResidentWhileOpen(benchmark::State &state)
{
    for (auto _ : state) {
        Window w;
        const double empty = residentMiB();
        w.open();
        const double open = residentMiB();
        const double size = double(g_scriptSize) / (1024.0 * 1024.0);
        state.counters["script_MiB"] = size;
        state.counters["empty_MiB"] = empty;
        state.counters["open_MiB"] = open;
        state.counters["times_size"] = (open - empty) / size;
    }
}
BENCHMARK(BM_ResidentWhileOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    g_root = &root;
    const QString exeDir = root.path() + QStringLiteral("/program/");
    QDir().mkpath(exeDir);
    QDir().mkpath(root.path() + QStringLiteral("/data"));
    QDir().mkpath(root.path() + QStringLiteral("/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    platform::setExeDirOverride(exeDir);
    platform::setCommandLineOverride({});
    g_script = root.path() + QStringLiteral("/big.pwn");
    writeScript();

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
