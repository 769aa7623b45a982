// Open and Save of a 20 MB, 400,000-line script through the main window, the same
// for a 20 MB Windows-1251 script and its UTF-8 twin, the memory the open script
// takes above the empty editor; and in the editor control alone, the load of 25
// and 100 MB scripts and the first and later keys typed into a 100 MB one.
#include "editor/Main.h"
#include "platform/core/codepage.h"
#include "platform/core/exedir.h"
#include "platform/dialogs.h"
#include "platform/synedit.h"
#include "support/scripts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <unistd.h>

namespace {

constexpr int LineCount = 400000;

QTemporaryDir *g_root = nullptr;
QString g_script;
QString g_opened;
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

// A script of about `megabytes` MB as Russian authors write them: code in ASCII,
// strings and comments in Cyrillic; in Windows-1251 or in UTF-8.
QString russianScript(int megabytes, bool utf8)
{
    static std::map<std::pair<int, bool>, QString> written;
    const auto key = std::make_pair(megabytes, utf8);
    if (written.count(key))
        return written[key];
    const QString path = g_root->path() + QStringLiteral("/ru%1%2.pwn").arg(megabytes).arg(utf8 ? "u" : "w");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const QString text = QStringLiteral("\tSendClientMessage(playerid, -1, \"Добро пожаловать, игрок %1\"); // приветствие\r\n");
    const qint64 target = qint64(megabytes) << 20;
    QByteArray block;
    for (int i = 0; f.size() + block.size() < target; ++i) {
        const QString line = text.arg(i, 7, 10, QLatin1Char('0'));
        QByteArray bytes;
        if (utf8)
            bytes = line.toUtf8();
        else
            platform::CodePage::forNumber(1251).encode(line, bytes);
        block += bytes;
        if (block.size() > (1 << 20)) {
            f.write(block);
            block.clear();
        }
    }
    f.write(block);
    written[key] = path;
    return path;
}

QString plainScript(int megabytes)
{
    return plainScript(g_root->path(), megabytes);
}

struct Window {
    Window()
    {
        seam.file = [](const platform::FileDialogRequest &) -> std::optional<QString> { return g_opened; };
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
    void open(const QString &path = g_script)
    {
        g_opened = path;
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

// A 20 MB Russian script in Windows-1251 (argument 0) and in UTF-8 (1).
void BM_OpenRussian(benchmark::State &state)
{
    platform::setSystemCodePage(1251);
    const QString path = russianScript(20, state.range(0) != 0);
    Window w;
    w.open(path);   // the first open pays for fresh memory, whichever of the two runs first
    for (auto _ : state)
        w.open(path);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    platform::setSystemCodePage(0);
}
BENCHMARK(BM_OpenRussian)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveRussian(benchmark::State &state)
{
    platform::setSystemCodePage(1251);
    const QString path = russianScript(20, state.range(0) != 0);
    Window w;
    w.open(path);
    for (auto _ : state)
        w.main->miSaveClick();
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    platform::setSystemCodePage(0);
}
BENCHMARK(BM_SaveRussian)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The editor control alone, shown, as the window holds it.
struct Control {
    Control()
    {
        editor.resize(800, 600);
        editor.show();
        QApplication::processEvents();
    }
    void load(const QString &path)
    {
        editor.loadFromFile(path);
        QApplication::processEvents();   // the first paint of the new text
    }
    // One key typed and shown, as a user's key press goes.
    void key()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &release);
        QApplication::processEvents();
    }
    platform::TSynEdit editor;
};

// Load until shown, of a 25 and a 100 MB script; arguments: MB, and 1251 (1) or plain (0).
void BM_LoadLarge(benchmark::State &state)
{
    platform::setSystemCodePage(1251);
    const int megabytes = int(state.range(0));
    const QString path = state.range(1) ? russianScript(megabytes, false) : plainScript(megabytes);
    Control c;
    for (auto _ : state) {
        c.load(path);
        state.PauseTiming();
        c.editor.clearLines();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    platform::setSystemCodePage(0);
}
BENCHMARK(BM_LoadLarge)->ArgNames({"MB", "cp1251"})->Args({25, 0})->Args({100, 0})->Args({25, 1})->Args({100, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// The first key after loading a 100 MB script (budget: 50 ms), and the 200 after it.
void BM_FirstKeyAfterLoad(benchmark::State &state)
{
    const QString path = plainScript(100);
    Control c;
    for (auto _ : state) {
        state.PauseTiming();
        c.load(path);
        state.ResumeTiming();
        c.key();
    }
}
BENCHMARK(BM_FirstKeyAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LaterKeys(benchmark::State &state)
{
    const QString path = plainScript(100);
    Control c;
    c.load(path);
    c.key();
    for (auto _ : state)
        c.key();
}
BENCHMARK(BM_LaterKeys)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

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
