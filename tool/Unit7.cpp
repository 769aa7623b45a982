/*
 * The companion tool's main window, one tab strip over one shared area, where a memo, a colour
 * chart or an interiors list is shown. Thirteen buttons each map to a section marker, and
 * ReadSection reads that section from data.ttl into the memo. DataFile is opened in FormCreate,
 * kept open while the window lives, reopened after each read so the next read starts at the top,
 * and closed in FormDestroy. Any I/O failure is turned into a platform::Error, and the handlers
 * are connected through platform::guard.
 */
#include "Unit7.h"
#include "ui_Unit7.h"
#include "toolapp.h"

#include "platform/errorhandler.h"
#include "platform/core/codepage.h"
#include "platform/jpegimage.h"
#include "tool/logic/collation.h"
#include "tool/logic/memonote.h"
#include "tool/logic/sections.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include <algorithm>

// Set by the first TForm7 constructed and cleared only when that same window is destroyed.
TForm7 *Form7 = nullptr;

namespace {

// The sub-items of a list row are shown, not edited; only the caption is.
class CaptionOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Returning no editor for columns other than 0 keeps the sub-items read-only, even though
        // every row is made editable.
        if (index.column() != 0)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

// The window is a plain widget, which assistive technology would take for a filler.
QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    // Only the top-level TForm7 widget is given the Window role; for any other class, nullptr lets
    // Qt choose its usual interface.
    if (className == QLatin1String("TForm7") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

// The I/O check after every open, read and close of data.ttl.
void checkIo(bool ok, const platform::TextFile &file)
{
    // Every failure carries the file's own error text.
    if (!ok)
        throw platform::Error(file.errorString());
}

} // namespace

TForm7::TForm7(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm7>())
{
    if (!Form7)
        Form7 = this;
    // The static is initialized once per process, so the accessibility factory is installed once
    // however many windows are built.
    static const bool accessibleAsWindow = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(accessibleAsWindow);
    ui->setupUi(this);
    setWindowIcon(toolIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // A memo's tab stops stand eight average characters apart.
    ui->Tutorial->setTabStopDistance(8 * ui->Tutorial->fontMetrics().averageCharWidth());
    // Each label is resized to its text.
    for (QLabel *label : {ui->Label5, ui->Label6, ui->Label7, ui->Label8})
        label->adjustSize();
    setupInteriors();

    // Every handler goes through platform::guard, as the readers can throw platform::Error.
    connect(ui->QuilloTabs, &platform::TabControl::changed, this, platform::guard(this, &TForm7::QuilloTabsChange));
    connect(ui->Button6, &QPushButton::clicked, this, platform::guard(this, &TForm7::Button6Click));
    connect(ui->Button7, &QPushButton::clicked, this, platform::guard(this, &TForm7::Button7Click));
    // Each pair ties a reader button to its handler, so one loop connects them all.
    const struct {
        QPushButton *button;
        void (TForm7::*handler)();
    } readers[] = {
        {ui->Button8, &TForm7::Button8Click},   {ui->Button9, &TForm7::Button9Click},
        {ui->Button10, &TForm7::Button10Click}, {ui->Button11, &TForm7::Button11Click},
        {ui->Button12, &TForm7::Button12Click}, {ui->Button13, &TForm7::Button13Click},
        {ui->Button15, &TForm7::Button15Click}, {ui->Button1, &TForm7::Button1Click},
        {ui->Button2, &TForm7::Button2Click},   {ui->Button3, &TForm7::Button3Click},
        {ui->Button4, &TForm7::Button4Click},   {ui->Button17, &TForm7::Button17Click},
        {ui->Button18, &TForm7::Button18Click},
    };
    for (const auto &r : readers)
        connect(r.button, &QPushButton::clicked, this, platform::guard(this, r.handler));
    setupGenerators();

    // Both setup steps can throw platform::Error, so each runs on its own under platform::guarded.
    platform::guarded([this] { setupColors(); });
    platform::guarded([this] { FormCreate(); });
}

TForm7::~TForm7()
{
    // The close check can throw, so it too runs under platform::guarded.
    platform::guarded([this] { FormDestroy(); });
    if (Form7 == this)
        Form7 = nullptr;
}

void TForm7::setupInteriors()
{
    QTreeWidget *list = ui->Interiors;
    // One width per column; there are seven columns, caption first.
    const int widths[] = {150, 30, 59, 59, 59, 250, 170};
    for (int i = 0; i < int(std::size(widths)); ++i)
        list->setColumnWidth(i, widths[i]);
    list->setItemDelegate(new CaptionOnlyDelegate(list));

    // Rows are taken out, sorted, made editable and put back. The stable sort keeps the designer
    // order of rows whose captions compare equal under captionLess.
    QList<QTreeWidgetItem *> rows;
    while (list->topLevelItemCount() > 0)
        rows.append(list->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return captionLess(a->text(0), b->text(0));
    });
    for (QTreeWidgetItem *row : rows)
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    list->addTopLevelItems(rows);
}

void TForm7::setupColors()
{
    toolIcon();   // pulls in the library's resources
    QFile resource(QStringLiteral(":/tool/colors.jpg"));
    // A missing resource or a failed decode stops the setup with an error; the chart is set only
    // if both succeed.
    if (!resource.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("The colour chart is missing from the program."));
    QString error;
    const QImage chart = platform::decodeJpeg(resource.readAll(), &error);
    if (chart.isNull())
        throw platform::Error(error);
    ui->Colors->setPixmap(QPixmap::fromImage(chart));
}

void TForm7::FormCreate()
{
    // The initial view matches tab 0 and also hides Label14 and Label15, which the tab handler
    // never touches.
    ui->Colors->hide();
    ui->Tutorial->show();
    ui->Interiors->hide();
    ui->GroupBox1->show();
    ui->GroupBox2->show();
    ui->CreateObj->hide();
    ui->Author->hide();
    ui->AddStaticPickup->hide();
    ui->Label14->hide();
    ui->Label15->hide();
    // DataFile opens only after the widgets are set up; if the open fails, the error is thrown
    // here.
    checkIo(DataFile.open(DataFileName), DataFile);
}

void TForm7::FormDestroy()
{
    checkIo(DataFile.close(), DataFile);
}

void TForm7::QuilloTabsChange()
{
    const int tab = ui->QuilloTabs->tabIndex();
    // Tab indexes outside 0 to 3 leave the view unchanged.
    if (tab < 0 || tab > 3)
        return;
    ui->Tutorial->setVisible(tab == 0);
    // Any tab change hides the chart and the interiors list; only Button6 and Button7 show them.
    ui->Colors->setVisible(false);
    ui->Interiors->setVisible(false);
    ui->GroupBox1->setVisible(tab == 0);
    ui->GroupBox2->setVisible(tab == 0);
    ui->AddStaticPickup->setVisible(tab == 1);
    ui->CreateObj->setVisible(tab == 2);
    ui->Author->setVisible(tab == 3);
}

void TForm7::Button6Click()
{
    ui->Colors->show();
    ui->Tutorial->hide();
    ui->Interiors->hide();
}

void TForm7::Button7Click()
{
    ui->Colors->hide();
    ui->Tutorial->hide();
    ui->Interiors->show();
}

void TForm7::Button8Click() { ReadSection(QByteArrayLiteral("==SERVER==")); }
void TForm7::Button9Click() { ReadSection(QByteArrayLiteral("==PUBLICS==")); }
void TForm7::Button10Click() { ReadSection(QByteArrayLiteral("==CASES==")); }
void TForm7::Button11Click() { ReadSection(QByteArrayLiteral("==CMDS==")); }
void TForm7::Button12Click() { ReadSection(QByteArrayLiteral("==TDM==")); }
void TForm7::Button13Click() { ReadSection(QByteArrayLiteral("==MENU==")); }
void TForm7::Button15Click() { ReadSection(QByteArrayLiteral("==VAR_COMMANDS==")); }
void TForm7::Button1Click() { ReadSection(QByteArrayLiteral("==WEAPONS==")); }
void TForm7::Button2Click() { ReadSection(QByteArrayLiteral("==TRANSPORT==")); }
void TForm7::Button3Click() { ReadSection(QByteArrayLiteral("==EXPLOSIONS==")); }
void TForm7::Button4Click() { ReadSection(QByteArrayLiteral("==SOUNDS==")); }
void TForm7::Button17Click() { ReadSection(QByteArrayLiteral("==ICONS==")); }
void TForm7::Button18Click() { ReadSection(QByteArrayLiteral("==WEATHER==")); }

void TForm7::ReadSection(const QByteArray &marker)
{
    // The memo is shown and cleared first, so a section that is not found leaves it empty rather
    // than showing the previous section.
    ui->Colors->hide();
    ui->Tutorial->show();
    ui->Interiors->hide();
    ui->Tutorial->clear();

    QByteArrayList body;
    qsizetype omitted = 0;
    const SectionRead result = readSection(DataFile, marker, body, &omitted);
    // Lines copied before a failure stay shown. What a memo cannot show quickly was
    // read past; a last line says how much.
    if (!body.isEmpty() || omitted > 0) {
        // The section bytes are decoded as code page 1251 before being shown.
        QString text = platform::CodePage::forNumber(1251).decode(body.join('\n'));
        // The note goes on its own line after the body, with no leading line break when nothing
        // was kept.
        if (omitted > 0)
            text += (body.isEmpty() ? QString() : QStringLiteral("\n")) + omittedNote(omitted);
        ui->Tutorial->setPlainText(text);
        // Placing the cursor at the start of the last block scrolls the last line or the omission
        // note into view.
        QTextCursor cursor = ui->Tutorial->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfBlock);
        ui->Tutorial->setTextCursor(cursor);
        ui->Tutorial->ensureCursorVisible();
    }
    // A failed read still leaves the lines copied before it in the memo, then raises the file's
    // error.
    if (result == SectionRead::Failed)
        throw platform::Error(DataFile.errorString());
    // A file that ended early is read again from the top next time, like a complete one.
    checkIo(DataFile.close(), DataFile);
    checkIo(DataFile.open(DataFileName), DataFile);
}
