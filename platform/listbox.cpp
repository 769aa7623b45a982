#include "listbox.h"

#include <QStringListModel>

namespace platform {

TListBox::TListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new QStringListModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

int TListBox::count() const
{
    return m_model->rowCount();
}

QString TListBox::itemText(int row) const
{
    return m_model->index(row).data().toString();
}

void TListBox::addItem(const QString &text)
{
    addItems(QStringList{text});
}

void TListBox::addItems(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    if (count() == 0) {
        m_model->setStringList(texts);
        return;
    }
    const int first = count();
    m_model->insertRows(first, int(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        m_model->setData(m_model->index(first + i), texts[i]);
}

int TListBox::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TListBox::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row));
}

} // namespace platform
