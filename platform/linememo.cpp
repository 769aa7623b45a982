#include "linememo.h"
#include "scintillaaccessibility.h"
#include "synedit.h"

#include <QEvent>
#include <QFont>

namespace platform {

LineMemo::LineMemo(QWidget *parent)
    : QsciScintilla(parent)
{
    useQuietScintillaAccessibility(this);
    for (int margin = 0; margin < margins(); ++margin)
        setMarginWidth(margin, 0);
    setWrapMode(WrapNone);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 4L);
    setUtf8(true);
    // Take the form's font like any other control; the base class fixes the application's.
    QWidget::setFont(QFont());
    applyFont();
    newDocument(0);
    setReadOnly(true);
    accessibilityActiveChanged(QAccessible::isActive());
    QAccessible::installActivationObserver(this);
}

LineMemo::~LineMemo()
{
    QAccessible::removeActivationObserver(this);
}

void LineMemo::accessibilityActiveChanged(bool active)
{
    // The base class hands every insert and delete notice to its accessibility
    // bridge, which counts the characters before the change from the start of
    // the text: with nobody listening, those notices are not sent at all. The
    // control sends a notice whose flags meet the mask in any bit, so the flags
    // that come with an insert or delete are left out too.
    const unsigned long all = SC_MODEVENTMASKALL;
    const unsigned long textNotices = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_PERFORMED_USER | SC_PERFORMED_UNDO
                                      | SC_PERFORMED_REDO | SC_MULTISTEPUNDOREDO | SC_LASTSTEPINUNDOREDO
                                      | SC_MULTILINEUNDOREDO | SC_STARTACTION;
    SendScintilla(SCI_SETMODEVENTMASK, active ? all : all & ~textNotices);
}

void LineMemo::newDocument(qsizetype reserve)
{
    // A document without styling bytes: half the memory for a text that is never coloured.
    const long doc = SendScintilla(SCI_CREATEDOCUMENT, static_cast<unsigned long>(reserve + 1),
                                   long(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, doc);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, doc);
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
}

void LineMemo::setUtf8Text(const QByteArray &utf8)
{
    newDocument(utf8.size());
    // No change notifications while the text goes in: each would hand a copy of the
    // whole text to the accessibility layer, and nothing listens to a read-only memo's edits.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    SendScintilla(SCI_SETREADONLY, 1UL);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void LineMemo::clear()
{
    newDocument(0);
    SendScintilla(SCI_SETREADONLY, 1UL);
}

void LineMemo::applyFont()
{
    // The control draws its text in its own styles, which take the widget's font from here.
    const QFont f = font();
    SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT), f.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
                  long(f.pointSizeF() * SC_FONT_SIZE_MULTIPLIER));
    SendScintilla(SCI_STYLESETBOLD, static_cast<unsigned long>(STYLE_DEFAULT), long(f.bold()));
    SendScintilla(SCI_STYLESETITALIC, static_cast<unsigned long>(STYLE_DEFAULT), long(f.italic()));
    SendScintilla(SCI_STYLECLEARALL);
}

void LineMemo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        applyFont();
    QsciScintilla::changeEvent(event);
}

} // namespace platform
