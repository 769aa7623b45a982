#include "dlgSearchText.h"
#include "ui_dlgSearchText.h"

#include "platform/dialogs.h"
#include "platform/errorhandler.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QRegularExpression>

namespace {

constexpr int HistoryLimit = 10;

// Shows a label's accelerator underlined, as captions do, without linking the label
// to a control: its letter stays free for the controls that carry the same one.
class AcceleratorPainter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label || event->type() != QEvent::Paint)
            return false;
        QPainter painter(label);
        label->style()->drawItemText(&painter, label->contentsRect(), int(label->alignment()) | Qt::TextShowMnemonic,
                                     label->palette(), label->isEnabled(), label->text(), QPalette::WindowText);
        return true;
    }
};

// The caption as read: "&&" is an ampersand, a lone "&" only marks the letter.
QString withoutAccelerator(const QString &caption)
{
    QString read;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        read += caption[i];
    }
    return read;
}

template <class T>
T *control(QWidget *form, const char *name)
{
    T *found = form->findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "bindForm", name);
    return found;
}

} // namespace

TTextSearchDialog::TTextSearchDialog(QWidget *owner)
    : QDialog(owner)
    , ui(new Ui::TTextSearchDialog)
{
    ui->setupUi(this);
    bindForm();
    m_onCloseQuery = [this](bool &canClose) { FormCloseQuery(canClose); };
}

TTextSearchDialog::TTextSearchDialog(QWidget *owner, Formless)
    : QDialog(owner)
{
}

TTextSearchDialog::~TTextSearchDialog()
{
    delete ui;
}

void TTextSearchDialog::bindForm()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Shown where it was designed, not centred over its owner.
    move(132, 168);

    m_cbSearchText = control<QComboBox>(this, "cbSearchText");
    // The text as typed is what is searched and remembered: without a completer the
    // combo box neither completes a prefix from its list nor swaps the typed text
    // for an entry that differs only in case.
    for (QComboBox *combo : findChildren<QComboBox *>())
        combo->setCompleter(nullptr);
    m_cbSearchCaseSensitive = control<QCheckBox>(this, "cbSearchCaseSensitive");
    m_cbSearchWholeWords = control<QCheckBox>(this, "cbSearchWholeWords");
    m_cbSearchFromCursor = control<QCheckBox>(this, "cbSearchFromCursor");
    m_cbSearchSelectedOnly = control<QCheckBox>(this, "cbSearchSelectedOnly");
    m_cbRegularExpression = control<QCheckBox>(this, "cbRegularExpression");
    m_rgSearchDirection = new QButtonGroup(this);
    m_rgSearchDirection->addButton(control<QRadioButton>(this, "rgSearchDirectionItem0"), 0);
    m_rgSearchDirection->addButton(control<QRadioButton>(this, "rgSearchDirectionItem1"), 1);

    auto *accelerators = new AcceleratorPainter(this);
    for (QLabel *label : findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label\\d$")))) {
        label->installEventFilter(accelerators);
        // A label with no buddy is read with its marks; assistive technology says what is shown.
        label->setAccessibleName(withoutAccelerator(label->text()));
        // Labels size themselves to their captions.
        label->adjustSize();
    }

    connect(control<QPushButton>(this, "btnOK"), &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(control<QPushButton>(this, "btnCancel"), &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    m_cbSearchText->setFocus();
}

void TTextSearchDialog::done(int result)
{
    // The close-query handler sees the result the dialog is closing with.
    setResult(result);
    bool canClose = true;
    platform::guarded([&] { m_onCloseQuery(canClose); });
    if (canClose)
        QDialog::done(result);
}

void TTextSearchDialog::reject()
{
    done(platform::mrCancel);
}

bool TTextSearchDialog::SearchBackwards() const
{
    return m_rgSearchDirection->checkedId() == 1;
}

void TTextSearchDialog::setSearchBackwards(bool value)
{
    m_rgSearchDirection->button(value ? 1 : 0)->setChecked(true);
}

bool TTextSearchDialog::SearchCaseSensitive() const
{
    return m_cbSearchCaseSensitive->isChecked();
}

void TTextSearchDialog::setSearchCaseSensitive(bool value)
{
    m_cbSearchCaseSensitive->setChecked(value);
}

bool TTextSearchDialog::SearchWholeWords() const
{
    return m_cbSearchWholeWords->isChecked();
}

void TTextSearchDialog::setSearchWholeWords(bool value)
{
    m_cbSearchWholeWords->setChecked(value);
}

bool TTextSearchDialog::SearchFromCursor() const
{
    return m_cbSearchFromCursor->isChecked();
}

void TTextSearchDialog::setSearchFromCursor(bool value)
{
    m_cbSearchFromCursor->setChecked(value);
}

bool TTextSearchDialog::SearchSelectedOnly() const
{
    return m_cbSearchSelectedOnly->isChecked();
}

void TTextSearchDialog::setSearchSelectedOnly(bool value)
{
    m_cbSearchSelectedOnly->setChecked(value);
}

bool TTextSearchDialog::SearchRegularExpression() const
{
    return m_cbRegularExpression->isChecked();
}

QString TTextSearchDialog::SearchText() const
{
    return m_cbSearchText->currentText();
}

void TTextSearchDialog::setSearchText(const QString &value)
{
    m_cbSearchText->setEditText(value);
}

QString TTextSearchDialog::SearchTextHistory() const
{
    return historyOf(m_cbSearchText);
}

void TTextSearchDialog::setSearchTextHistory(const QString &value)
{
    setHistory(m_cbSearchText, value);
}

QString TTextSearchDialog::historyOf(const QComboBox *combo)
{
    QString history;
    for (int i = 0; i < combo->count() && i < HistoryLimit; ++i) {
        if (i > 0)
            history += QStringLiteral("\r\n");
        history += combo->itemText(i);
    }
    return history;
}

void TTextSearchDialog::setHistory(QComboBox *combo, const QString &history)
{
    const QString edited = combo->currentText();
    combo->clear();
    if (!history.isEmpty()) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        QStringList lines = history.split(lineBreak);
        // A break at the very end closes the last line; it starts no empty one.
        if (lines.size() > 1 && lines.constLast().isEmpty())
            lines.removeLast();
        combo->addItems(lines);
    }
    combo->setEditText(edited);
}

void TTextSearchDialog::rememberEntry(QComboBox *combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            combo->removeItem(i);
            break;
        }
    }
    combo->insertItem(0, text);
    combo->setEditText(text);
}

void TTextSearchDialog::FormCloseQuery(bool &CanClose)
{
    if (result() != platform::mrOk)
        return;
    rememberEntry(m_cbSearchText);
}
