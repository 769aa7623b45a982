#pragma once
// The Find dialog: collects the search text, its history, the direction and the
// options; it never searches itself.

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace Ui {
class TTextSearchDialog;
}

class TTextSearchDialog : public QDialog {
    Q_OBJECT

public:
    explicit TTextSearchDialog(QWidget *owner = nullptr);
    ~TTextSearchDialog() override;

    bool SearchBackwards() const;
    void setSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void setSearchCaseSensitive(bool value);
    bool SearchWholeWords() const;
    void setSearchWholeWords(bool value);
    bool SearchFromCursor() const;
    void setSearchFromCursor(bool value);
    bool SearchSelectedOnly() const;
    void setSearchSelectedOnly(bool value);
    bool SearchRegularExpression() const;
    QString SearchText() const;
    void setSearchText(const QString &value);
    QString SearchTextHistory() const;
    void setSearchTextHistory(const QString &value);

    void FormCloseQuery(bool &CanClose);

    // Closing with any result first asks the bound close-query handler.
    void done(int result) override;
    // Escape and the close box answer Cancel.
    void reject() override;

protected:
    struct Formless {};
    // For a derived form that sets itself up and then calls bindForm().
    TTextSearchDialog(QWidget *owner, Formless);
    // Finds the inherited controls by name and connects them.
    void bindForm();
    // OnCloseQuery: the handler of the most derived form.
    std::function<void(bool &)> m_onCloseQuery;

    // The history text of a combo box's list, and the list rebuilt from such a text.
    static QString historyOf(const QComboBox *combo);
    static void setHistory(QComboBox *combo, const QString &history);
    // Moves the entered text to the top of the combo box's list.
    static void rememberEntry(QComboBox *combo);

private:
    Ui::TTextSearchDialog *ui = nullptr;
    QComboBox *m_cbSearchText = nullptr;
    QCheckBox *m_cbSearchCaseSensitive = nullptr;
    QCheckBox *m_cbSearchWholeWords = nullptr;
    QCheckBox *m_cbSearchFromCursor = nullptr;
    QCheckBox *m_cbSearchSelectedOnly = nullptr;
    QCheckBox *m_cbRegularExpression = nullptr;
    QButtonGroup *m_rgSearchDirection = nullptr;
};
