#include "dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace platform {

namespace {

DialogSeam *g_seam = nullptr;

// "A (*.a)|*.a|B (*.*)|*.*" becomes Qt's "A (*.a) (*.a);;B (*.*) (*)": Qt filters by
// the last parentheses and, with the filter details hidden, shows what is before them.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

void setDialogSeam(DialogSeam *seam)
{
    g_seam = seam;
}

int messageBox(QWidget *parent, const MessageRequest &request)
{
    if (g_seam && g_seam->message)
        return g_seam->message(request);

    QMessageBox box(parent);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    struct Choice { int button; QMessageBox::StandardButton qt; int result; };
    const Choice choices[] = {
        {mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk}, {mbCancel, QMessageBox::Cancel, mrCancel},
    };
    int only = mrNone;
    int count = 0;
    for (const Choice &c : choices) {
        if (!(request.buttons & c.button))
            continue;
        box.addButton(c.qt);
        only = c.result;
        ++count;
        if (request.defaultButton == c.button || (request.defaultButton == 0 && count == 1))
            box.setDefaultButton(c.qt);
    }
    int escape = request.escapeResult;
    if (escape == 0)
        escape = (request.buttons & mbCancel) ? int(mrCancel) : (count == 1 ? only : int(mrCancel));
    for (const Choice &c : choices)
        if ((request.buttons & c.button) && c.result == escape)
            box.setEscapeButton(c.qt);

    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const Choice &c : choices)
        if (clicked && box.button(c.qt) == clicked)
            return c.result;
    return escape;
}

QWidget *boxOwner(QWidget *fallback)
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : fallback;
}

std::optional<QString> fileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (g_seam && g_seam->file)
        return g_seam->file(request);

    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    // Neither dialog insists that a typed name exists; the caller's read reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The system's dialogs ask nothing about existing files; callers ask themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Each file type shows as the caller names it, its patterns not repeated.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilter(qtFilter(request.filter));
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    // Not the folder the last dialog was left in: that may hold another file of the offered name.
    dialog.setDirectory(request.folder.isEmpty() ? QDir::currentPath() : request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> inputBox(QWidget *parent, const InputRequest &request)
{
    if (g_seam && g_seam->input)
        return g_seam->input(request);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, request.caption, request.prompt,
                                               QLineEdit::Normal, request.initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

namespace {

// The family's own name for the style `font` is drawn in. The font dialog finds
// a style by name and falls back to the family's first one; without a name it
// looks for the weight's name in the user's language, which fonts rarely list.
QString listedStyle(const QFont &font)
{
    const QFontInfo drawn(font);
    const QStringList styles = QFontDatabase::styles(drawn.family());
    if (!font.styleName().isEmpty() && styles.contains(font.styleName()))
        return font.styleName();
    if (styles.contains(drawn.styleName()))
        return drawn.styleName();
    for (const QString &style : styles)
        if (QFontDatabase::weight(drawn.family(), style) == font.weight()
            && QFontDatabase::italic(drawn.family(), style) == font.italic())
            return style;
    return QString();
}

} // namespace

std::optional<QFont> fontDialog(QWidget *parent, const QFont &initial)
{
    // A family that is not installed is drawn by a substitute; the dialog can
    // only show, and select, the family that is really drawn.
    QFont shown = initial;
    shown.setFamily(QFontInfo(initial).family());
    shown.setStyleName(listedStyle(initial));

    std::optional<QFont> chosen;
    if (g_seam && g_seam->font) {
        chosen = g_seam->font(shown);
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, shown, parent);
        if (ok)
            chosen = font;
    }
    if (!chosen || chosen->family() != shown.family())
        return chosen;
    // The typeface was left as shown: it keeps the name it was asked for.
    QFont kept = initial;
    if (chosen->styleName() != shown.styleName())
        kept.setStyleName(chosen->styleName());
    kept.setWeight(chosen->weight());
    kept.setItalic(chosen->italic());
    kept.setUnderline(chosen->underline());
    kept.setStrikeOut(chosen->strikeOut());
    if (chosen->pointSizeF() > 0)
        kept.setPointSizeF(chosen->pointSizeF());
    return kept;
}

int execModal(QDialog &dialog)
{
    if (g_seam && g_seam->modal) {
        dialog.show();
        const int result = g_seam->modal(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void beep()
{
    if (g_seam && g_seam->beep) {
        g_seam->beep();
        return;
    }
    QApplication::beep();
}

} // namespace platform
